/*
 * Wraps one bitmap that starts fully transparent and takes each drawing on top of the earlier
 * ones, so the order of calls decides what covers what.
 */
#include "Canvas.h"

#include "rt/draw/Shape.h"

namespace atlas {

Canvas::Canvas(int width, int height) : _bitmap(width, height, true, 0) {}

void Canvas::paint(const rt::draw::Graphics& drawing, const rt::draw::Matrix& transform) {
    rt::draw::Shape shape;
    shape.graphics() = drawing;
    _bitmap.draw(shape, transform, true);
}

void Canvas::paintIn(const rt::draw::Graphics& drawing, double x, double y, double size, double units) {
    // With size 50 and units 100 the scale is 0.5, so the drawing's point (100, 100) lands at (x +
    // 50, y + 50).
    double s = size / units;
    paint(drawing, rt::draw::Matrix{s, 0, 0, s, x, y});
}

void Canvas::paintBitmap(const rt::draw::BitmapData& picture, const rt::draw::Matrix& transform, bool smooth) {
    _bitmap.draw(picture, transform, smooth);
}

void Canvas::stamp(const Ink& ink, int x, int y) {
    if (ink.empty()) return;
    _bitmap.copyPixels(ink.bitmap(), ink.bitmap().rect(), x, y, true);
}

}
