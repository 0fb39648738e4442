/*
 * Readings are the steady clock's time minus its value at construction, so each SteadyClock starts
 * near zero.
 */
#include "rt/app/Clock.h"

#include <chrono>

namespace rt::app {

namespace {

int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}

SteadyClock::SteadyClock() : _origin(steadyMs()) {}

int64_t SteadyClock::nowMs() const {
    return steadyMs() - _origin;
}

}
