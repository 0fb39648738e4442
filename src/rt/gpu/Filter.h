#pragma once
#include <vector>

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
    Filter() = default;
    virtual ~Filter() = default;
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    virtual void draw(DisplayObject& object, detail::Painter& painter) = 0;
    virtual void dispose() {}

protected:
    // The filter's effect changed: every object drawn through it asks for a redraw.
    void changed();

private:
    friend class DisplayObject;
    void showOn(DisplayObject* object);
    void forget(DisplayObject* object);

    // The objects whose filter this is; each takes itself off when it lets the filter go.
    std::vector<DisplayObject*> _shownOn;
};

}
