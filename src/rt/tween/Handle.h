#pragma once
#include <memory>

namespace rt::tween {

class Animatable;

// Ownership of a running animation by whoever started it: cancel() or destroying the handle stops
// the animation, so nothing it calls back into outlives its owner. Movable, not copyable.
class Handle {
public:
    Handle() = default;
    explicit Handle(std::weak_ptr<Animatable> animation) : _animation(std::move(animation)) {}
    Handle(Handle&& other) noexcept = default;
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { cancel(); }

    void cancel();
    bool active() const;     // the animation exists and has neither completed nor been stopped

private:
    std::weak_ptr<Animatable> _animation;
};

}
