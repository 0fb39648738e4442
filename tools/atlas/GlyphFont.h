#pragma once
#include <cstdint>
#include <string>

#include "RegionList.h"

namespace atlas {

// A monospaced bitmap font: one cell per character of a one-row map, named prefix + "0_" + column
// as the glyph sprites look them up. The font is sized so that every glyph of the map, descenders
// included, fits the cell height on one common baseline; a glyph too wide for the cell is
// narrowed rather than the whole font made smaller.
class GlyphFont {
public:
    struct Style {
        std::string face;
        uint32_t topColor;
        uint32_t bottomColor;
        uint32_t shadowColor;
        double shadowAlpha;
    };

    static void addTo(RegionList& regions, const std::string& prefix, const std::string& map, int cellWidth,
                      int cellHeight, const Style& style);

private:
    static double fitSize(const std::string& map, const std::string& face, int height);
};

}
