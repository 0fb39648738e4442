#pragma once
#include <cstdint>

#include "AtlasMetrics.h"
#include "RegionList.h"
#include "rt/draw/Graphics.h"

namespace atlas {

// The 17 card backs "card_back00".."card_back16": a white rim around a coloured field, each back
// with its own pattern and colours so that the settings' picker shows 17 clearly different cards.
class CardBacks {
public:
    static constexpr int COUNT = 17;

    enum class Pattern {
        Lattice, Dots, Stripes, Checker, Waves, Rings, Web, Crosshatch, Stars, Weave, Hearts, Chevrons,
        Scales, Sunburst, Plaid, Honeycomb
    };

    struct Design {
        Pattern pattern;
        uint32_t ground;
        uint32_t motif;
    };

    static const Design DESIGNS[COUNT];

    static void addTo(RegionList& regions, const AtlasMetrics& m);
    static Canvas back(const AtlasMetrics& m, const Design& design);

private:
    // The pattern in a field of w x h units, one unit being a pixel of the small card.
    static void pattern(rt::draw::Graphics& g, const Design& d, double w, double h);
    static Canvas field(const Design& d, double width, double height, double unit);
    static void medallion(Canvas& c, const Design& d);
};

}
