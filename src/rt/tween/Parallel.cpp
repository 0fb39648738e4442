/*
 * Gives unfinished children the same full time; the smallest leftover, from the child that ended
 * last, becomes the group's.
 */
#include "rt/tween/Parallel.h"

#include <algorithm>

namespace rt::tween {

double Parallel::advanceTime(double seconds)
{
    if (finished()) return seconds;
    bool running = false;
    double left = seconds;
    for (std::size_t i = 0; i < _children.size(); ++i) {
        const auto child = _children[i];
        if (child->finished()) continue;
        const double childLeft = child->advanceTime(seconds);
        // A child's callback may have stopped the group, which then must not complete.
        if (stopped()) return 0;
        if (child->finished()) left = std::min(left, childLeft);
        else running = true;
    }
    return running ? 0 : complete(left);
}

}
