/*
 * Draws each counter's plate and icon as separate pictures from one table row, then adds a digit
 * font shared by the counters. A plate is a dark, translucent body with an accent-coloured cap and
 * a pale gloss painted over its left end. An icon is a white pictogram with a soft shadow on a
 * transparent ground.
 */
#include "CounterArt.h"

#include <cmath>
#include <string>

#include "GlyphFont.h"
#include "Palette.h"
#include "Shapes.h"

namespace atlas {

namespace {

using rt::draw::Graphics;

// Scales each colour channel by f, rounding down: 0x2F8FE0 at 0.62 gives 0x1D588A. f must stay
// within 0 to 1, as a larger product would spill into the next channel.
uint32_t darker(uint32_t rgb, double f) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) out |= uint32_t(((rgb >> shift) & 0xFF) * f) << shift;
    return out;
}

}

Canvas CounterArt::plate(const AtlasMetrics& m, int width, uint32_t accent) {
    double w = width, h = m.plateHeight, r = h * 0.5, cap = m.plateDigitsX - 3;
    Canvas c(width, m.plateHeight);
    Graphics body;
    body.lineStyle(1, 0xFFFFFF, 0.28);
    body.beginGradientFill(Shapes::vertical(0x222831, 0x0B0E12, 0, 0, w, h, 0.72));
    body.drawRoundRect(0.5, 0.5, w - 1, h - 1, 2 * r * 0.6);
    body.endFill();
    c.paint(body);
    // The cap: the plate's left end in the counter's colour, behind the icon.
    Graphics tint;
    // The path starts 1.5 pixels in, which leaves the body's one-pixel outline uncovered, and its
    // left corners follow the body's rounding. Its right side is straight and ends 3 pixels before
    // the digits.
    tint.beginGradientFill(Shapes::vertical(accent, darker(accent, 0.62), 0, 1, cap, h - 2));
    tint.moveTo(cap, 1.5);
    tint.lineTo(r * 0.6 + 1, 1.5);
    tint.curveTo(1.5, 1.5, 1.5, r * 0.6 + 1);
    tint.lineTo(1.5, h - r * 0.6 - 1);
    tint.curveTo(1.5, h - 1.5, r * 0.6 + 1, h - 1.5);
    tint.lineTo(cap, h - 1.5);
    tint.lineTo(cap, 1.5);
    tint.endFill();
    tint.beginFill(0xFFFFFF, 0.18);
    tint.drawRect(2, 2, cap - 2, (h - 4) * 0.45);
    tint.endFill();
    c.paint(tint);
    return c;
}

Canvas CounterArt::icon(const AtlasMetrics& m, Pictogram::Kind kind) {
    Canvas c(m.plateIconWidth, m.plateIconHeight);
    double size = std::min(m.plateIconWidth, m.plateIconHeight) - 2;
    Ink ink = Pictogram::render(kind, Palette::WHITE, size);
    // The outline comes before the shadow so that the shadow is cast by the thickened shape.
    if (kind == Pictogram::Kind::Joker) ink = ink.outlined(Palette::WHITE, 1, 0.9);
    ink = ink.shadowed(Palette::SHADOW, 0.55, 0, 1);
    double x = (m.plateIconWidth - size) / 2, y = (m.plateIconHeight - size) / 2;
    // The ink is trimmed, so its own offset is added to the square's corner. A 30 x 24 icon has a
    // square of 22 at (4, 1).
    c.stamp(ink, int(std::lround(x)) + ink.left(), int(std::lround(y)) + ink.top());
    return c;
}

void CounterArt::addTo(RegionList& regions, const AtlasMetrics& m) {
    using K = Pictogram::Kind;
    struct Counter {
        const char* name;
        int width;
        uint32_t accent;
        K kind;
    };
    const Counter COUNTERS[] = {
        {"time", m.plateWidthTime, 0x2F8FE0, K::Clock},  {"moves", m.plateWidthMoves, 0x2BAF5C, K::Moves},
        {"joker", m.plateWidthJoker, 0x9A4BD6, K::Joker}, {"undo", m.plateWidthUndo, 0xE07A22, K::Undo},
        {"point", m.plateWidthPoint, 0xD9A520, K::Point}, {"hint", m.plateWidthHint, 0x19A7A8, K::Hint},
    };
    for (const Counter& c : COUNTERS) {
        regions.add(std::string("stbase_") + c.name, plate(m, c.width, c.accent));
        regions.add(std::string("icon_") + c.name, icon(m, c.kind));
    }
    // A character's column in the map becomes its region number, ':' being 10, so reordering the
    // map renames the pictures.
    GlyphFont::addTo(regions, "numchar", DIGIT_MAP, m.digitWidth, m.digitHeight,
                     {"_arial", 0xFFFFFF, 0xD6E4F2, Palette::SHADOW, 0.8});
}

}
