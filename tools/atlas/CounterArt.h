#pragma once
#include <cstdint>

#include "AtlasMetrics.h"
#include "Pictogram.h"
#include "RegionList.h"

namespace atlas {

// The six status counters' plates "stbase_*", their icons "icon_*" and the counter digits
// "numchar0_0".."numchar0_12" of the map "0123456789:/-". Each plate has a coloured cap under its
// icon, a different colour per counter, so that the counters are told apart at a glance.
class CounterArt {
public:
    static constexpr const char* DIGIT_MAP = "0123456789:/-";

    static void addTo(RegionList& regions, const AtlasMetrics& m);

private:
    static Canvas plate(const AtlasMetrics& m, int width, uint32_t accent);
    static Canvas icon(const AtlasMetrics& m, Pictogram::Kind kind);
};

}
