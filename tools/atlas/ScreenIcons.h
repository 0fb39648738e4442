#pragma once
#include "AtlasMetrics.h"
#include "RegionList.h"

namespace atlas {

// The heading icons of the records screen ("icon_statistics", "icon_record", "icon_clock") and
// the row icons of the settings screen ("icon_layout" .. "icon_se"): a white symbol on a rounded
// tile of its own colour, which the lists scale to their font size.
class ScreenIcons {
public:
    static void addTo(RegionList& regions, const AtlasMetrics& m);
};

}
