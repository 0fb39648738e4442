/*
 * Finds one font size for the whole map, derives a common baseline from the rows its glyphs cover
 * together, and then renders each character into its own cell. Fitting works on the cell less the
 * shadow's pixel, so that the shadow has room at the right and bottom.
 */
#include "GlyphFont.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Canvas.h"
#include "Ink.h"

namespace atlas {

namespace {

constexpr int SHADOW = 1;   // pixels the shadow reaches right and down

rt::draw::TextFormat format(const std::string& face, double size) {
    return rt::draw::TextFormat(face, size, 0xFFFFFF, true);
}

// Starts inverted so that the first glyph sets both ends. The height is meaningful only after
// that, so a map needs at least one visible character.
struct Span {
    int top = INT_MAX;
    int bottom = INT_MIN;
    int height() const { return bottom - top; }
};

Span inkSpan(const std::string& map, const std::string& face, double size) {
    Span span;
    for (char ch : map) {
        Ink ink = Ink::text(std::string(1, ch), format(face, size));
        if (ink.empty()) continue;
        span.top = std::min(span.top, ink.top());
        span.bottom = std::max(span.bottom, ink.top() + ink.height());
    }
    return span;
}

}

double GlyphFont::fitSize(const std::string& map, const std::string& face, int height) {
    double size = height * 1.2;
    while (size > 4 && inkSpan(map, face, size).height() > height) size -= 0.25;
    return size;
}

void GlyphFont::addTo(RegionList& regions, const std::string& prefix, const std::string& map, int cellWidth,
                      int cellHeight, const Style& style) {
    int innerW = cellWidth - SHADOW, innerH = cellHeight - SHADOW;
    double size = fitSize(map, style.face, innerH);
    Span span = inkSpan(map, style.face, size);
    // With 20 rows and a span from 5 to 21 this is -3, so the highest glyph starts at row 2 and
    // the lowest ends at 18.
    int baseY = (innerH - span.height()) / 2 - span.top;
    for (size_t column = 0; column < map.size(); ++column) {
        Canvas cell(cellWidth, cellHeight);
        Ink ink = Ink::text(std::string(1, map[column]), format(style.face, size));
        ink = ink.shaded(style.topColor, style.bottomColor);
        int y = baseY + ink.top();
        if (ink.width() <= innerW) {
            // Centring uses the plain ink's width; the difference of the offsets then places the
            // shadowed one without shifting the glyph.
            Ink shown = ink.shadowed(style.shadowColor, style.shadowAlpha, SHADOW, SHADOW);
            int x = (innerW - ink.width()) / 2;
            cell.stamp(shown, x + (shown.left() - ink.left()), y + (shown.top() - ink.top()));
        } else {
            // Narrowing comes before the shadow, which therefore keeps its full pixel. An ink 24
            // wide is scaled by 0.75 to fit 18.
            Canvas narrow(innerW, ink.height());
            narrow.paintBitmap(ink.bitmap(), rt::draw::Matrix::scaling(double(innerW) / ink.width(), 1), true);
            Ink squeezed = Ink::fromBitmap(narrow.bitmap()).shadowed(style.shadowColor, style.shadowAlpha, SHADOW, SHADOW);
            cell.stamp(squeezed, squeezed.left(), y + squeezed.top());
        }
        regions.add(prefix + "0_" + std::to_string(column), cell);
    }
}

}
