/*
 * Draws a suit as one or more fills in the given colour and opacity, the spade and club sharing
 * one stem. No line style is set here, so the caller's applies, and an unknown mark draws nothing.
 */
#include "SuitSymbol.h"

#include "Palette.h"
#include "Shapes.h"

namespace atlas {

uint32_t SuitSymbol::color(int mark) { return isRed(mark) ? Palette::RED : Palette::BLACK; }

namespace {

// Starts at y 58, inside the body above it, so no gap shows, and widens from 6 to 48 units at the
// foot.
void stem(rt::draw::Graphics& g, uint32_t color, double alpha) {
    g.beginFill(color, alpha);
    g.moveTo(47, 58);
    g.curveTo(46, 86, 26, 98);
    g.lineTo(74, 98);
    g.curveTo(54, 86, 53, 58);
    g.lineTo(47, 58);
    g.endFill();
}

}

void SuitSymbol::draw(rt::draw::Graphics& g, int mark, uint32_t color, double alpha) {
    switch (mark) {
        case HEART:
            g.beginFill(color, alpha);
            Shapes::polygon(g, Shapes::heart(4, 8, 92, 86));
            g.endFill();
            break;
        case DIAMOND:
            g.beginFill(color, alpha);
            g.moveTo(50, 2);
            // The control points lie slightly inside the straight edges, so the sides curve
            // inwards.
            g.curveTo(66, 28, 86, 50);
            g.curveTo(66, 72, 50, 98);
            g.curveTo(34, 72, 14, 50);
            g.curveTo(34, 28, 50, 2);
            g.endFill();
            break;
        case SPADE:
            g.beginFill(color, alpha);
            Shapes::polygon(g, Shapes::heart(6, 2, 88, 74, true));
            g.endFill();
            stem(g, color, alpha);
            break;
        case CLUB:
            // The circles overlap, so each has its own fill; a single even-odd fill would leave
            // the overlaps open. The four-sided patch closes the gap in the middle.
            g.beginFill(color, alpha);
            g.drawCircle(50, 26, 23);
            g.endFill();
            g.beginFill(color, alpha);
            g.drawCircle(25, 58, 23);
            g.endFill();
            g.beginFill(color, alpha);
            g.drawCircle(75, 58, 23);
            g.endFill();
            g.beginFill(color, alpha);
            Shapes::polygon(g, {{40, 40}, {60, 40}, {62, 62}, {38, 62}});
            g.endFill();
            stem(g, color, alpha);
            break;
    }
}

}
