#include "game/QuorvaneGpuEvent.h"

QuorvaneGpuEvent::QuorvaneGpuEvent(std::any object, std::string type, bool bubbles)
    : rt::gpu::Event(std::move(type), bubbles), _object(std::move(object)) {}

// The scene-graph event's text begins with the native class's name, as the framework wrote it.
std::string QuorvaneGpuEvent::toString() const {
    return "[QuorvaneEvent type=\"" + type() + "\" bubbles=" + (bubbles() ? "true" : "false") + "]";
}
