/*
 * Passes a step's time down the children in order, each getting what the one before it left
 * unused.
 */
#include "rt/tween/Sequence.h"

namespace rt::tween {

double Sequence::advanceTime(double seconds)
{
    if (finished()) return seconds;
    double left = seconds;
    while (_current < _children.size()) {
        const auto child = _children[_current];
        // A child already finished is passed over without taking any time, so the next one gets
        // all of it.
        if (!child->finished()) left = child->advanceTime(left);
        // Asked after each child because a callback run inside its step may have stopped the whole
        // sequence.
        if (stopped()) return 0;
        if (!child->finished()) return 0;
        ++_current;
    }
    return complete(left);
}

}
