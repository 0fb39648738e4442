#pragma once
#include "rt/gpu/DisplayObjectContainer.h"

namespace rt::gpu {

// The general-purpose container that the system's own display classes derive from.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;
};

}
