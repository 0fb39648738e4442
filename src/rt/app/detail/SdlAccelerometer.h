#pragma once
#include <memory>

#include "rt/app/AccelerometerSource.h"

struct _SDL_Sensor;

namespace rt::app::detail {

// The first accelerometer among SDL's sensors. The sensor subsystem is held only while one is
// open: a device without an accelerometer gives no source and keeps nothing running.
class SdlAccelerometer : public AccelerometerSource {
public:
    static std::shared_ptr<SdlAccelerometer> open();   // null without an accelerometer
    static bool available();
    ~SdlAccelerometer() override;
    SdlAccelerometer(const SdlAccelerometer&) = delete;
    SdlAccelerometer& operator=(const SdlAccelerometer&) = delete;

    std::optional<AccelerometerReading> read() override;

private:
    explicit SdlAccelerometer(_SDL_Sensor* sensor) : _sensor(sensor) {}
    _SDL_Sensor* _sensor;
};

}
