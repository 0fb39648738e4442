/*
 * Keeps pixels in one row-major vector and offers pixel, rectangle, channel and drawing operations
 * on them. Rectangle operations first cut their area to the bitmap with clip and then loop over
 * whole pixels. Writes through setPixel32 keep an opaque bitmap's alpha at 0xFF; copyChannel
 * writes to the vector directly and guards that rule itself. Both draw methods go through
 * drawOnto, which paints on a cairo surface made from the pixels and stores the result back.
 */
#include "rt/draw/BitmapData.h"
#include "rt/draw/detail/Canvas.h"
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <stdexcept>
#include "rt/draw/detail/CairoImage.h"
#include "rt/draw/DisplayObject.h"

namespace rt::draw {

namespace {

// Limits a bitmap to 16384 * 16384 pixels, which take 1 GiB at 4 bytes each.
constexpr int MAX_SIDE = 16384;

// The integer pixel rectangle of r inside a width × height bitmap.
struct PixelRect {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Floors the edges, then clamps them; the right and bottom edges are exclusive. An x of 1.5 with
// width 2 gives edges 1 and 3, thus columns 1 and 2. A rectangle wholly outside ends with two
// equal edges, so loops over it do nothing.
PixelRect clip(const Rectangle& r, int width, int height) {
    auto lo = [](double v, int max) { return std::clamp(int(std::floor(v)), 0, max); };
    return {lo(r.x, width), lo(r.y, height), lo(r.x + r.width, width), lo(r.y + r.height, height)};
}

// Maps a CHANNEL_* bit to its shift within 0xAARRGGBB. Bits combined, such as red with green,
// match no case and throw.
int channelShift(int channel) {
    switch (channel) {
        case BitmapData::CHANNEL_RED: return 16;
        case BitmapData::CHANNEL_GREEN: return 8;
        case BitmapData::CHANNEL_BLUE: return 0;
        case BitmapData::CHANNEL_ALPHA: return 24;
    }
    throw std::runtime_error("invalid bitmap channel");
}

// Straight-alpha "source over destination".
uint32_t over(uint32_t src, uint32_t dst) {
    // Premultiplied values let alpha and colours share one formula. A source alpha of 128 over 255
    // gives inv = 127 and 128 + (255 * 127 + 127) / 255 = 128 + 127 = 255.
    return detail::CairoImage::unpremultiply([&] {
        uint32_t s = detail::CairoImage::premultiply(src), d = detail::CairoImage::premultiply(dst);
        uint32_t inv = 255 - (s >> 24), out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            uint32_t v = ((s >> shift) & 255) + (((d >> shift) & 255) * inv + 127) / 255;
            // The cap keeps a sum above 255 from carrying into the next channel's bits.
            out |= std::min(v, 255u) << shift;
        }
        return out;
    }());
}

}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fill)
    : _width(width), _height(height), _transparent(transparent) {
    if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE) {
        throw std::runtime_error("invalid bitmap size");
    }
    _pixels.assign(size_t(width) * height, transparent ? fill : (fill | 0xFF000000u));
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    // Without the check on x, a column equal to the width would read the first pixel of the next
    // row.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return _pixels[size_t(y) * _width + x];
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[size_t(y) * _width + x] = _transparent ? argb : (argb | 0xFF000000u);
}

