#pragma once
#include "AtlasMetrics.h"
#include "RegionList.h"

namespace atlas {

// Every region the game asks its atlas for, painted at one atlas's sizes.
class AtlasCatalog {
public:
    static RegionList paint(const AtlasMetrics& m);
};

}
