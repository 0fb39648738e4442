#pragma once
#include <functional>

#include "Rgb.h"
#include "rt/draw/BitmapData.h"
#include "rt/draw/DisplayObject.h"

namespace wallpapers {

// One period of a wallpaper pattern: a square whose right neighbour is its own left edge and
// whose lower neighbour is its own top edge. Everything drawn on it wraps around.
class PeriodicCanvas {
public:
    explicit PeriodicCanvas(int period);

    int period() const { return _period; }

    // Shades every pixel by a function of its position; functions periodic in the period tile.
    void shade(const std::function<Rgb(int x, int y)>& pixel);

    // Multiplies every pixel by factor(x, y), e.g. to lay a fine grain over a flat drawing.
    void modulate(const std::function<double(int x, int y)>& factor);

    // Draws a vector drawing so that parts crossing an edge come in again on the opposite edge.
    void drawWrapped(const rt::draw::DisplayObject& drawing);

    // Draws a vector drawing once, for figures whose overlaps must keep one order: such a drawing
    // repeats its figures past the edges itself.
    void draw(const rt::draw::DisplayObject& drawing);

    const rt::draw::BitmapData& bitmap() const { return _bitmap; }

    // The tile as the table lays it: period + 1 pixels square, its last column and row being its
    // first again. The table overlaps neighbouring tiles by one pixel, so the pattern runs on
    // unbroken across every tile boundary.
    rt::draw::BitmapData tile() const;

    // A square view of `shown` pattern pixels (several periods when larger), scaled to `size`.
    rt::draw::BitmapData thumbnail(int size, int shown) const;

private:
    rt::draw::BitmapData repeated(int size) const;

    int _period;
    rt::draw::BitmapData _bitmap;
};

}
