/*
 * Polls a sensor source on the application's timer and passes each reading to the listeners. Both
 * a new interval and a first listener lead to restart(), which sets the timer only when there is a
 * source and a listener was once added.
 */
#include "rt/app/Accelerometer.h"

#include "rt/app/detail/ListenerList.h"
#include "rt/app/detail/SdlAccelerometer.h"

namespace rt::app {

Accelerometer::Accelerometer(Application& app, std::shared_ptr<AccelerometerSource> source)
    : _app(app), _source(source ? std::move(source) : detail::SdlAccelerometer::open()),
      _listeners(std::make_unique<detail::ListenerList<const AccelerometerReading&>>()) {}

// The timer's callback holds a raw this, so it must not outlive the object.
Accelerometer::~Accelerometer() { _timer.cancel(); }

bool Accelerometer::isSupported() { return detail::SdlAccelerometer::available(); }

void Accelerometer::setRequestedUpdateInterval(int ms) {
    _interval = ms > 0 ? ms : DEFAULT_INTERVAL_MS;
    restart();
}

Subscription Accelerometer::onUpdate(std::function<void(const AccelerometerReading&)> fn) {
    auto subscription = _listeners->add(std::move(fn));
    _wanted = true;
    // A running timer is left alone, so later listeners don't delay the next poll.
    if (!_timer.active()) restart();
    return subscription;
}

std::optional<AccelerometerReading> Accelerometer::read() const {
    return _source ? _source->read() : std::nullopt;
}

void Accelerometer::restart() {
    _timer.cancel();
    if (_source && _wanted) _timer = _app.setInterval(_interval, [this] { poll(); });
}

void Accelerometer::poll() {
    const auto reading = read();
    if (!reading) return;
    _listeners->dispatch([&](const auto& fn) {
        fn(*reading);
        return true;
    });
}

}
