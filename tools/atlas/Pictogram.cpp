/*
 * Records each symbol as strokes and fills in 100 x 100 coordinates, then rasterises it at the
 * wanted size. draw picks the routine for a kind, and render paints the result on a canvas and
 * trims it to an Ink. The line style outlives a single shape, so each routine sets a pen or clears
 * it before its first shape, and does so again after a helper that changes it. Since a symbol has
 * one colour, only gaps tell its parts apart.
 */
#include "Pictogram.h"

#include <cmath>
#include <numbers>

#include "Canvas.h"
#include "JesterHat.h"
#include "Shapes.h"

namespace atlas {

namespace {

using rt::draw::Graphics;
constexpr double DEG = std::numbers::pi / 180;

// Round caps and joints give open strokes soft ends. The pen stays set for later shapes, so a
// plain fill needs noPen first.
void pen(Graphics& g, uint32_t c, double width = 10) {
    g.lineStyle(width, c, 1, false, Graphics::ScaleMode::Normal, Graphics::Caps::Round, Graphics::Joints::Round);
}

void noPen(Graphics& g) { g.lineStyle(NAN); }

// A card outline with rounded corners, filled or open.
void cardShape(Graphics& g, uint32_t c, double x, double y, double w, double h, bool filled) {
    // The open card's stroke is 8 wide and centred on the outline, so it reaches 4 units beyond
    // the given box, while the filled card stays inside it.
    if (filled) {
        noPen(g);
        g.beginFill(c);
        g.drawRoundRect(x, y, w, h, 14);
        g.endFill();
    } else {
        pen(g, c, 8);
        g.drawRoundRect(x, y, w, h, 14);
    }
}

}

// Draws a triangle pointing along `angle` degrees, where 0 is right and, with y growing downwards,
// -90 is up. The tip lies `size` ahead of (x, y) and the back edge 0.6 * size behind it: at (50,
// 48) with angle -90 and size 11, the tip is (50, 37) and the back edge lies at y 54.6. It leaves
// the pen cleared, so a caller that strokes afterwards must call pen again.
void Pictogram::arrowHead(Graphics& g, uint32_t c, double x, double y, double angle, double size) {
    double a = angle * DEG;
    auto at = [&](double along, double across) {
        return Shapes::Point{x + along * std::cos(a) - across * std::sin(a), y + along * std::sin(a) + across * std::cos(a)};
    };
    noPen(g);
    g.beginFill(c);
    Shapes::polygon(g, {at(size, 0), at(-size * 0.6, size * 0.9), at(-size * 0.6, -size * 0.9)});
    g.endFill();
}

void Pictogram::clock(Graphics& g, uint32_t c) {
    pen(g, c, 10);
    g.drawCircle(50, 52, 38);
    g.moveTo(50, 52);
    g.lineTo(50, 28);
    g.moveTo(50, 52);
    g.lineTo(68, 62);
    noPen(g);
    g.beginFill(c);
    // The knob ends at y 12 and the rim's outer edge starts at 52 - 38 - 5 = 9, so the two join.
    g.drawRoundRect(40, 2, 20, 10, 4);
    g.endFill();
}

void Pictogram::moves(Graphics& g, uint32_t c) {
    cardShape(g, c, 6, 36, 42, 58, true);
    // The open card's stroke starts at x 52 and the filled card ends at 48, which keeps a gap of 4
    // between them.
    cardShape(g, c, 56, 36, 38, 58, false);
    pen(g, c, 9);
    g.moveTo(26, 26);
    g.curveTo(48, -2, 72, 18);
    arrowHead(g, c, 76, 24, 55, 13);
}

void Pictogram::undo(Graphics& g, uint32_t c) {
    pen(g, c, 12);
    g.moveTo(30, 38);
    g.lineTo(58, 38);
    g.curveTo(88, 38, 88, 62);
    g.curveTo(88, 86, 58, 86);
    g.lineTo(38, 86);
    // The back edge falls at x 18 + 0.6 * 20 = 30, just where the stroke began, so head and shaft
    // meet.
    arrowHead(g, c, 18, 38, 180, 20);
}

void Pictogram::point(Graphics& g, uint32_t c) {
    noPen(g);
    g.beginFill(c);
    Shapes::ring(g, 50, 50, 46, 36);
    g.endFill();
    g.beginFill(c);
    // A five-pointed star reaches further up than down, so its centre is lowered to 53: it then
    // spans y 25 to about 75.7, nearly even about the ring's centre.
    Shapes::star(g, 50, 53, 28, 12, 5);
    g.endFill();
}

void Pictogram::hint(Graphics& g, uint32_t c) {
    noPen(g);
    g.beginFill(c);
    g.moveTo(34, 66);
    // The end is written 392, not 32, so that the arc runs clockwise over the top. From 148 down
    // to 32 it would pass through 90, the bottom. Connecting it keeps the bulb and its neck one
    // closed outline.
    Shapes::arc(g, 50, 38, 30, 148, 392, true);
    g.lineTo(66, 66);
    g.lineTo(34, 66);
    g.endFill();
    g.beginFill(c);
    g.drawRoundRect(35, 72, 30, 9, 5);
    g.drawRoundRect(38, 85, 24, 9, 5);
    g.endFill();
}

void Pictogram::newGame(Graphics& g, uint32_t c) {
    cardShape(g, c, 6, 16, 44, 60, false);
    cardShape(g, c, 22, 6, 44, 62, true);
    noPen(g);
    g.beginFill(c);
    // The plus starts at x 60 and its side arms at y 74, clear of the open card's stroke, which
    // ends at x 54, and of the filled card, which ends at y 68.
    Shapes::polygon(g, {{74, 60}, {86, 60}, {86, 74}, {100, 74}, {100, 86}, {86, 86}, {86, 100}, {74, 100},
                        {74, 86}, {60, 86}, {60, 74}, {74, 74}});
    g.endFill();
}

void Pictogram::menu(Graphics& g, uint32_t c) {
    noPen(g);
    g.beginFill(c);
    // Bars 13 high at steps of 26 leave gaps as high as the bars.
    for (double y : {18.0, 44.0, 70.0}) g.drawRoundRect(12, y, 76, 13, 13);
    g.endFill();
}

void Pictogram::settings(Graphics& g, uint32_t c) {
    constexpr int TEETH = 8;
    std::vector<Shapes::Point> outline;
    for (int i = 0; i < TEETH; ++i) {
        double a = i * 360.0 / TEETH;
        // Each tooth is four points around its centre angle: the foot at -13 degrees on radius 34,
        // the top from -7 to 7 on radius 46, and the other foot at 13. The straight edge to the
        // next tooth's first foot forms the valley.
        for (double d : {-13.0, -7.0, 7.0, 13.0}) {
            double r = std::abs(d) < 10 ? 46 : 34;
            double t = (a + d) * DEG;
            outline.push_back({50 + r * std::cos(t), 50 + r * std::sin(t)});
        }
    }
    noPen(g);
    g.beginFill(c);
    Shapes::polygon(g, outline);
    // The circle must stay in the same fill as the outline, since the even-odd rule then leaves it
    // open as the hub.
    g.drawCircle(50, 50, 14);
    g.endFill();
}

void Pictogram::statistics(Graphics& g, uint32_t c) {
    noPen(g);
    g.beginFill(c);
    // All three bars stand on y 88 (56 + 32, 30 + 58, 12 + 76), just above the base line's upper
    // edge at 90.5.
    g.drawRect(14, 56, 18, 32);
    g.drawRect(41, 30, 18, 58);
    g.drawRect(68, 12, 18, 76);
    g.endFill();
    pen(g, c, 7);
    g.moveTo(6, 94);
    g.lineTo(94, 94);
}

void Pictogram::record(Graphics& g, uint32_t c) {
    noPen(g);
    g.beginFill(c);
    g.moveTo(24, 8);
    g.lineTo(76, 8);
    g.curveTo(76, 60, 50, 62);
    g.curveTo(24, 60, 24, 8);
    g.endFill();
    // The stem overlaps the cup between y 60 and 62, so it needs a fill of its own; in one
    // even-odd fill the overlap would be left open.
    g.beginFill(c);
    g.drawRect(44, 60, 12, 16);
    g.drawRoundRect(28, 78, 44, 14, 6);
    g.endFill();
    pen(g, c, 7);
    // The two handles mirror each other about x 50, so a change to one needs its twin, such as 6
    // and 94.
    g.moveTo(25, 16);
    g.curveTo(6, 16, 10, 32);
    g.curveTo(14, 44, 30, 44);
    g.moveTo(75, 16);
    g.curveTo(94, 16, 90, 32);
    g.curveTo(86, 44, 70, 44);
}

void Pictogram::layout(Graphics& g, uint32_t c) {
    pen(g, c, 7);
    g.drawRoundRect(6, 14, 88, 72, 12);
    noPen(g);
    g.beginFill(c);
    for (double x : {18.0, 36.0, 54.0}) g.drawRoundRect(x, 28, 12, 46, 4);
    // The fourth column continues the step of 18 but is only 18 high instead of 46.
    g.drawRoundRect(72, 28, 12, 18, 4);
    g.endFill();
}

void Pictogram::smart(Graphics& g, uint32_t c) {
    cardShape(g, c, 22, 4, 56, 44, false);
    cardShape(g, c, 22, 22, 56, 44, false);
    // The filled card comes last and starts at y 44, so the lower edges of the open ones, at 48
    // and 66, merge into it and only their tops show as a stack.
    cardShape(g, c, 22, 44, 56, 50, true);
}

void Pictogram::slideSelection(Graphics& g, uint32_t c) {
    cardShape(g, c, 30, 24, 40, 52, true);
    arrowHead(g, c, 50, 10, -90, 12);
    arrowHead(g, c, 50, 90, 90, 12);
    // The pen is set again because arrowHead cleared it; without this the two short shafts would
    // not be stroked.
    pen(g, c, 8);
    g.moveTo(50, 18);
    g.lineTo(50, 22);
    g.moveTo(50, 78);
    g.lineTo(50, 82);
    arrowHead(g, c, 90, 50, 0, 12);
}

void Pictogram::undoBack(Graphics& g, uint32_t c) {
    noPen(g);
    g.beginFill(c);
    Shapes::polygon(g, {{8, 50}, {46, 20}, {46, 80}});
    g.endFill();
    pen(g, c, 10);
    g.moveTo(56, 30);
    g.curveTo(92, 30, 92, 56);
    g.curveTo(92, 80, 64, 80);
}

void Pictogram::toolbar(Graphics& g, uint32_t c) {
    pen(g, c, 7);
    g.drawRoundRect(22, 4, 56, 92, 12);
    noPen(g);
    g.beginFill(c);
    g.drawRect(26, 68, 48, 24);
    g.endFill();
    arrowHead(g, c, 50, 48, -90, 11);
}

void Pictogram::wallpaper(Graphics& g, uint32_t c) {
    pen(g, c, 7);
    g.drawRoundRect(6, 14, 88, 72, 8);
    noPen(g);
    g.beginFill(c);
    Shapes::polygon(g, {{12, 80}, {38, 44}, {54, 64}, {66, 52}, {88, 80}});
    // The sun's lowest point is y 41, above the nearest peak at 52, so sharing one even-odd fill
    // cuts nothing out.
    g.drawCircle(70, 32, 9);
    g.endFill();
}

void Pictogram::card(Graphics& g, uint32_t c) {
    cardShape(g, c, 18, 6, 64, 88, false);
    noPen(g);
    g.beginFill(c);
    // The block begins 10 units inside the outline, of which the stroke takes 4, leaving an even
    // gap of 6.
    g.drawRoundRect(28, 16, 44, 68, 8);
    g.endFill();
}

void Pictogram::music(Graphics& g, uint32_t c) {
    noPen(g);
    g.beginFill(c);
    g.drawEllipse(10, 66, 28, 22);
    g.drawEllipse(60, 56, 28, 22);
    g.endFill();
    // The stems run into the note heads, so they are filled separately to keep the overlaps solid.
    g.beginFill(c);
    Shapes::polygon(g, {{31, 76}, {31, 22}, {88, 8}, {88, 66}, {81, 66}, {81, 28}, {38, 40}, {38, 76}});
    g.endFill();
}

void Pictogram::speaker(Graphics& g, uint32_t c) {
    noPen(g);
    g.beginFill(c);
    Shapes::polygon(g, {{6, 36}, {26, 36}, {50, 14}, {50, 86}, {26, 64}, {6, 64}});
    g.endFill();
    pen(g, c, 8);
    // Each arc starts its own sub-path, so no line joins the two waves.
    Shapes::arc(g, 52, 50, 18, -45, 45);
    Shapes::arc(g, 52, 50, 34, -48, 48);
}

void Pictogram::toggle(Graphics& g, uint32_t c) {
    pen(g, c, 12);
    g.moveTo(22, 62);
    g.lineTo(50, 36);
    g.lineTo(78, 62);
}

// Play on: a right-pointing triangle, its weight centred in the box.
void Pictogram::play(Graphics& g, uint32_t c) {
    noPen(g);
    g.beginFill(c);
    Shapes::polygon(g, {{22, 10}, {88, 50}, {22, 90}});
    g.endFill();
}

// The Joker ignores `color`. There is no default case, so a new Kind draws nothing until it gets a
// case here.
void Pictogram::draw(Graphics& g, Kind kind, uint32_t color) {
    switch (kind) {
        case Kind::Clock: clock(g, color); break;
        case Kind::Moves: moves(g, color); break;
        case Kind::Joker: JesterHat::draw(g); break;
        case Kind::Undo: undo(g, color); break;
        case Kind::Point: point(g, color); break;
        case Kind::Hint: hint(g, color); break;
        case Kind::NewGame: newGame(g, color); break;
        case Kind::Menu: menu(g, color); break;
        case Kind::Settings: settings(g, color); break;
        case Kind::Statistics: statistics(g, color); break;
        case Kind::Record: record(g, color); break;
        case Kind::Layout: layout(g, color); break;
        case Kind::Smart: smart(g, color); break;
        case Kind::SlideSelection: slideSelection(g, color); break;
        case Kind::UndoBack: undoBack(g, color); break;
        case Kind::Toolbar: toolbar(g, color); break;
        case Kind::Wallpaper: wallpaper(g, color); break;
        case Kind::Card: card(g, color); break;
        case Kind::Music: music(g, color); break;
        case Kind::Speaker: speaker(g, color); break;
        case Kind::Toggle: toggle(g, color); break;
        case Kind::Play: play(g, color); break;
    }
}

// A fractional size is rounded up to whole pixels for the canvas, so 31.68 gives a side of 32
// while the symbol is still painted at 31.68. The ink is trimmed, so callers must add left() and
// top() to put it back where it lay in the square.
Ink Pictogram::render(Kind kind, uint32_t color, double size) {
    int side = int(std::ceil(size));
    Canvas c(side, side);
    Graphics g;
    draw(g, kind, color);
    c.paintIn(g, 0, 0, size);
    return Ink::fromBitmap(c.bitmap());
}

}
