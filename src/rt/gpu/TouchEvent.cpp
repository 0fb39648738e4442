/*
 * Filters the event's touches by asking each one whether it is touching the target, then comparing
 * its phase if one is given.
 */
#include "rt/gpu/TouchEvent.h"

namespace rt::gpu {

TouchEvent::TouchEvent(std::vector<std::shared_ptr<Touch>> touches) : Event(TOUCH, true), _touches(std::move(touches)) {}

std::shared_ptr<Touch> TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    for (const auto& touch : _touches)
        if (touch->isTouching(target) && (!phase || touch->phase() == *phase)) return touch;
    return nullptr;
}

// Keeps the order of the event's touches; empty when none match or the target is null.
std::vector<std::shared_ptr<Touch>> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<std::shared_ptr<Touch>> out;
    for (const auto& touch : _touches)
        if (touch->isTouching(target) && (!phase || touch->phase() == *phase)) out.push_back(touch);
    return out;
}

}
