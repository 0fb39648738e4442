#pragma once
#include "rt/tween/Group.h"

namespace rt::tween {

// Plays its animations one after another; time left over when one completes goes to the next,
// so a chain of steps keeps its total length whatever the frame rate. A stopped step is skipped.
class Sequence : public Group {
public:
    double advanceTime(double seconds) override;

private:
    std::size_t _current = 0;
};

}
