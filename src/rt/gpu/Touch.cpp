/*
 * Keeps a finger's current and last position on the stage, converts either to an object's space on
 * request, and answers whether the touch began on or inside an object. The target is held weakly,
 * so a touch does not keep it alive.
 */
#include "rt/gpu/Touch.h"
#include "rt/gpu/DisplayObjectContainer.h"

namespace rt::gpu {

Touch::Touch(int id, TouchPhase phase, double globalX, double globalY, std::shared_ptr<DisplayObject> target)
    : _id(id), _phase(phase), _globalX(globalX), _globalY(globalY), _previousX(globalX), _previousY(globalY), _target(target) {}

Point Touch::getLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({_globalX, _globalY}) : Point{_globalX, _globalY};
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({_previousX, _previousY}) : Point{_previousX, _previousY};
}

bool Touch::isTouching(const DisplayObject* object) const {
    auto target = _target.lock();
    // False once the target is gone, as well as for a null object.
    if (!target || !object) return false;
    if (target.get() == object) return true;
    auto container = dynamic_cast<const DisplayObjectContainer*>(object);
    return container && container->contains(target.get());
}

void Touch::update(TouchPhase phase, double globalX, double globalY) {
    _previousX = _globalX;
    _previousY = _globalY;
    _phase = phase;
    _globalX = globalX;
    _globalY = globalY;
}

}
