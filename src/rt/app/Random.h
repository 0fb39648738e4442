#pragma once
#include <functional>

namespace rt::app {

// Uniform random numbers in [0, 1) from an engine seeded by the system, never by the program.
// Tests may put their own source in its place.
class Random {
public:
    static double next();
    // A source that gives values in [0, 1); nullptr puts the system engine back. A value outside
    // [0, 1) from a replaced source throws, since callers index with it.
    static void setSource(std::function<double()> source);
};

}