void BitmapData::dispose() {
    // With both sides at 0, getPixel32 and setPixel32 turn away all coordinates, so they cannot
    // reach the freed pixels.
    _width = _height = 0;
    _pixels.clear();
    _pixels.shrink_to_fit();
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t argb) {
    PixelRect r = clip(rect, _width, _height);
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) setPixel32(x, y, argb);
    }
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, int destX, int destY,
                            bool mergeAlpha) {
    PixelRect s = clip(sourceRect, source.width(), source.height());
    const BitmapData snapshot = &source == this ? source : BitmapData();   // a copy onto itself reads the original
    const BitmapData& from = &source == this ? snapshot : source;
    // The offset comes from the unclipped corner, so columns cut off at the left do not shift the
    // rest: with sourceRect.x at -2 and destX at 5, ox is 7 and source column 0 lands in column 7.
    int ox = destX - int(std::floor(sourceRect.x)), oy = destY - int(std::floor(sourceRect.y));
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            uint32_t p = from.getPixel32(x, y);
            if (!from.transparent()) p |= 0xFF000000u;
            int dx = x + ox, dy = y + oy;
            if (dx < 0 || dy < 0 || dx >= _width || dy >= _height) continue;
            setPixel32(dx, dy, mergeAlpha ? over(p, getPixel32(dx, dy)) : p);
        }
    }
}

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect, int destX, int destY,
                             int sourceChannel, int destChannel) {
    // Both channels are checked first, so an invalid one throws even where the copy would be
    // skipped.
    int from = channelShift(sourceChannel), to = channelShift(destChannel);
    if (to == 24 && !_transparent) return;   // an opaque bitmap has no alpha to receive
    PixelRect s = clip(sourceRect, source.width(), source.height());
    int ox = destX - int(std::floor(sourceRect.x)), oy = destY - int(std::floor(sourceRect.y));
    // All values are gathered before the first write, so a copy within one bitmap does not read
    // its own results.
    std::vector<uint32_t> values;
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            uint32_t p = source.getPixel32(x, y) | (source.transparent() ? 0 : 0xFF000000u);
            values.push_back((p >> from) & 255);
        }
    }
    size_t i = 0;
    for (int y = s.y0; y < s.y1; ++y) {
        // The index advances in the loop header, so a pixel that falls outside the target still
        // uses up its value.
        for (int x = s.x0; x < s.x1; ++x, ++i) {
            int dx = x + ox, dy = y + oy;
            if (dx < 0 || dy < 0 || dx >= _width || dy >= _height) continue;
            uint32_t& d = _pixels[size_t(dy) * _width + dx];
            // Replaces one byte and keeps the other three: for green the shift is 8 and the mask
            // 0xFFFF00FF.
            d = (d & ~(255u << to)) | (values[i] << to);
        }
    }
}

std::vector<uint32_t> BitmapData::getPixels(const Rectangle& rect) const {
    PixelRect r = clip(rect, _width, _height);
    std::vector<uint32_t> out;
    if (r.empty()) return out;
    out.reserve(size_t(r.x1 - r.x0) * (r.y1 - r.y0));
    for (int y = r.y0; y < r.y1; ++y) {
        const uint32_t* row = _pixels.data() + size_t(y) * _width;
        out.insert(out.end(), row + r.x0, row + r.x1);
    }
    return out;
}

void BitmapData::setPixels(const Rectangle& rect, const std::vector<uint32_t>& argb) {
    PixelRect r = clip(rect, _width, _height);
    if (r.empty()) return;
    // The values are laid out for the clipped area, as getPixels returns them: a 4 by 4 rectangle
    // with just its first column outside needs 3 * 4 = 12, not 16.
    if (argb.size() < size_t(r.x1 - r.x0) * (r.y1 - r.y0)) throw std::runtime_error("not enough pixels");
    size_t i = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) setPixel32(x, y, argb[i++]);
    }
}

namespace {

// Runs paint on a cairo context over the bitmap's pixels and stores the result back.
template <class Paint>
void drawOnto(BitmapData& target, const Matrix& m, Paint paint) {
    if (target.empty()) return;
    detail::CairoImage::SurfacePtr surface = detail::CairoImage::fromBitmap(target);
    cairo_t* cr = cairo_create(surface.get());
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_transform(cr, &cm);
    paint(cr);
    // The context is finished with before the surface's pixels are read back.
    cairo_destroy(cr);
    detail::CairoImage::toBitmap(surface.get(), target);
}

}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, bool smoothing) {
    if (source.empty()) return;
    detail::CairoImage::SurfacePtr src = detail::CairoImage::fromBitmap(source);
    drawOnto(*this, matrix, [&](cairo_t* cr) {
        cairo_set_source_surface(cr, src.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    });
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, bool) {
    drawOnto(*this, matrix, [&](cairo_t* cr) { source.renderContent(detail::Canvas{cr}); });
}

}
