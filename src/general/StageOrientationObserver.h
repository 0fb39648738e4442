#pragma once
#include <memory>
#include <string>

#include "rt/app/Accelerometer.h"
#include "rt/app/Application.h"
#include "rt/gpu/EventDispatcher.h"

// Watches the device orientation by polling the accelerometer every 1500 ms and sends
// "orientationChange" (rt::gpu::StageOrientationEvent) once for each turn it sees. Polling ends
// when the observer is released; on a device without an accelerometer it never starts.
class StageOrientationObserver : public rt::gpu::EventDispatcher {
public:
    static constexpr int UPDATE_INTERVAL_MS = 1500;

    // source: where readings come from; null takes the device's own accelerometer.
    explicit StageOrientationObserver(rt::app::Application& astage,
                                      std::shared_ptr<rt::app::AccelerometerSource> source = nullptr);

    // Sends a change at once, from the last orientation to the current one, even when equal.
    void updateOrientation();

    const std::string& lastOrientation() const { return _lastOrientation; }
    bool polling() const { return _accelerometer.polling(); }

private:
    const std::string& deviceOrientation() const;
    void onUpdate(const rt::app::AccelerometerReading& reading);
    void report(const std::string& after);

    rt::app::Accelerometer _accelerometer;
    std::string _lastOrientation;
    rt::app::Subscription _updates;
};
