/*
 * Carries the orientation names from before and after a turn to the listeners of the event.
 */
#pragma once
#include <string>

#include "rt/gpu/Event.h"

namespace rt::gpu {

// "orientationChange": the device turned; neither bubbling nor cancelable.
class StageOrientationEvent : public Event {
public:
    static inline const std::string ORIENTATION_CHANGE = "orientationChange";

    StageOrientationEvent(std::string before, std::string after)
        : Event(ORIENTATION_CHANGE), _before(std::move(before)), _after(std::move(after)) {}
    // The reference points into the event, so a listener that needs the name later must copy it.
    const std::string& beforeOrientation() const { return _before; }
    const std::string& afterOrientation() const { return _after; }

private:
    std::string _before;
    std::string _after;
};

}
