/*
 * Turns elapsed time into values written through setters. Each step goes through advanceTime():
 * the delay is used up first, begin() runs once to fix the start values, then write() and
 * finishRepetition() alternate until the step's time is spent or the last repetition ends. The
 * callbacks run in between and may stop the tween, so the result of call() decides whether the
 * step goes on. Time not needed is returned to the caller.
 */
#include "rt/tween/Tween.h"

#include <algorithm>

namespace rt::tween {

Tween::Tween(double duration, Easing easing) : _duration(std::max(0.0, duration)), _easing(easing) {}

Tween& Tween::animate(Getter getter, Setter setter, double target)
{
    Channel channel{{std::move(getter), std::move(setter)}, 0, target};
    // Added to a running tween: it moves from where the value stands now.
    const auto alive = _target.lock();
    // Before the start the value stays 0, as begin() reads it later. With the target gone the
    // getter must not run, since it may hold a plain pointer to it.
    if (_started && (!_hasTarget || alive)) channel.start = channel.access.get();
    _channels.push_back(std::move(channel));
    return *this;
}

Tween& Tween::animate(Property property, double target)
{
    // Only create() sets _access, so a tween built by the constructor can use just the getter and
    // setter overload.
    if (!_access) throw std::runtime_error("tween has no target object");
    auto access = _access(property);
    return animate(std::move(access.get), std::move(access.set), target);
}

Tween& Tween::moveTo(double x, double y) { return animate(Property::X, x).animate(Property::Y, y); }
Tween& Tween::scaleTo(double scale) { return animate(Property::ScaleX, scale).animate(Property::ScaleY, scale); }
Tween& Tween::fadeTo(double alpha) { return animate(Property::Alpha, alpha); }

Tween& Tween::setDelay(double seconds)
{
    _delay = std::max(0.0, seconds);
    _delayLeft = _delay;
    return *this;
}

Tween& Tween::setRepeatCount(int count)
{
    _repeatCount = std::max(0, count);
    return *this;
}

Tween& Tween::setReverse(bool reverse)
{
    _reverse = reverse;
    return *this;
}

Tween& Tween::setEasing(Easing easing)
{
    _easing = easing;
    return *this;
}

Tween& Tween::onStart(Callback fn)
{
    _onStart = std::move(fn);
    return *this;
}

Tween& Tween::onUpdate(Callback fn)
{
    _onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(Callback fn)
{
    _onComplete = std::move(fn);
    return *this;
}

bool Tween::animates(const std::shared_ptr<const void>& target) const
{
    // Compares ownership, not addresses: two pointers match when they share a control block,
    // whatever base type they point to and even after the object is gone.
    return _hasTarget && !_target.owner_before(target) && !target.owner_before(_target);
}

double Tween::advanceTime(double seconds)
{
    if (finished()) return seconds;
    // Held for the whole step, so the target cannot go away between a check and a write.
    const auto target = _target.lock();
    if (_hasTarget && !target) {
        stop();
        // Nothing was used, so the whole step goes back to the caller for whatever comes next.
        return seconds;
    }
    double left = std::max(0.0, seconds);
    if (_delayLeft > 0) {
        if (left < _delayLeft) {
            _delayLeft -= left;
            return 0;
        }
        // Only the rest of the step moves the values: with 0.1 s of delay left, a step of 0.3 s
        // animates for 0.2 s.
        left -= _delayLeft;
        _delayLeft = 0;
    }
    if (!_started && !begin()) return 0;
    for (;;) {
        const double remaining = _duration - _time;
        if (left < remaining) {
            _time += left;
            left = 0;
        } else {
            // The time stops exactly at the end and the surplus is kept: at 0.9 of 1 s, a step of
            // 0.25 s leaves 0.15 s for the next repetition or the caller.
            _time = _duration;
            left -= remaining;
        }
        // A zero duration counts as already at its end, which also avoids dividing 0 by 0.
        write(_duration > 0 ? _time / _duration : 1);
        if (!call(_onUpdate)) return 0;
        if (_time < _duration) return 0;
        if (finishRepetition()) {
            // Set before the callback, so that onComplete already sees isComplete() as true.
            _complete = true;
            call(_onComplete);
            return left;
        }
        // A zero-length tween repeating for ever would never use up the time: one pass per step.
        if (left <= 0 || _duration <= 0) return 0;
    }
}

bool Tween::begin()
{
    _started = true;
    if (!call(_onStart)) return false;
    // Read after onStart, so values and channels the callback changes are taken into account.
    for (auto& channel : _channels) channel.start = channel.access.get();
    return true;
}

void Tween::write(double ratio)
{
    // The ratio is mirrored before easing, so a backwards pass retraces the forward curve.
    const double eased = ease(_easing, _backwards ? 1 - ratio : ratio);
    for (const auto& channel : _channels) {
        // The ends are written exactly, not as start + (end - start).
        const double value = eased == 1 ? channel.end
                           : eased == 0 ? channel.start
                                        : channel.start + (channel.end - channel.start) * eased;
        channel.access.set(value);
    }
}

bool Tween::finishRepetition()
{
    ++_played;
    if (_repeatCount != 0 && _played >= _repeatCount) return true;
    _time = 0;
    // With a repeat count of 2 and linear easing, the second pass runs from the end value back to
    // the start value.
    if (_reverse) _backwards = !_backwards;
    return false;
}

bool Tween::call(const Callback& fn)
{
    if (fn) fn();
    return !stopped();
}

}
