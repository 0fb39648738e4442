/*
 * Paints the toolbar's buttons, its toggle and a badge, and adds them to the region list. A button
 * or toggle gets its face first and its symbol second, since the symbol has to lie on top; the
 * pressed flag goes through both steps to choose the colours and the symbol's position. All
 * measures are fractions of the sizes in the metrics.
 */
#include "ToolbarArt.h"

#include <algorithm>
#include <cmath>

#include "Palette.h"
#include "Shapes.h"

namespace atlas {

namespace {

using rt::draw::Graphics;

// (x, y) is the corner of the symbol's untrimmed square; stampRaised adds the ink's own offsets.
// For the Joker the ink colour has no effect.
void symbol(Canvas& c, Pictogram::Kind kind, bool pressed, double size, double x, double y) {
    Ink ink = Pictogram::render(kind, pressed ? ToolbarArt::PRESSED_INK : Palette::WHITE, size);
    // The Joker's coloured cap gets a light rim so that it stands out from the dark face.
    if (kind == Pictogram::Kind::Joker) ink = ink.outlined(Palette::WHITE, 1, 0.9);
    ToolbarArt::stampRaised(c, ink, pressed, x, y);
}

}

// Corners are rounded by the short side, so a wide button gets the same ends as a square one.
void ToolbarArt::face(Canvas& c, bool pressed, bool round) {
    double w = c.width(), h = c.height(), side = std::min(w, h);
    Graphics g;
    g.lineStyle(1, pressed ? 0xFFE2A0 : 0x77879A);
    g.beginGradientFill(Shapes::vertical(pressed ? Palette::PRESSED_TOP : Palette::SLATE_TOP,
                                         pressed ? Palette::PRESSED_BOTTOM : Palette::SLATE_BOTTOM, 0, 0, w, h));
    // The circle takes its radius from the width alone, so a round face needs a square canvas, as
    // toggle gives it.
    if (round) g.drawCircle(w / 2, h / 2, w / 2 - 1);
    else g.drawRoundRect(1.5, 1.5, w - 3, h - 3, side * 0.36);
    g.endFill();
    // A soft sheen over the upper half.
    g.lineStyle(NAN);
    g.beginGradientFill(Shapes::vertical(0xFFFFFF, 0xFFFFFF, 0, 2, w, h * 0.5, 0.22));
    if (round) g.drawEllipse(w * 0.16, 2.5, w * 0.68, h * 0.42);
    else g.drawRoundRect(3, 3, w - 6, h * 0.44, side * 0.3);
    g.endFill();
    c.paint(g);
}

// A resting symbol gets a shadow one pixel below it; a pressed one loses the shadow and moves one
// pixel right and down, so it seems to sink. The offsets are read from the shadowed ink, not the
// original, because the shadow may change its bounds.
void ToolbarArt::stampRaised(Canvas& c, const Ink& ink, bool pressed, double x, double y) {
    Ink shown = pressed ? ink : ink.shadowed(Palette::SHADOW, 0.45, 0, 1);
    int dx = pressed ? 1 : 0;
    c.stamp(shown, int(std::lround(x)) + shown.left() + dx, int(std::lround(y)) + shown.top() + dx);
}

Canvas ToolbarArt::button(const AtlasMetrics& m, Pictogram::Kind kind, bool pressed, bool clearCorner) {
    int s = m.toolButton;
    Canvas c(s, s);
    face(c, pressed, false);
    // With clearCorner the symbol spans 0.36 to 0.94 of the side, leaving the upper left free.
    // Otherwise it is centred across (0.22 + 0.56 + 0.22) and sits slightly high.
    if (clearCorner) symbol(c, kind, pressed, s * 0.58, s * 0.36, s * 0.36);
    else symbol(c, kind, pressed, s * 0.56, s * 0.22, s * 0.2);
    return c;
}

Canvas ToolbarArt::toggle(const AtlasMetrics& m, bool pressed) {
    int s = m.toolToggle;
    Canvas c(s, s);
    face(c, pressed, true);
    symbol(c, Pictogram::Kind::Toggle, pressed, s * 0.6, s * 0.2, s * 0.17);
    return c;
}

Canvas ToolbarArt::badge(const AtlasMetrics& m) {
    int w = m.badgeWidth, h = m.badgeHeight;
    Canvas c(w, h);
    Graphics g;
    g.lineStyle(1, Palette::JOKER);
    g.beginGradientFill(Shapes::vertical(0xFFFFFF, 0xEDE3F5, 0, 0, w, h));
    // The half-pixel inset puts the one-pixel border on whole pixels, so it stays sharp.
    g.drawRoundRect(0.5, 0.5, w - 1, h - 1, w * 0.3);
    g.endFill();
    g.lineStyle(NAN);
    g.beginFill(Palette::JOKER);
    // The star reaches further up than down, so its centre is lowered by half a pixel.
    Shapes::star(g, w / 2.0, h / 2.0 + 0.5, w * 0.36, w * 0.15, 5);
    g.endFill();
    c.paint(g);
    return c;
}

void ToolbarArt::addTo(RegionList& regions, const AtlasMetrics& m) {
    using K = Pictogram::Kind;
    struct Button {
        const char* name;
        K kind;
    };
    constexpr Button BUTTONS[] = {{"toolbtn_joker", K::Joker}, {"toolbtn_undo", K::Undo},
                                  {"toolbtn_hint", K::Hint},   {"toolbtn_new", K::NewGame},
                                  {"toolbtn_menu", K::Menu},   {"toolbtn_setting", K::Settings}};
    for (const Button& b : BUTTONS) {
        bool joker = b.kind == K::Joker;
        regions.add(b.name, button(m, b.kind, false, joker));
        // The pressed picture takes the resting name plus "2", as btn_toolbar2 does below. Names
        // must stay unique, because RegionList::add throws on a repeat.
        regions.add(std::string(b.name) + "2", button(m, b.kind, true, joker));
    }
    regions.add("btn_toolbar", toggle(m, false));
    regions.add("btn_toolbar2", toggle(m, true));
    regions.add("btn_joker", badge(m));
}

}
