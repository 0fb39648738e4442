#pragma once
#include <memory>

namespace rt::tween {

// Anything a juggler moves through time: tweens, groups of them, and the scene graph's own
// time-driven objects (particle systems).
class Animatable {
public:
    virtual ~Animatable() = default;

    // Moves the animation on by `seconds` and returns the part of them it did not use because it
    // completed (so a sequence can hand the rest to its next step); 0 while it keeps running.
    virtual double advanceTime(double seconds) = 0;
    virtual bool isComplete() const = 0;

    // True when this animation writes to `target` (compared by ownership, like std::owner_less).
    virtual bool animates(const std::shared_ptr<const void>& target) const
    {
        (void)target;
        return false;
    }

    // Ends the animation where it stands: no value is written and no callback runs after this.
    void stop() { _stopped = true; }
    bool stopped() const { return _stopped; }
    bool finished() const { return _stopped || isComplete(); }

private:
    bool _stopped = false;
};

}
