#pragma once
#include "rt/gpu/Event.h"

namespace rt::gpu {

// "enterFrame", sent once a frame to every object on the stage that listens for it.
class EnterFrameEvent : public Event {
public:
    explicit EnterFrameEvent(double passedTime) : Event(ENTER_FRAME), _passedTime(passedTime) {}
    double passedTime() const { return _passedTime; }   // seconds since the last frame

private:
    double _passedTime;
};

}
