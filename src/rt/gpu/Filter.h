#pragma once

namespace rt::gpu {

class DisplayObject;
namespace detail {
class Painter;
}

// Replaces how one display object is drawn (colour transforms and similar effects).
// The painter's state holds the object's transform and alpha when draw is called; a filter
// typically adjusts the painter's colour state and calls object.render(painter).
class Filter {
public:
    virtual ~Filter() = default;
    virtual void draw(DisplayObject& object, detail::Painter& painter) = 0;
    virtual void dispose() {}
};

}
