/*
 * Implements an event that carries a sender of any type and works out its phase on request from
 * the target and current target.
 */
#include "game/QuorvaneEvent.h"

QuorvaneEvent::QuorvaneEvent(std::any object, std::string type, bool bubbles, bool cancelable)
    : rt::gpu::Event(std::move(type), bubbles), _object(std::move(object)), _cancelable(cancelable) {}

int QuorvaneEvent::eventPhase() const {
    // A missing target or current target counts as at the target.
    const bool onAncestor = target() && currentTarget() && target() != currentTarget();
    return onAncestor ? BUBBLING_PHASE : AT_TARGET;
}

std::string QuorvaneEvent::toString() const {
    auto flag = [](bool on) { return on ? "true" : "false"; };
    return "[QuorvaneEvent type=\"" + type() + "\" bubbles=" + flag(bubbles()) + " cancelable=" + flag(_cancelable) +
           " eventPhase=" + std::to_string(eventPhase()) + "]";
}
