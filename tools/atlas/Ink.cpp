/*
 * Turns text or a bitmap into an ink: the picture trimmed to its visible pixels, plus the offset
 * of that trimmed corner from the origin. The effects leave their source unchanged and return a
 * new ink, so they can be chained, and each works on what the previous one produced. Outline and
 * shadow pad the picture first, trim the result again and correct the offset, so the original
 * glyph keeps its position.
 */
#include "Ink.h"

#include <algorithm>
#include <cmath>

#include "rt/draw/Rasterizer.h"
#include "rt/draw/TextField.h"

namespace atlas {

namespace {

uint8_t channel(uint32_t argb, int shift) { return uint8_t((argb >> shift) & 0xFF); }

uint32_t mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // The channel difference is taken as a signed int, so fading downwards works too: 255 to
        // 213 at one half gives 234.
        double v = channel(a, shift) + (channel(b, shift) - channel(a, shift)) * t;
        out |= uint32_t(std::lround(v)) << shift;
    }
    return out;
}

// A bitmap `margin` pixels larger on every side, the picture in its middle.
rt::draw::BitmapData padded(const rt::draw::BitmapData& picture, int margin) {
    rt::draw::BitmapData out(picture.width() + 2 * margin, picture.height() + 2 * margin, true, 0);
    out.copyPixels(picture, picture.rect(), margin, margin);
    return out;
}

}

Ink Ink::text(const std::string& text, const rt::draw::TextFormat& format) {
    rt::draw::TextField field;
    field.setDefaultTextFormat(format);
    field.setAutoSize(rt::draw::TextField::AutoSize::Left);
    field.setText(text);
    return fromBitmap(rt::draw::Rasterizer::rasterize(field));
}

Ink Ink::fromBitmap(const rt::draw::BitmapData& picture, int originX, int originY) {
    // The bounds start inside out, so x1 still being -1 after the scan means that nothing was
    // visible, and an empty ink is returned. Both ends are inclusive: columns 3 to 7 make a width
    // of 5.
    int x0 = picture.width(), y0 = picture.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.getPixel32(x, y) >> 24) == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    Ink ink;
    if (x1 < 0) return ink;
    ink._bitmap = rt::draw::BitmapData(x1 - x0 + 1, y1 - y0 + 1, true, 0);
    ink._bitmap.copyPixels(picture, {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)}, 0, 0);
    ink._left = x0 - originX;
    ink._top = y0 - originY;
    return ink;
}

Ink Ink::shaded(uint32_t topColor, uint32_t bottomColor) const {
    Ink out = *this;
    // Dividing by the last row's index lets the bottom row reach bottomColor exactly; the minimum
    // of 1 avoids dividing by zero for a single row, which gets topColor.
    int h = std::max(1, height() - 1);
    for (int y = 0; y < height(); ++y) {
        uint32_t rgb = mix(topColor, bottomColor, double(y) / h);
        for (int x = 0; x < width(); ++x) {
            uint32_t p = _bitmap.getPixel32(x, y);
            // Only the colour is replaced, so antialiased edges keep their alpha.
            out._bitmap.setPixel32(x, y, (p & 0xFF000000u) | rgb);
        }
    }
    return out;
}

Ink Ink::outlined(uint32_t color, int radius, double alpha) const {
    rt::draw::BitmapData source = padded(_bitmap, radius);
    rt::draw::BitmapData rim(source.width(), source.height(), true, 0);
    for (int y = 0; y < rim.height(); ++y) {
        for (int x = 0; x < rim.width(); ++x) {
            uint32_t best = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    double d = std::hypot(dx, dy);
                    if (d > radius + 0.5) continue;
                    // Full strength up to the radius, then a softer edge. For radius 2, the offset
                    // (2, 1) lies 2.24 away and weighs 0.76, while (2, 2) at 2.83 is skipped.
                    double weight = std::min(1.0, radius + 0.5 - d + 0.5);
                    uint32_t a = uint32_t((source.getPixel32(x + dx, y + dy) >> 24) * weight);
                    // Taking the strongest neighbour rather than a sum keeps the alpha within 255.
                    best = std::max(best, a);
                }
            }
            uint32_t a = uint32_t(std::lround(best * alpha));
            if (a) rim.setPixel32(x, y, (a << 24) | (color & 0xFFFFFF));
        }
    }
    // The picture is blended over the rim, which shows through its translucent edge pixels.
    rim.copyPixels(source, source.rect(), 0, 0, true);
    Ink out = fromBitmap(rim);
    // The trimmed offset counts from the padded corner, so the padding is taken off: a left of 5
    // with radius 2 becomes 3 when the rim fills the padding.
    out._left += _left - radius;
    out._top += _top - radius;
    return out;
}

Ink Ink::shadowed(uint32_t color, double alpha, int dx, int dy) const {
    // The margin is equal on all sides, so negative shifts fit as well; trimming removes whatever
    // stays unused.
    int margin = std::max(std::abs(dx), std::abs(dy));
    rt::draw::BitmapData source = padded(_bitmap, margin);
    rt::draw::BitmapData out(source.width(), source.height(), true, 0);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            // Reading from (x - dx, y - dy) moves the shadow right and down for positive shifts.
            uint32_t a = uint32_t(std::lround((source.getPixel32(x - dx, y - dy) >> 24) * alpha));
            if (a) out.setPixel32(x, y, (a << 24) | (color & 0xFFFFFF));
        }
    }
    out.copyPixels(source, source.rect(), 0, 0, true);
    Ink ink = fromBitmap(out);
    ink._left += _left - margin;
    ink._top += _top - margin;
    return ink;
}

}
