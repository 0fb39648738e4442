#include "BoardArt.h"

#include <algorithm>
#include <string>

#include "rt/draw/GlowFilter.h"
#include "rt/draw/Matrix.h"
#include "rt/draw/Rasterizer.h"
#include "rt/draw/TextField.h"

namespace framework {

namespace {

const std::string DIGITS = "0123456789:";

// Bold digits with a dark rim, so they read on the board's near-black time face.
rt::draw::BitmapData glyph(const std::string& text, double size, uint32_t color) {
    rt::draw::TextField field;
    field.setDefaultTextFormat(rt::draw::TextFormat("sans", size, color, true));
    field.setAutoSize(rt::draw::TextField::AutoSize::Left);
    field.setText(text);
    field.setFilters({rt::draw::GlowFilter(0x000000, 0.8, 2, 2, 3)});
    return rt::draw::Rasterizer::rasterizeBounds(field).bitmap;
}

// The smallest rectangle holding every pixel that is not fully transparent.
rt::draw::Rectangle inkBounds(const rt::draw::BitmapData& bitmap) {
    int left = bitmap.width(), top = bitmap.height(), right = -1, bottom = -1;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if ((bitmap.getPixel32(x, y) >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {0, 0, 0, 0};
    return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

}

rt::draw::BitmapData BoardArt::timeLabel() {
    const auto drawn = glyph("TIME", 11, 0xDDE6FF);
    const auto ink = inkBounds(drawn);
    rt::draw::BitmapData label(std::max(1, int(ink.width)), std::max(1, int(ink.height)), true, 0);
    label.copyPixels(drawn, ink, 0, 0);
    return label;
}

// Each character is centred in its cell by its drawn pixels, not by its font box, which is
// taller than the cell.
rt::draw::BitmapData BoardArt::digitStrip(int cellWidth, int cellHeight, uint32_t color) {
    rt::draw::BitmapData strip(cellWidth * int(DIGITS.size()), cellHeight, true, 0);
    for (size_t i = 0; i < DIGITS.size(); ++i) {
        const auto drawn = glyph(DIGITS.substr(i, 1), cellHeight * 0.8, color);
        const auto ink = inkBounds(drawn);
        const int x = int(i) * cellWidth + (cellWidth - int(ink.width)) / 2;
        const int y = (cellHeight - int(ink.height)) / 2;
        strip.copyPixels(drawn, ink, x, y, true);
    }
    return strip;
}

}
