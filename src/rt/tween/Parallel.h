#pragma once
#include "rt/tween/Group.h"

namespace rt::tween {

// Plays its animations side by side and completes when the last of them has.
class Parallel : public Group {
public:
    double advanceTime(double seconds) override;
};

}
