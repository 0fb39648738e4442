/*
 * Keeps two separate maps: acquire() and release() manage the ids of fingers, while note() records
 * the last point of each held id until its Ended phase. endFrame() reads only the second.
 */
#include "rt/app/detail/TouchTracker.h"

#include <algorithm>

namespace rt::app::detail {

int TouchTracker::acquire(int64_t device, int64_t finger) {
    if (int id = find(device, finger); id >= 0) return id;
    // With ids 1 and 3 taken, the search stops at 2.
    int id = 1;
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& f) { return f.second == id; })) ++id;
    _fingers[{device, finger}] = id;
    return id;
}

int TouchTracker::find(int64_t device, int64_t finger) const {
    auto it = _fingers.find({device, finger});
    return it == _fingers.end() ? -1 : it->second;
}

void TouchTracker::release(int64_t device, int64_t finger) {
    _fingers.erase({device, finger});
}

void TouchTracker::note(const TouchPoint& point) {
    switch (point.phase) {
    case TouchPhase::Began:
    case TouchPhase::Stationary:
        _held[point.id] = {point, true};
        break;
    case TouchPhase::Moved:
        _held[point.id] = {point, true};
        _moved = true;
        break;
    case TouchPhase::Ended:
        _held.erase(point.id);
        break;
    }
}

bool TouchTracker::isDown(int id) const {
    return _held.contains(id);
}

std::vector<TouchPoint> TouchTracker::endFrame() {
    std::vector<TouchPoint> still;
    for (auto& [id, held] : _held) {
        // If fingers 1 and 2 are held and only 1 moved, 2 is reported; if neither moved, nothing
        // is.
        if (_moved && !held.touched) {
            still.push_back(held.last);
            still.back().phase = TouchPhase::Stationary;
        }
        // Cleared in still frames too, so an old touch never counts for the next frame.
        held.touched = false;
    }
    _moved = false;
    return still;
}

}
