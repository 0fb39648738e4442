#pragma once
#include <optional>
#include <string>

#include "rt/app/AccelerometerSource.h"

namespace rt::app {

// The device orientations the runtime names, and the one an accelerometer reading shows.
class DeviceOrientation {
public:
    DeviceOrientation() = delete;

    static inline const std::string DEFAULT = "default";
    static inline const std::string UPSIDE_DOWN = "upsideDown";
    static inline const std::string ROTATED_LEFT = "rotatedLeft";     // the device's top to the left
    static inline const std::string ROTATED_RIGHT = "rotatedRight";
    static inline const std::string UNKNOWN = "unknown";              // lying flat, or nothing measured

    // Gravity's share in the screen's plane that tells an orientation; a device tilted flatter
    // than about 30 degrees from lying down gives UNKNOWN.
    static constexpr double MIN_UPRIGHT = 0.5;

    static const std::string& of(const std::optional<AccelerometerReading>& reading);
};

}
