#pragma once

namespace rt::gpu {

// A position in some display object's coordinate space.
struct Point {
    double x = 0;
    double y = 0;
};

}
