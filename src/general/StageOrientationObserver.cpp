/*
 * Compares each accelerometer reading with the last reported orientation and sends an event on a
 * change. Both the polled path and the explicit updateOrientation end in report, which alone moves
 * the remembered orientation on.
 */
#include "general/StageOrientationObserver.h"

#include "rt/app/DeviceOrientation.h"
#include "rt/gpu/StageOrientationEvent.h"

using rt::app::DeviceOrientation;

StageOrientationObserver::StageOrientationObserver(rt::app::Application& astage,
                                                   std::shared_ptr<rt::app::AccelerometerSource> source)
    : _accelerometer(astage, std::move(source)), _lastOrientation(deviceOrientation()) {
    _accelerometer.setRequestedUpdateInterval(UPDATE_INTERVAL_MS);
    _updates = _accelerometer.onUpdate([this](const rt::app::AccelerometerReading& reading) { onUpdate(reading); });
}

const std::string& StageOrientationObserver::deviceOrientation() const {
    return DeviceOrientation::of(_accelerometer.read());
}

void StageOrientationObserver::updateOrientation() { report(deviceOrientation()); }

void StageOrientationObserver::onUpdate(const rt::app::AccelerometerReading& reading) {
    const std::string& now = DeviceOrientation::of(reading);
    // An unknown reading leaves the remembered orientation alone, so going from one orientation
    // through unknown and back sends nothing.
    if (now == DeviceOrientation::UNKNOWN || now == _lastOrientation) return;
    report(now);
}

void StageOrientationObserver::report(const std::string& after) {
    rt::gpu::StageOrientationEvent event(_lastOrientation, after);
    // Stored after the event has taken the old value and before dispatch, so listeners see the new
    // one.
    _lastOrientation = after;
    dispatchEvent(event);
}
