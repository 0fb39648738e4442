#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "rt/app/Application.h"

namespace rt::app::detail {

// Keeps the fingers that are down: gives SDL's (device, finger) pairs small ids from 1 up (0 is
// the mouse) and reports, at the end of a frame in which some finger moved, the held fingers
// that did not, as the device does with its stationary phase.
class TouchTracker {
public:
    int acquire(int64_t device, int64_t finger);     // the lowest free id >= 1
    int find(int64_t device, int64_t finger) const;  // -1 when that finger is not down
    void release(int64_t device, int64_t finger);

    void note(const TouchPoint& point);              // every touch dispatched this frame
    bool isDown(int id) const;
    bool anyDown() const { return !_held.empty(); }
    std::vector<TouchPoint> endFrame();              // the stationary points; starts a new frame

private:
    struct Held {
        TouchPoint last;
        bool touched = false;
    };

    std::map<int, Held> _held;
    std::map<std::pair<int64_t, int64_t>, int> _fingers;
    bool _moved = false;
};

}
