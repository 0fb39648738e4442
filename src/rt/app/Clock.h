#pragma once
#include <cstdint>

namespace rt::app {

// A millisecond clock. The application, timers and the tween juggler read time only through
// one of these, so tests can step time exactly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() const = 0;
};

// Monotonic time since the clock was made.
class SteadyClock : public Clock {
public:
    SteadyClock();
    int64_t nowMs() const override;

private:
    int64_t _origin;
};

// Time that moves only when told; for tests and the headless harness.
class ManualClock : public Clock {
public:
    int64_t nowMs() const override { return _now; }
    void advance(int64_t ms) { _now += ms; }
    void set(int64_t ms) { _now = ms; }

private:
    int64_t _now = 0;
};

}
