/*
 * Holds one opaque square tile, which can be filled, adjusted or drawn on in place, and copies it
 * out repeated to a requested size. The output methods leave the tile unchanged.
 */
#include "PeriodicCanvas.h"

namespace wallpapers {

PeriodicCanvas::PeriodicCanvas(int period) : _period(period), _bitmap(period, period, false, 0xFF000000) {}

void PeriodicCanvas::shade(const std::function<Rgb(int x, int y)>& pixel) {
    uint32_t* p = _bitmap.pixels();
    for (int y = 0; y < _period; ++y)
        for (int x = 0; x < _period; ++x) p[y * _period + x] = pixel(x, y).argb();
}

// Works on the current pixels, so repeated calls add up.
void PeriodicCanvas::modulate(const std::function<double(int x, int y)>& factor) {
    uint32_t* p = _bitmap.pixels();
    for (int y = 0; y < _period; ++y)
        for (int x = 0; x < _period; ++x) {
            uint32_t& px = p[y * _period + x];
            px = Rgb::fromArgb(px).scaled(factor(x, y)).argb();
        }
}

// Draws nine copies, one period apart, so parts that overhang an edge or corner by up to one
// period reappear on the opposite side.
void PeriodicCanvas::drawWrapped(const rt::draw::DisplayObject& drawing) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            _bitmap.draw(drawing, rt::draw::Matrix::translation(dx * _period, dy * _period), true);
}

void PeriodicCanvas::draw(const rt::draw::DisplayObject& drawing) { _bitmap.draw(drawing, rt::draw::Matrix{}, true); }

rt::draw::BitmapData PeriodicCanvas::repeated(int size) const {
    rt::draw::BitmapData out(size, size, false, 0xFF000000);
    const uint32_t* src = _bitmap.pixels();
    uint32_t* dst = out.pixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) dst[y * size + x] = src[(y % _period) * _period + x % _period];
    return out;
}

// One pixel larger than the period, so the last row and column repeat the first.
rt::draw::BitmapData PeriodicCanvas::tile() const { return repeated(_period + 1); }

rt::draw::BitmapData PeriodicCanvas::thumbnail(int size, int shown) const {
    rt::draw::BitmapData out(size, size, false, 0xFF000000);
    // Shrinks or enlarges a repeated area `shown` pixels wide to fit: 256 shown at size 128 gives
    // 0.5.
    double k = double(size) / shown;
    out.draw(repeated(shown), rt::draw::Matrix::scaling(k, k), true);
    return out;
}

}
