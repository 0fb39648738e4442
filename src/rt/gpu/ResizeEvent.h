#pragma once
#include "rt/gpu/Event.h"

namespace rt::gpu {

// "resize" on the stage: the window, and with it the viewport, took a new size.
class ResizeEvent : public Event {
public:
    ResizeEvent(int width, int height) : Event(RESIZE), _width(width), _height(height) {}
    int width() const { return _width; }
    int height() const { return _height; }

private:
    int _width;
    int _height;
};

}
