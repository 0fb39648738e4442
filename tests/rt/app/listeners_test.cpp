/*
 * Checks how the application calls its listeners within a step: the order of the phases, listeners
 * added or cancelled during dispatch, listeners that throw, and key events that are stopped or
 * prevented. Listeners record their calls in a shared list or a local counter, and injected input
 * is handled by the step that follows. Each Subscription is kept in a variable, because its
 * listener goes when it does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessApp.h"

using rt::app::KeyEvent;
using rt::app::Subscription;

class Listeners : public testing::Test, public HeadlessApp {
protected:
    std::vector<std::string> calls;
};

// The listeners are registered as timer, touch, frame, render but run as touch, timer, frame,
// render, so the phase decides and not the order of registration.
TEST_F(Listeners, FramePhasesRunInOrderWithTheElapsedTime) {
    auto timer = app.setTimeout(0, [&] { calls.push_back("timer"); });
    auto touch = app.onTouch([&](const rt::app::TouchPoint&) { calls.push_back("touch"); });
    auto frame = app.onEnterFrame([&](int ms) { calls.push_back("frame " + std::to_string(ms)); });
    auto render = app.onRender([&] { calls.push_back("render"); });
    app.injectTouch({0, rt::app::TouchPhase::Began, 1, 1});
    app.step(16);
    EXPECT_EQ(calls, (std::vector<std::string>{"touch", "timer", "frame 16", "render"}));
    EXPECT_EQ(clock->nowMs(), 16);
}

TEST_F(Listeners, AddingAndRemovingDuringDispatchIsSafe) {
    // Declared ahead of the listeners, because the first callback refers to them: it cancels two
    // and stores a new one in late, which keeps that listener registered after the callback
    // returns.
    Subscription a, b, c, late;
    a = app.onEnterFrame([&](int) {
        calls.push_back("a");
        b.cancel();                                                     // a later one, before its turn
        a.cancel();                                                     // itself, while running
        late = app.onEnterFrame([&](int) { calls.push_back("late"); });   // joins from the next frame
    });
    b = app.onEnterFrame([&](int) { calls.push_back("b"); });
    c = app.onEnterFrame([&](int) { calls.push_back("c"); });
    app.step(16);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    calls.clear();
    app.step(16);
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "late"}));
}

TEST_F(Listeners, AThrowingListenerDoesNotStopTheOthers) {
    std::vector<std::string> errors;
    app.setUncaughtErrorHandler([&](const std::exception& e) { errors.push_back(e.what()); });
    auto bad = app.onEnterFrame([](int) { throw std::runtime_error("listener failed"); });
    auto good = app.onEnterFrame([&](int) { calls.push_back("good"); });
    app.step(16);
    app.step(16);
    // Two steps give two errors, so a listener that throws stays registered and is called again in
    // the next frame.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "listener failed");
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Listeners, DefaultErrorHandlerTracesTheMessage) {
    std::vector<std::string> lines;
    rt::app::setTraceSink([&](const std::string& line) { lines.push_back(line); });
    auto bad = app.onRender([] { throw std::runtime_error("drawn badly"); });
    app.step(16);
    // The sink refers to the local lines, so it is removed before that vector goes out of scope.
    rt::app::setTraceSink(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"drawn badly"});
}

TEST_F(Listeners, KeyStopImmediatePropagationEndsTheDispatch) {
    auto first = app.onKeyDown([&](KeyEvent& e) {
        calls.push_back("first " + std::to_string(e.keyCode()));
        e.stopImmediatePropagation();
    });
    auto second = app.onKeyDown([&](KeyEvent&) { calls.push_back("second"); });
    app.injectKey('a');
    app.step(16);
    EXPECT_EQ(calls, std::vector<std::string>{"first 97"});
}

TEST_F(Listeners, BackLeavesTheApplicationUnlessPrevented) {
    bool prevent = true;
    int deactivations = 0;
    // The callback reads prevent by reference, so changing the variable later switches the same
    // listener from preventing the default action to allowing it.
    auto screen = app.onKeyDown([&](KeyEvent& e) {
        if (e.keyCode() == KeyEvent::KEY_BACK && prevent) e.preventDefault();
    });
    auto lifecycle = app.onDeactivate([&] { ++deactivations; });

    app.injectKey(KeyEvent::KEY_BACK);
    app.step(16);
    EXPECT_FALSE(app.exiting());

    prevent = false;
    app.injectKey(KeyEvent::KEY_BACK);
    app.step(16);
    EXPECT_TRUE(app.exiting());
    // The prevented key press must not have deactivated anything, so the count comes from the
    // second press alone.
    EXPECT_EQ(deactivations, 1);
}
