/*
 * Paints the card backs, each from a design of one pattern and two colours. A back is built from
 * the outside in: white card, then a field of ground colour, pattern and shading laid inside the
 * rim, then the medallion over the middle. Patterns are drawn in small-card pixels and scaled up
 * with the card, so a motif keeps its proportions in every atlas. They draw past the field's edges
 * on purpose and rely on the canvas to cut them off.
 */
#include "CardBacks.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "Shapes.h"
#include "SuitSymbol.h"

namespace atlas {

namespace {

using rt::draw::Graphics;
using P = CardBacks::Pattern;

// Scaled by the card's width over 42: 2.5 pixels on a 42-pixel card, about 3.8 on a 64-pixel one.
constexpr double FIELD_RIM = 2.5;   // white rim, in small-card pixels

// Adds parallel lines from the top edge to the bottom edge in the line style already set. A line
// drifts h * slope sideways, so the starts reach that far past both sides; otherwise a corner
// would stay bare. At h = 51 and slope 0.75 the drift is about 38 units.
void lines(Graphics& g, double w, double h, double step, double slope) {
    for (double x = -h * std::abs(slope) - step; x < w + h * std::abs(slope) + step; x += step) {
        g.moveTo(x, 0);
        g.lineTo(x + h * slope, h);
    }
}

void lattice(Graphics& g, uint32_t c, double w, double h) {
    g.lineStyle(1.1, c, 0.9);
    lines(g, w, h, 6, 0.75);
    lines(g, w, h, 6, -0.75);
}

// The rows lie at y = 2, 7, 12, so y / 5 truncates to 0, 1, 2, and odd rows move by half the
// spacing.
void dots(Graphics& g, uint32_t c, double w, double h) {
    g.beginFill(c, 0.9);
    for (double y = 2; y < h + 4; y += 5) {
        double shift = int(y / 5) % 2 ? 2.5 : 0;
        for (double x = 1 + shift; x < w + 4; x += 5) g.drawCircle(x, y, 1.3);
    }
    g.endFill();
}

// The step is measured along the top edge. At 45 degrees, 5.5 units there leave about 3.9 between
// stripe centres, of which the stripe itself fills 2.2.
void stripes(Graphics& g, uint32_t c, double w, double h) {
    g.lineStyle(2.2, c, 0.9, false, Graphics::ScaleMode::Normal, Graphics::Caps::None);
    lines(g, w, h, 5.5, 1);
}

void checker(Graphics& g, uint32_t c, double w, double h) {
    g.beginFill(c, 0.9);
    for (int row = 0; row * 4.5 < h; ++row) {
        // Starting at row % 2 and stepping by two fills columns 0, 2, 4 in even rows and 1, 3, 5
        // in odd ones.
        for (int col = row % 2; col * 4.5 < w; col += 2) g.drawRect(col * 4.5, row * 4.5, 4.5, 4.5);
    }
    g.endFill();
}

// Each 8-unit period is a curve up and a curve down. A quadratic curve reaches half way to its
// control point, so the 2.5 offset gives a wave 1.25 high. Each curve starts where the last ended,
// so a row needs one moveTo.
void waves(Graphics& g, uint32_t c, double w, double h) {
    g.lineStyle(1.4, c, 0.95);
    for (double y = 1; y < h + 4; y += 4.5) {
        g.moveTo(-4, y);
        for (double x = -4; x < w + 4; x += 8) {
            g.curveTo(x + 2, y - 2.5, x + 4, y);
            g.curveTo(x + 6, y + 2.5, x + 8, y);
        }
    }
}

void rings(Graphics& g, uint32_t c, double w, double h) {
    g.lineStyle(1.3, c, 0.9);
    // Half the diagonal is the distance to a corner, so the rings carry on past the sides until
    // the corners are filled. A field of 37 by 51 gets radii 3 to 31.
    for (double r = 3; r < std::hypot(w, h) / 2 + 3; r += 4) g.drawCircle(w / 2, h / 2, r);
}

// Spokes stand 30 degrees apart and are 60 units long, well past the corners of a small card's
// field, about 31.5 from the centre.
void web(Graphics& g, uint32_t c, double w, double h) {
    double cx = w / 2, cy = h / 2;
    constexpr int SPOKES = 12;
    g.lineStyle(0.8, c, 0.9);
    for (int i = 0; i < SPOKES; ++i) {
        double a = i * 2 * std::numbers::pi / SPOKES;
        g.moveTo(cx, cy);
        g.lineTo(cx + 60 * std::cos(a), cy + 60 * std::sin(a));
    }
    for (double r = 4; r < 40; r += 4.5) {
        for (int i = 0; i < SPOKES; ++i) {
            double a0 = i * 2 * std::numbers::pi / SPOKES, a1 = (i + 1) * 2 * std::numbers::pi / SPOKES, am = (a0 + a1) / 2;
            double x0 = cx + r * std::cos(a0), y0 = cy + r * std::sin(a0);
            double x1 = cx + r * std::cos(a1), y1 = cy + r * std::sin(a1);
            // The control point lies at 0.8 of the radius, inside the straight chord between two
            // spokes, so each thread bends towards the centre.
            double sag = r * 0.8;
            // Only the first piece of a ring needs a start; the others continue from the previous
            // end.
            if (i == 0) g.moveTo(x0, y0);
            g.curveTo(cx + sag * std::cos(am), cy + sag * std::sin(am), x1, y1);
        }
    }
}

void crosshatch(Graphics& g, uint32_t c, double w, double h) {
    g.lineStyle(0.9, c, 0.85);
    for (double x = 1.5; x < w; x += 3.5) {
        g.moveTo(x, 0);
        g.lineTo(x, h);
    }
    for (double y = 1.5; y < h; y += 3.5) {
        g.moveTo(0, y);
        g.lineTo(w, y);
    }
}

// Works like the dots: rows 8 apart, with odd rows moved by 4, half the spacing.
void stars(Graphics& g, uint32_t c, double w, double h) {
    g.beginFill(c, 0.95);
    for (double y = 3; y < h + 4; y += 8) {
        double shift = int(y / 8) % 2 ? 4 : 0;
        for (double x = 2 + shift; x < w + 4; x += 8) Shapes::star(g, x, y, 2.8, 1.2, 5);
    }
    g.endFill();
}

// Strips alternate between lying and standing like a chessboard's squares. Both kinds are centred
// in their 4-unit cell, since 0.3 + 3.4 + 0.3 and 1 + 2 + 1 both make 4.
void weave(Graphics& g, uint32_t c, double w, double h) {
    g.beginFill(c, 0.85);
    for (int row = 0; row * 4 < h; ++row) {
        for (int col = 0; col * 4 < w; ++col) {
            bool across = (row + col) % 2;
            if (across) g.drawRoundRect(col * 4 + 0.3, row * 4 + 1, 3.4, 2, 1.2);
            else g.drawRoundRect(col * 4 + 1, row * 4 + 0.3, 2, 3.4, 1.2);
        }
    }
    g.endFill();
}

void hearts(Graphics& g, uint32_t c, double w, double h) {
    for (double y = 1; y < h + 4; y += 7) {
        // Rows start at y = 1 and are 7 apart, so the truncated quotient counts them and shifts
        // the odd ones by half a step.
        double shift = int(y / 7) % 2 ? 3.5 : 0;
        for (double x = shift - 1; x < w + 4; x += 7) {
            g.beginFill(c, 0.9);
            Shapes::polygon(g, Shapes::heart(x, y, 4.4, 4));
            g.endFill();
        }
    }
}

// One unbroken zigzag per row, 6 units wide and 3 high; mitred joints keep its points sharp.
void chevrons(Graphics& g, uint32_t c, double w, double h) {
    g.lineStyle(1.6, c, 0.9, false, Graphics::ScaleMode::Normal, Graphics::Caps::None, Graphics::Joints::Miter);
    for (double y = -2; y < h + 4; y += 5) {
        g.moveTo(-3, y + 3);
        for (double x = -3; x < w + 6; x += 6) {
            g.lineTo(x + 3, y);
            g.lineTo(x + 6, y + 3);
        }
    }
}

// Half circles of radius 3 placed 6 apart touch end to end, and moving odd rows by 3 puts their
// joins at the middle of the arcs in the rows beside them.
void scales(Graphics& g, uint32_t c, double w, double h) {
    g.lineStyle(1, c, 0.95);
    for (double y = 0; y < h + 6; y += 3.5) {
        double shift = int(y / 3.5) % 2 ? 3 : 0;
        for (double x = shift - 3; x < w + 6; x += 6) Shapes::arc(g, x, y, 3, 0, 180);
    }
}

void sunburst(Graphics& g, uint32_t c, double w, double h) {
    constexpr int RAYS = 24;
    double cx = w / 2, cy = h / 2;
    g.beginFill(c, 0.85);
    // Stepping by two fills 12 of the 24 wedges, each 15 degrees wide, and leaves the ground
    // showing between them.
    for (int i = 0; i < RAYS; i += 2) {
        double a0 = i * 2 * std::numbers::pi / RAYS, a1 = (i + 1) * 2 * std::numbers::pi / RAYS;
        Shapes::polygon(g, {{cx, cy}, {cx + 60 * std::cos(a0), cy + 60 * std::sin(a0)},
                            {cx + 60 * std::cos(a1), cy + 60 * std::sin(a1)}});
    }
    g.endFill();
}

void plaid(Graphics& g, uint32_t c, double w, double h) {
    for (double x = 2; x < w; x += 9) {
        g.beginFill(c, 0.45);
        g.drawRect(x, 0, 4, h);
        g.endFill();
    }
    for (double y = 2; y < h; y += 9) {
        g.beginFill(c, 0.45);
        g.drawRect(0, y, w, 4);
        g.endFill();
    }
    // Bands run from 2 to 6 in each 9-unit period, so lines starting at 4 follow their middles.
    g.lineStyle(0.6, 0xFFFFFF, 0.5);
    for (double x = 4; x < w; x += 9) {
        g.moveTo(x, 0);
        g.lineTo(x, h);
    }
    for (double y = 4; y < h; y += 9) {
        g.moveTo(0, y);
        g.lineTo(w, y);
    }
}

void honeycomb(Graphics& g, uint32_t c, double w, double h) {
    g.lineStyle(1, c, 0.95);
    constexpr double R = 3.2;
    // Hexagons standing on a point are R * sqrt(3) wide and their rows lie 1.5 * R apart. Moving
    // odd rows by half a width makes neighbours share edges without gaps.
    double dx = R * std::sqrt(3.0), dy = R * 1.5;
    for (int row = 0; row * dy < h + R; ++row) {
        for (double x = (row % 2 ? dx / 2 : 0); x < w + R; x += dx) {
            std::vector<Shapes::Point> hex;
            for (int k = 0; k < 6; ++k) {
                double a = (60 * k - 30) * std::numbers::pi / 180;
                hex.push_back({x + R * std::cos(a), row * dy + R * std::sin(a)});
            }
            Shapes::polygon(g, hex);
        }
    }
}

}

// Colours run through the wheel, so that neighbours in the picker never look alike.
const CardBacks::Design CardBacks::DESIGNS[COUNT] = {
    {P::Lattice, 0xB3122B, 0xE8707E},   {P::Lattice, 0x1F4FA8, 0x7FA6EA},   {P::Dots, 0x1E7A3C, 0x7FD09A},
    {P::Stripes, 0x1D2A5A, 0x3D5499},   {P::Checker, 0x5B2A86, 0x7D4BAE},   {P::Waves, 0xC85E14, 0xF5A15A},
    {P::Rings, 0x0F7C7A, 0x4CC2BD},     {P::Web, 0x1A1A1A, 0xC9A347},       {P::Crosshatch, 0x8E1530, 0xC4506A},
    {P::Stars, 0x2F86C8, 0xD6EEFF},     {P::Weave, 0x6B4423, 0xB07D4B},     {P::Hearts, 0xC9457A, 0xF7B2CD},
    {P::Chevrons, 0x4A5058, 0x8E97A2},  {P::Scales, 0x4E7D16, 0x9CD35A},    {P::Sunburst, 0x2E2A7A, 0x5A55C0},
    {P::Plaid, 0xA8321E, 0x1F3D2B},     {P::Honeycomb, 0xB8891C, 0xF4D27A},
};

// Uses only the motif colour, since the ground is already painted. There is no default case, so a
// new pattern without a case here would leave its field plain.
void CardBacks::pattern(Graphics& g, const Design& d, double w, double h) {
    switch (d.pattern) {
        case P::Lattice: lattice(g, d.motif, w, h); break;
        case P::Dots: dots(g, d.motif, w, h); break;
        case P::Stripes: stripes(g, d.motif, w, h); break;
        case P::Checker: checker(g, d.motif, w, h); break;
        case P::Waves: waves(g, d.motif, w, h); break;
        case P::Rings: rings(g, d.motif, w, h); break;
        case P::Web: web(g, d.motif, w, h); break;
        case P::Crosshatch: crosshatch(g, d.motif, w, h); break;
        case P::Stars: stars(g, d.motif, w, h); break;
        case P::Weave: weave(g, d.motif, w, h); break;
        case P::Hearts: hearts(g, d.motif, w, h); break;
        case P::Chevrons: chevrons(g, d.motif, w, h); break;
        case P::Scales: scales(g, d.motif, w, h); break;
        case P::Sunburst: sunburst(g, d.motif, w, h); break;
        case P::Plaid: plaid(g, d.motif, w, h); break;
        case P::Honeycomb: honeycomb(g, d.motif, w, h); break;
    }
}

// A spade in an oval at the middle, the mark that tells a back from a face at any size.
void CardBacks::medallion(Canvas& c, const Design& d) {
    // All sizes follow the card: at 42 by 56 the oval is about 18.5 by 16.8 with a 1-pixel
    // outline, and the spade's square is about 10 pixels wide.
    double w = c.width(), h = c.height(), mw = w * 0.44, mh = h * 0.3;
    Graphics oval;
    oval.lineStyle(std::max(1.0, w / 42), 0xFFFFFF, 0.95);
    oval.beginGradientFill(Shapes::radial(d.motif, d.ground, (w - mw) / 2, (h - mh) / 2, mw, mh));
    oval.drawEllipse((w - mw) / 2, (h - mh) / 2, mw, mh);
    oval.endFill();
    c.paint(oval);
    Graphics spade;
    SuitSymbol::draw(spade, SuitSymbol::SPADE, 0xFFFFFF, 0.95);
    double size = mh * 0.6;
    c.paintIn(spade, (w - size) / 2, (h - size) / 2, size);
}

// Width and height are in pixels and may be fractional, so the canvas is rounded up to keep the
// last partial row and column: a large card's 56.4 by 78.4 field gets 57 by 79.
Canvas CardBacks::field(const Design& d, double width, double height, double unit) {
    Canvas c(int(std::ceil(width)), int(std::ceil(height)));
    Graphics ground;
    ground.beginFill(d.ground);
    ground.drawRect(0, 0, width, height);
    ground.endFill();
    c.paint(ground);
    Graphics motif;
    // Dividing by the unit here and scaling by it when painting cancel out, so the motif fills the
    // field while the pattern code works in small-card pixels.
    pattern(motif, d, width / unit, height / unit);
    c.paint(motif, rt::draw::Matrix::scaling(unit, unit));
    // Light from the top-left corner, so that the flat pattern looks like printed card stock.
    Graphics shade;
    shade.beginGradientFill(
        Shapes::radial(0xFFFFFF, 0x000000, -width * 0.2, -height * 0.2, width * 1.4, height * 1.4, 0.18, 0.28));
    shade.drawRect(0, 0, width, height);
    shade.endFill();
    c.paint(shade);
    return c;
}

Canvas CardBacks::back(const AtlasMetrics& m, const Design& d) {
    int w = m.cardWidth, h = m.cardHeight, r = m.cornerRadius;
    double unit = w / 42.0, rim = FIELD_RIM * unit, fw = w - 2 * rim, fh = h - 2 * rim;
    Canvas c(w, h);
    Graphics card;
    card.lineStyle(1, 0xA0A0A0);
    card.beginFill(0xFFFFFF);
    // The half-pixel inset puts the one-pixel outline's centre on pixel centres, so it fills the
    // edge pixels exactly instead of blurring over two.
    card.drawRoundRect(0.5, 0.5, w - 1, h - 1, 2 * r);
    card.endFill();
    // The field is painted on its own, then laid into the rim's rounded window.
    card.lineStyle(NAN);
    // The fill is moved by the rim so that the field's top-left corner meets the window's.
    card.beginBitmapFill(field(d, fw, fh, unit).bitmap(), rt::draw::Matrix::translation(rim, rim), false, true);
    // Taking the rim off the corner size keeps the window's curve in line with the card's: 8 - 5 =
    // 3 on the small card. The floor of 2 keeps it rounded if the rim outgrows the corner.
    card.drawRoundRect(rim, rim, fw, fh, std::max(2.0, 2 * r - 2 * rim));
    card.endFill();
    c.paint(card);
    // Must follow the card's painting, which would otherwise cover it.
    medallion(c, d);
    return c;
}

// A design's position in the table becomes its region name, so the web pattern at index 7 is
// card_back07. Reordering the table would change which picture an existing name shows.
void CardBacks::addTo(RegionList& regions, const AtlasMetrics& m) {
    for (int i = 0; i < COUNT; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "card_back%02d", i);
        regions.add(name, back(m, DESIGNS[i]));
    }
}

}
