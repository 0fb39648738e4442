/*
 * Paints four independent effect pictures whose proportions follow the atlas metrics. The stars
 * differ only in point count and inner radius, the logo is text fitted to its box and then
 * decorated, and the balloon is a single closed outline with its tail built in.
 */
#include "EffectArt.h"

#include <algorithm>
#include <cmath>

#include "Ink.h"
#include "Shapes.h"

namespace atlas {

namespace {

using rt::draw::Graphics;

}

Canvas EffectArt::star(const AtlasMetrics& m, int points, double innerRatio) {
    int s = m.starSize;
    double c = s / 2.0;
    Canvas canvas(s, s);
    Graphics g;
    // A white halo fading to nothing at the rim lies under the star itself.
    g.beginGradientFill(Shapes::radial(0xFFFFFF, 0xFFFFFF, 0, 0, s, s, 0.55, 0));
    g.drawCircle(c, c, c);
    g.endFill();
    g.beginGradientFill(Shapes::radial(0xFFFFFF, 0xFFF3C4, c * 0.4, c * 0.4, c * 1.2, c * 1.2));
    // A five-pointed star sits 3% lower than centre. At size 100 its centre is at 53 and its
    // radius 46, so it still ends by 99.
    Shapes::star(g, c, c + (points == 5 ? s * 0.03 : 0), c * 0.92, c * 0.92 * innerRatio, points);
    g.endFill();
    canvas.paint(g);
    return canvas;
}

Canvas EffectArt::logo(const AtlasMetrics& m) {
    const std::string word = "Congratulations!";
    int outline = m.logoHeight >= 80 ? 3 : 2;
    Canvas c(m.logoWidth, m.logoHeight);
    rt::draw::TextFormat probe("sans", 40, 0xFFFFFF, true);
    Ink measured = Ink::text(word, probe);
    // The text is measured at size 40 and scaled by the tighter side. The room kept back covers
    // the outline on both sides and the shadow below: a height of 80 has outline 3 and leaves 64.
    double byWidth = 40.0 * (m.logoWidth - 4 * outline - 4) / measured.width();
    double byHeight = 40.0 * (m.logoHeight - 4 * outline - 4) / measured.height();
    rt::draw::TextFormat format("sans", std::min(byWidth, byHeight), 0xFFFFFF, true);
    Ink text = Ink::text(word, format)
                   .shaded(0xFFF4B0, 0xF0A020)
                   .outlined(0x5A2E00, outline)
                   .shadowed(0x000000, 0.45, 0, outline);
    c.stamp(text, (m.logoWidth - text.width()) / 2, (m.logoHeight - text.height()) / 2);
    return c;
}

Canvas EffectArt::balloon(const AtlasMetrics& m) {
    double w = m.balloonWidth, h = m.balloonHeight, pad = m.cardWidth * 0.2;
    double left = m.balloonCardsX - pad, right = std::min(w - 2, m.balloonCardsX + m.cardWidth + pad);
    // The body reaches past the third card, which stands two steps below the first.
    double top = 1.5, bottom = m.balloonCardsTop + 2 * m.balloonCardsStep + m.cardHeight + pad * 0.7;
    double r = pad * 1.6;
    Canvas c(m.balloonWidth, m.balloonHeight);
    Graphics g;
    g.lineStyle(std::max(1.5, w / 96), 0x2F6FB3);
    g.beginGradientFill(Shapes::vertical(0xFFFFFF, 0xDCEBFA, 0, 0, w, h, 0.94));
    g.moveTo(left + r, top);
    g.lineTo(right - r, top);
    g.curveTo(right, top, right, top + r);
    g.lineTo(right, bottom - r);
    g.curveTo(right, bottom, right - r, bottom);
    // The tail replaces the bottom-left corner. It leaves the bottom edge 16% along and rejoins
    // the left edge 14% up: a body from 10 to 110 across has it start at 26.
    double baseX = left + (right - left) * 0.16, baseY = bottom - (bottom - top) * 0.14;
    g.lineTo(baseX, bottom);
    g.curveTo((baseX + 2) / 2, (bottom + h) / 2 + 1, 2, h - 2);   // the tail's tip, at the finger
    g.curveTo((left + 2) / 2, (baseY + h) / 2 - 2, left, baseY);
    g.lineTo(left, top + r);
    g.curveTo(left, top, left + r, top);
    g.endFill();
    c.paint(g);
    return c;
}

void EffectArt::addTo(RegionList& regions, const AtlasMetrics& m) {
    regions.add("star", star(m, 5, 0.45));
    regions.add("star2", star(m, 4, 0.22));
    regions.add("congratulations", logo(m));
    regions.add("zoombaloon", balloon(m));
}

}
