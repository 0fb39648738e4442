/*
 * Sizes a transparent bitmap to a display object and draws the object into it, either from its
 * origin or over its full bounds widened by the filters' margins.
 */
#include "rt/draw/Rasterizer.h"
#include <cmath>
#include "rt/draw/DisplayObject.h"
#include "rt/draw/detail/GlowPass.h"

namespace rt::draw {

BitmapData Rasterizer::rasterize(const DisplayObject& object) {
    int w = int(std::floor(object.width())), h = int(std::floor(object.height()));
    if (w < 1 || h < 1) return {};
    BitmapData bitmap(w, h, true, 0);
    bitmap.draw(object);
    return bitmap;
}

Rasterizer::Result Rasterizer::rasterizeBounds(const DisplayObject& object) {
    Rectangle b = object.getBounds();
    if (b.isEmpty()) return {};
    double gx = 0, gy = 0;
    for (const GlowFilter& f : object.filters()) {
        gx += detail::GlowPass::extentX(f);
        gy += detail::GlowPass::extentY(f);
    }
    // Rounds outward to keep partly covered edge pixels: x from -2.5 to 7.2 gives x0 = -3, x1 = 8
    // and 11 columns.
    int x0 = int(std::floor(b.x - gx)), y0 = int(std::floor(b.y - gy));
    int x1 = int(std::ceil(b.right() + gx)), y1 = int(std::ceil(b.bottom() + gy));
    if (x1 <= x0 || y1 <= y0) return {};
    Result r{BitmapData(x1 - x0, y1 - y0, true, 0), x0, y0};
    r.bitmap.draw(object, Matrix::translation(-x0, -y0));
    return r;
}

}
