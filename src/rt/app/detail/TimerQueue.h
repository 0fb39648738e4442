#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "rt/app/Application.h"

namespace rt::app::detail {

// One-shot and repeating timers on one millisecond timeline. Timers fire in due order, ties in
// the order they were set; a timer set or cancelled from a callback takes effect safely.
class TimerQueue {
public:
    using Callback = std::function<void()>;
    using Runner = std::function<void(const Callback&)>;

    Subscription add(int64_t dueMs, int64_t periodMs, Callback fn);   // periodMs < 0: one-shot

    // Fires every timer due at nowMs once, through run (which applies the error policy). Timers
    // set meanwhile wait for the next call; an interval that fell behind skips its missed ticks.
    void fireDue(int64_t nowMs, const Runner& run);
    // When the earliest live timer is due; none when no timer is set.
    std::optional<int64_t> nextDue() const;

private:
    struct Timer {
        int64_t due;
        int64_t period;
        uint64_t order;
        Callback fn;
        bool live = true;
    };

    struct State {
        std::vector<std::shared_ptr<Timer>> timers;
        uint64_t nextOrder = 0;
        bool firing = false;

        void remove(Timer& timer);
        void compact();
    };

    static std::vector<std::shared_ptr<Timer>> dueTimers(const State& state, int64_t nowMs);
    static void reschedule(Timer& timer, int64_t nowMs);

    std::shared_ptr<State> _state = std::make_shared<State>();
};

}
