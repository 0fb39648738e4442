#pragma once
#include <optional>

namespace rt::app {

// One accelerometer reading in units of standard gravity, in the device's own axes: x to the
// right of the screen, y to its top, z out of its face. A device held upright reads y ≈ +1.
struct AccelerometerReading {
    double x = 0;
    double y = 0;
    double z = 0;
};

// Where an accelerometer's readings come from: the device's sensor, or a test's own values.
class AccelerometerSource {
public:
    virtual ~AccelerometerSource() = default;
    // The latest reading; none while the sensor has nothing to report.
    virtual std::optional<AccelerometerReading> read() = 0;
};

}
