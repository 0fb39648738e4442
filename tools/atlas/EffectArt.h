#pragma once
#include "AtlasMetrics.h"
#include "RegionList.h"

namespace atlas {

// The particles "star" (win animation) and "star2" (the burst of a finished run), the win logo
// "congratulations" and the slide-selection balloon "zoombaloon".
class EffectArt {
public:
    static void addTo(RegionList& regions, const AtlasMetrics& m);

private:
    static Canvas star(const AtlasMetrics& m, int points, double innerRatio);
    static Canvas logo(const AtlasMetrics& m);
    // Its body holds the balloon's three cards; its tail points down-left at the finger, which
    // the game puts at the picture's bottom-left corner (mirrored for the right-hand columns).
    static Canvas balloon(const AtlasMetrics& m);
};

}
