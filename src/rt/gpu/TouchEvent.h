#pragma once
#include <memory>
#include <optional>
#include <vector>
#include "rt/gpu/Event.h"
#include "rt/gpu/Touch.h"

namespace rt::gpu {

// "touch": the touches that changed, sent to their target and bubbling up from it.
class TouchEvent : public Event {
public:
    explicit TouchEvent(std::vector<std::shared_ptr<Touch>> touches);

    const std::vector<std::shared_ptr<Touch>>& touches() const { return _touches; }
    // The first touch on `target` or inside it, in the given phase when one is named.
    std::shared_ptr<Touch> getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;
    std::vector<std::shared_ptr<Touch>> getTouches(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;
    bool interactsWith(const DisplayObject* target) const { return static_cast<bool>(getTouch(target)); }

private:
    std::vector<std::shared_ptr<Touch>> _touches;
};

}
