#pragma once
#include <map>
#include <memory>
#include "rt/gpu/Point.h"
#include "rt/gpu/Touch.h"

namespace rt::gpu {
class Stage;
}

namespace rt::gpu::detail {

// Turns the device's touch reports (in stage coordinates) into touch events: a touch that
// begins goes to the topmost object under it, and every later phase goes to that same object.
class TouchProcessor {
public:
    explicit TouchProcessor(std::weak_ptr<Stage> stage) : _stage(std::move(stage)) {}

    void process(int id, TouchPhase phase, const Point& stagePoint);
    int activeTouches() const { return static_cast<int>(_touches.size()); }

private:
    std::weak_ptr<Stage> _stage;
    std::map<int, std::shared_ptr<Touch>> _touches;
};

}
