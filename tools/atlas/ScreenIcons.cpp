/*
 * Builds each icon in two layers, a gradient tile and then a white pictogram stamped over it, and
 * adds it to the region list under its name. All sizes follow from the one icon side in the
 * metrics.
 */
#include "ScreenIcons.h"

#include <cmath>

#include "Palette.h"
#include "Pictogram.h"
#include "Shapes.h"

namespace atlas {

namespace {

// Scales each channel by 0.7 on its own and truncates, so none spills into its neighbour: 0x2F7FD8
// becomes 0x205897.
uint32_t darker(uint32_t rgb) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) out |= uint32_t(((rgb >> shift) & 0xFF) * 0.7) << shift;
    return out;
}

Canvas tile(const AtlasMetrics& m, Pictogram::Kind kind, uint32_t color) {
    int s = m.screenIcon;
    Canvas c(s, s);
    rt::draw::Graphics g;
    g.beginGradientFill(Shapes::vertical(color, darker(color), 0, 0, s, s));
    g.drawRoundRect(0, 0, s, s, s * 0.44);
    g.endFill();
    c.paint(g);
    // The symbol takes 66% of the side and is centred: a side of 100 gives size 66 at 17. Adding
    // the ink's offsets restores the margins that trimming removed.
    double size = s * 0.66, at = (s - size) / 2;
    Ink ink = Pictogram::render(kind, Palette::WHITE, size);
    c.stamp(ink, int(std::lround(at)) + ink.left(), int(std::lround(at)) + ink.top());
    return c;
}

}

void ScreenIcons::addTo(RegionList& regions, const AtlasMetrics& m) {
    using K = Pictogram::Kind;
    struct Icon {
        const char* name;
        K kind;
        uint32_t color;
    };
    constexpr Icon ICONS[] = {
        {"icon_statistics", K::Statistics, 0x2F7FD8}, {"icon_record", K::Record, 0xE0A020},
        {"icon_clock", K::Clock, 0x23A567},          {"icon_layout", K::Layout, 0x5C6BC0},
        {"icon_smart", K::Smart, 0x26A69A},           {"icon_slideselection", K::SlideSelection, 0xEF6C00},
        {"icon_undoback", K::UndoBack, 0xD84343},     {"icon_toolbar", K::Toolbar, 0x607D8B},
        {"icon_wallpaper", K::Wallpaper, 0x43A047},   {"icon_card", K::Card, 0xC62828},
        {"icon_bgm", K::Music, 0x8E44AD},             {"icon_se", K::Speaker, 0x1E88E5},
    };
    for (const Icon& i : ICONS) regions.add(i.name, tile(m, i.kind, i.color));
}

}
