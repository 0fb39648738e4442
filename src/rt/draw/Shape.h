/*
 * Hands both measuring and painting to one Graphics and caches nothing, so an edit made through
 * graphics() counts in the next call of either.
 */
#pragma once
#include "rt/draw/DisplayObject.h"
#include "rt/draw/Graphics.h"

namespace rt::draw {

// A display object that is one vector drawing.
class Shape : public DisplayObject {
public:
    Shape() = default;
    Graphics& graphics() { return _graphics; }
    const Graphics& graphics() const { return _graphics; }
    Rectangle getBounds() const override { return _graphics.bounds(); }

protected:
    void paint(const detail::Canvas& canvas) const override { _graphics.render(canvas); }

private:
    Graphics _graphics;
};

}
