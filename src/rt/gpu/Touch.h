#pragma once
#include <memory>
#include "rt/app/Application.h"
#include "rt/gpu/Point.h"

namespace rt::gpu {

class DisplayObject;

using TouchPhase = rt::app::TouchPhase;

// One finger as the scene graph sees it: positions in stage coordinates, and the object
// where the touch began, which keeps every later phase of it.
class Touch {
public:
    Touch(int id, TouchPhase phase, double globalX, double globalY, std::shared_ptr<DisplayObject> target);

    int id() const { return _id; }
    TouchPhase phase() const { return _phase; }
    double globalX() const { return _globalX; }
    double globalY() const { return _globalY; }
    double previousGlobalX() const { return _previousX; }
    double previousGlobalY() const { return _previousY; }
    std::shared_ptr<DisplayObject> target() const { return _target.lock(); }

    // The position in `space`'s coordinates (null: the stage's).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // Whether the touch's target is `object` or lies inside it.
    bool isTouching(const DisplayObject* object) const;

    // Moves the touch to a new report; the old position becomes the previous one.
    void update(TouchPhase phase, double globalX, double globalY);

private:
    int _id;
    TouchPhase _phase;
    double _globalX, _globalY, _previousX, _previousY;
    std::weak_ptr<DisplayObject> _target;
};

}
