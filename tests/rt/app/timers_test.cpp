/*
 * Checks timeouts and intervals on the headless clock, which moves by the length given to
 * app.step, so due times are exact. A step fires the timers that have come due, in order of due
 * time, and timers set by a callback wait for a later step. A timer lives only as long as its
 * Subscription: cancelling, overwriting or destroying that stops it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessApp.h"

using rt::app::Subscription;

class Timers : public testing::Test, public HeadlessApp {
protected:
    std::vector<std::string> fired;
    // The returned callback holds its own copy of name, since the parameter is gone when the timer
    // fires.
    std::function<void()> record(std::string name) {
        return [this, name] { fired.push_back(name); };
    }
};

TEST_F(Timers, FireInDueOrderWithTiesInTheOrderSet) {
    auto late = app.setTimeout(30, record("late"));
    auto early = app.setTimeout(10, record("early"));
    auto tieA = app.setTimeout(20, record("tieA"));
    auto tieB = app.setTimeout(20, record("tieB"));
    auto tick = app.setInterval(15, record("tick"));

    app.step(9);
    EXPECT_TRUE(fired.empty());
    app.step(31);   // now 40: everything due, each timer once
    // The interval was due at 15 and again at 30, but fires once in this step. Its place comes
    // from the first due time, between early at 10 and the ties at 20.
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "tick", "tieA", "tieB", "late"}));
}

TEST_F(Timers, IntervalRepeatsOnItsPeriodAndSkipsMissedTicks) {
    auto tick = app.setInterval(10, record("tick"));
    for (int i = 0; i < 5; ++i) app.step(5);   // 25 ms: ticks at 10 and 20
    EXPECT_EQ(fired.size(), 2u);
    app.step(100);                              // a stall fires once, not ten times
    EXPECT_EQ(fired.size(), 3u);
    // The stall took the clock from 25 to 125, past the ticks of 30 to 120. At 135 the interval
    // fires once more and does not catch up on those it missed.
    app.step(10);
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(Timers, CancelFromInsideCallbacks) {
    Subscription victim;
    Subscription self;
    int ticks = 0;
    // Timers due at the same time fire in the order set, so this one runs first and its cancel has
    // to reach a timer that is already due in the same step.
    auto killer = app.setTimeout(5, [&] { victim.cancel(); });
    victim = app.setTimeout(5, record("victim"));   // due in the same step, after the killer
    self = app.setInterval(1, [&] {
        if (++ticks == 3) self.cancel();
    });
    for (int i = 0; i < 10; ++i) app.step(1);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(ticks, 3);
}

TEST_F(Timers, DroppedSubscriptionNeverFires) {
    app.setTimeout(1, record("dropped"));   // the temporary cancels at once
    {
        auto scoped = app.setTimeout(1, record("scoped"));
    }
    Subscription moved = app.setTimeout(1, record("replaced"));
    // Assigning over a live subscription cancels the timer it held, so "replaced" never fires.
    moved = app.setTimeout(1, record("kept"));
    app.step(5);
    EXPECT_EQ(fired, std::vector<std::string>{"kept"});
}

TEST_F(Timers, TimerSetFromACallbackWaitsForTheNextFrame) {
    // Lives outside the callback, because a subscription local to it would cancel the new timer on
    // return.
    Subscription inner;
    auto outer = app.setTimeout(0, [&] { inner = app.setTimeout(0, record("inner")); });
    app.step(0);
    EXPECT_TRUE(fired.empty());
    app.step(0);
    EXPECT_EQ(fired, std::vector<std::string>{"inner"});
}

TEST_F(Timers, AThrowingTimerGoesToTheErrorHandlerAndOthersStillFire) {
    std::vector<std::string> errors;
    app.setUncaughtErrorHandler([&](const std::exception& e) { errors.push_back(e.what()); });
    auto bad = app.setTimeout(1, [] { throw std::runtime_error("boom"); });
    auto good = app.setTimeout(1, record("good"));
    app.step(1);
    EXPECT_EQ(errors, std::vector<std::string>{"boom"});
    EXPECT_EQ(fired, std::vector<std::string>{"good"});
}

TEST(TimerLifetime, CancellingAfterTheApplicationIsGoneIsSafe) {
    Subscription survivor;
    {
        HeadlessApp h;
        survivor = h.app.setInterval(1, [] {});
    }
    // The application was destroyed with h, so cancelling must work without it and still leave the
    // subscription inactive.
    survivor.cancel();
    EXPECT_FALSE(survivor.active());
}
