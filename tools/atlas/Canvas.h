#pragma once
#include "Ink.h"
#include "rt/draw/BitmapData.h"
#include "rt/draw/Graphics.h"
#include "rt/draw/Matrix.h"

namespace atlas {

// The picture of one region being painted: vector drawings and inks laid onto a transparent
// bitmap of the region's size, which clips whatever reaches past its edges.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return _bitmap.width(); }
    int height() const { return _bitmap.height(); }

    // A drawing made in its own units, taken to pixels by the transform.
    void paint(const rt::draw::Graphics& drawing, const rt::draw::Matrix& transform = {});
    // A drawing made in a square of `units` fitted into the square of side `size` at (x, y).
    void paintIn(const rt::draw::Graphics& drawing, double x, double y, double size, double units = 100);
    void paintBitmap(const rt::draw::BitmapData& picture, const rt::draw::Matrix& transform, bool smooth = true);
    // The ink's covered pixels with their top-left corner at (x, y).
    void stamp(const Ink& ink, int x, int y);

    const rt::draw::BitmapData& bitmap() const { return _bitmap; }

private:
    rt::draw::BitmapData _bitmap;
};

}
