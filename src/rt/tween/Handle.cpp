/*
 * Refers to the animation weakly, so a handle can stop it but never keeps it alive.
 */
#include "rt/tween/Handle.h"

#include "rt/tween/Animatable.h"

namespace rt::tween {

Handle& Handle::operator=(Handle&& other) noexcept
{
    if (this != &other) {
        // Without this the animation held before would run on unowned.
        cancel();
        _animation = std::move(other._animation);
        other._animation.reset();
    }
    return *this;
}

void Handle::cancel()
{
    if (auto animation = _animation.lock()) animation->stop();
    _animation.reset();
}

bool Handle::active() const
{
    const auto animation = _animation.lock();
    return animation && !animation->finished();
}

}
