#include "rt/app/detail/SdlAccelerometer.h"

#include <SDL.h>

namespace rt::app::detail {

namespace {

// The index of the first accelerometer, with the sensor subsystem up; -1 (and the subsystem
// down again) when there is none.
int findAccelerometer() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return -1;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) return i;
    }
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    return -1;
}

}

std::shared_ptr<SdlAccelerometer> SdlAccelerometer::open() {
    const int index = findAccelerometer();
    if (index < 0) return nullptr;
    SDL_Sensor* sensor = SDL_SensorOpen(index);
    if (!sensor) {
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
        return nullptr;
    }
    return std::shared_ptr<SdlAccelerometer>(new SdlAccelerometer(sensor));
}

bool SdlAccelerometer::available() {
    if (findAccelerometer() < 0) return false;
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    return true;
}

SdlAccelerometer::~SdlAccelerometer() {
    SDL_SensorClose(_sensor);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

// SDL reports m/s² in the device's axes, with y toward the top of the screen, as we do.
std::optional<AccelerometerReading> SdlAccelerometer::read() {
    SDL_SensorUpdate();
    float data[3] = {0, 0, 0};
    if (SDL_SensorGetData(_sensor, data, 3) != 0) return std::nullopt;
    if (data[0] == 0 && data[1] == 0 && data[2] == 0) return std::nullopt;   // nothing measured yet
    return AccelerometerReading{data[0] / SDL_STANDARD_GRAVITY, data[1] / SDL_STANDARD_GRAVITY,
                                data[2] / SDL_STANDARD_GRAVITY};
}

}
