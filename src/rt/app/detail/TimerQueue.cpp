/*
 * Keeps timers in a shared state that add() appends to, while fireDue() works through a sorted
 * snapshot of the due ones. Subscriptions hold weak references, so cancelling after the queue has
 * gone does nothing.
 */
#include "rt/app/detail/TimerQueue.h"

#include <algorithm>

namespace rt::app::detail {

Subscription TimerQueue::add(int64_t dueMs, int64_t periodMs, Callback fn) {
    auto timer = std::make_shared<Timer>(Timer{dueMs, periodMs, _state->nextOrder++, std::move(fn)});
    _state->timers.push_back(timer);
    return Subscription([state = std::weak_ptr<State>(_state), weak = std::weak_ptr<Timer>(timer)] {
        auto s = state.lock();
        auto t = weak.lock();
        if (s && t) s->remove(*t);
    });
}

void TimerQueue::fireDue(int64_t nowMs, const Runner& run) {
    // This reference keeps the state alive should a callback destroy the queue.
    auto state = _state;
    state->firing = true;
    for (const auto& timer : dueTimers(*state, nowMs)) {
        if (!timer->live) continue;   // cancelled by an earlier callback of this round
        // The timer is moved on or retired before its callback runs, so nextDue() called from
        // inside it already gives the coming time.
        if (timer->period >= 0) {
            reschedule(*timer, nowMs);
        } else {
            timer->live = false;
        }
        run(timer->fn);
    }
    state->firing = false;
    state->compact();
}

std::vector<std::shared_ptr<TimerQueue::Timer>> TimerQueue::dueTimers(const State& state, int64_t nowMs) {
    std::vector<std::shared_ptr<Timer>> due;
    std::copy_if(state.timers.begin(), state.timers.end(), std::back_inserter(due),
                 [nowMs](const auto& t) { return t->live && t->due <= nowMs; });
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    return due;
}

std::optional<int64_t> TimerQueue::nextDue() const {
    std::optional<int64_t> next;
    for (const auto& timer : _state->timers)
        if (timer->live && (!next || timer->due < *next)) next = timer->due;
    return next;
}

void TimerQueue::reschedule(Timer& timer, int64_t nowMs) {
    timer.due += timer.period;
    // With due 1000 and period 100, firing at 1050 gives 1100 and keeps the beat; firing at 1350
    // finds 1100 already past and starts afresh at 1450.
    if (timer.due <= nowMs) timer.due = nowMs + timer.period;
}

void TimerQueue::State::remove(Timer& timer) {
    timer.live = false;
    if (!firing) compact();
}

void TimerQueue::State::compact() {
    std::erase_if(timers, [](const auto& t) { return !t->live; });
}

}
