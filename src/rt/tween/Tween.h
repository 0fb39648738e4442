#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "rt/tween/Animatable.h"
#include "rt/tween/Easing.h"
#include "rt/tween/Property.h"

namespace rt::tween {

// Moves values from where they stand when it starts to targets over a duration, through setter
// functions (so a class's own setter logic runs on every step). It holds its target weakly: once
// the target is released the tween ends at once without writing or calling back.
class Tween : public Animatable {
public:
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;
    using Callback = std::function<void()>;

    // A tween with no target object, for values that live as long as the program.
    explicit Tween(double duration, Easing easing = Easing::Linear);

    // A tween on `target`, whose Property members animate() can reach by name.
    template <class T>
    static std::shared_ptr<Tween> create(const std::shared_ptr<T>& target, double duration,
                                         Easing easing = Easing::Linear)
    {
        auto tween = std::make_shared<Tween>(duration, easing);
        tween->_target = target;
        tween->_hasTarget = true;
        // The raw pointer is only used while advanceTime() holds a lock on the target.
        tween->_access = [object = target.get()](Property property) { return accessOf(object, property); };
        return tween;
    }

    // A value reached through the given functions; on a tween with a target they run only while
    // the target lives, so they may hold a plain pointer to it.
    Tween& animate(Getter getter, Setter setter, double target);
    Tween& animate(Property property, double target);   // throws when the target lacks it
    Tween& moveTo(double x, double y);
    Tween& scaleTo(double scale);                        // both axes
    Tween& fadeTo(double alpha);

    Tween& setDelay(double seconds);       // before the first repetition only
    Tween& setRepeatCount(int count);      // 1 plays once (the default), 0 repeats for ever
    Tween& setReverse(bool reverse);       // every second repetition runs backwards
    Tween& setEasing(Easing easing);
    Tween& onStart(Callback fn);           // once the delay is over, before start values are read
    Tween& onUpdate(Callback fn);          // after each step's values are written
    Tween& onComplete(Callback fn);        // after the last repetition's final values

    double duration() const { return _duration; }
    double delay() const { return _delay; }
    int repeatCount() const { return _repeatCount; }
    bool reverse() const { return _reverse; }
    Easing easing() const { return _easing; }
    double currentTime() const { return _time; }   // seconds into the current repetition

    double advanceTime(double seconds) override;
    bool isComplete() const override { return _complete; }
    bool animates(const std::shared_ptr<const void>& target) const override;

private:
    struct Access {
        Getter get;
        Setter set;
    };
    struct Channel {
        Access access;
        double start = 0;
        double end = 0;
    };

    template <class T>
    static Access accessOf(T* object, Property property)
    {
        switch (property) {
        case Property::X:
            if constexpr (requires { object->x(); object->setX(0.0); })
                return {[object] { return object->x(); }, [object](double v) { object->setX(v); }};
            break;
        case Property::Y:
            if constexpr (requires { object->y(); object->setY(0.0); })
                return {[object] { return object->y(); }, [object](double v) { object->setY(v); }};
            break;
        case Property::ScaleX:
            if constexpr (requires { object->scaleX(); object->setScaleX(0.0); })
                return {[object] { return object->scaleX(); }, [object](double v) { object->setScaleX(v); }};
            break;
        case Property::ScaleY:
            if constexpr (requires { object->scaleY(); object->setScaleY(0.0); })
                return {[object] { return object->scaleY(); }, [object](double v) { object->setScaleY(v); }};
            break;
        case Property::Alpha:
            if constexpr (requires { object->alpha(); object->setAlpha(0.0); })
                return {[object] { return object->alpha(); }, [object](double v) { object->setAlpha(v); }};
            break;
        case Property::Rotation:
            if constexpr (requires { object->rotation(); object->setRotation(0.0); })
                return {[object] { return object->rotation(); }, [object](double v) { object->setRotation(v); }};
            break;
        }
        throw std::runtime_error("tween target has no such property");
    }

    bool begin();                 // runs onStart and reads the start values; false when stopped meanwhile
    void write(double ratio);
    bool finishRepetition();      // true when that was the last one
    bool call(const Callback& fn);   // false when the callback stopped the tween

    std::weak_ptr<const void> _target;
    bool _hasTarget = false;
    std::function<Access(Property)> _access;
    std::vector<Channel> _channels;

    double _duration;
    double _delay = 0;
    double _delayLeft = 0;
    double _time = 0;
    int _repeatCount = 1;
    int _played = 0;
    bool _reverse = false;
    bool _backwards = false;
    bool _started = false;
    bool _complete = false;
    Easing _easing;
    Callback _onStart, _onUpdate, _onComplete;
};

}
