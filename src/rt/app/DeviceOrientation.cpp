/*
 * Gravity's larger share in the screen's plane, x or y, picks the orientation's axis, and its sign
 * picks the side.
 */
#include "rt/app/DeviceOrientation.h"

#include <cmath>

namespace rt::app {

const std::string& DeviceOrientation::of(const std::optional<AccelerometerReading>& reading) {
    if (!reading) return UNKNOWN;
    const double x = reading->x, y = reading->y, z = reading->z;
    const double total = std::sqrt(x * x + y * y + z * z);
    // An exact tie between x and y favours neither axis.
    if (total == 0 || std::hypot(x, y) < MIN_UPRIGHT * total || std::abs(x) == std::abs(y)) return UNKNOWN;
    if (std::abs(y) > std::abs(x)) return y > 0 ? DEFAULT : UPSIDE_DOWN;
    return x > 0 ? ROTATED_LEFT : ROTATED_RIGHT;
}

}
