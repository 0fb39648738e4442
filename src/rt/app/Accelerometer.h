#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "rt/app/AccelerometerSource.h"
#include "rt/app/Application.h"
#include "rt/app/detail/ListenerList.h"

namespace rt::app {

// The device's accelerometer, polled on the application's timer at the requested interval.
// A device without one (a desktop) has no source: it never polls and reports nothing.
class Accelerometer {
public:
    static constexpr int DEFAULT_INTERVAL_MS = 100;

    // source null: the device's own sensor, when it has one.
    explicit Accelerometer(Application& app, std::shared_ptr<AccelerometerSource> source = nullptr);
    ~Accelerometer();   // stops polling
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;

    // Whether this device has an accelerometer at all.
    static bool isSupported();
    bool supported() const { return static_cast<bool>(_source); }

    // Polling starts with the first listener or interval, whichever comes later, when supported.
    void setRequestedUpdateInterval(int ms);
    int requestedUpdateInterval() const { return _interval; }
    Subscription onUpdate(std::function<void(const AccelerometerReading&)> fn);
    bool polling() const { return _timer.active(); }

    // The reading now, outside the polling; none without a source or a reading.
    std::optional<AccelerometerReading> read() const;

private:
    void restart();
    void poll();

    Application& _app;
    std::shared_ptr<AccelerometerSource> _source;
    detail::ListenerList<const AccelerometerReading&> _listeners;
    int _interval = DEFAULT_INTERVAL_MS;
    bool _wanted = false;
    Subscription _timer;
};

}
