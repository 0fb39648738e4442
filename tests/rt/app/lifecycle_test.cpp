/*
 * Drives a headless application step by step and checks the order in which its lifecycle listeners
 * run: at launch, when the window closes, on exit and on termination signals. The fixture's
 * listeners append their names to one shared list, which the tests compare after stepping. The
 * Device tests build the application themselves and check its size, density and language, that a
 * second instance is refused, and the message given when no display can be opened. Cases that need
 * a process of their own run as death tests.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessApp.h"
#include "rt/app/detail/Native.h"

class Lifecycle : public testing::Test, public HeadlessApp {
protected:
    // Declared before the subscriptions, so it is destroyed after them. The application sits in a
    // base class, so it exists before the initialisers below use it and outlives the subscriptions
    // they return.
    std::vector<std::string> calls;
    rt::app::Subscription a = app.onActivate([this] { calls.push_back("activate"); });
    rt::app::Subscription d = app.onDeactivate([this] { calls.push_back("deactivate"); });
    rt::app::Subscription x = app.onExiting([this] { calls.push_back("exiting"); });
    rt::app::Subscription f = app.onEnterFrame([this](int) { calls.push_back("frame"); });

    // Steps past the launch and drops its activate and frame entries, so that a test compares only
    // what it causes itself.
    void firstFrame() {
        app.step(16);
        calls.clear();
    }
};

TEST_F(Lifecycle, LaunchAndInjectedActivation) {
    app.step(16);
    app.injectActivate();
    app.step(16);
    EXPECT_EQ(calls, (std::vector<std::string>{"activate", "frame", "activate", "frame"}));
}

// Two steps follow the quit event. Neither may run a frame, and the two notifications come once,
// not once per step.
TEST_F(Lifecycle, ClosingTheWindowDeactivatesExitsAndEndsTheFrames) {
    firstFrame();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    app.step(16);
    app.step(16);
    EXPECT_EQ(calls, (std::vector<std::string>{"deactivate", "exiting"}));
    EXPECT_TRUE(app.exiting());
    EXPECT_EQ(app.exitCode(), 0);
}

TEST_F(Lifecycle, ExitCalledDuringDeactivationKeepsItsCode) {
    // This listener calls exit while the deactivation is still being dispatched. The exiting
    // listeners must still run, once, and the 3 must not be replaced by the 0 of a plain close.
    auto shell = app.onDeactivate([this] { app.exit(3); });
    firstFrame();
    app.injectDeactivate();
    app.step(16);
    EXPECT_EQ(calls, (std::vector<std::string>{"deactivate", "exiting"}));
    EXPECT_EQ(app.exitCode(), 3);
}

class Signals : public Lifecycle, public testing::WithParamInterface<int> {};

TEST_P(Signals, AreTheApplicationSentToTheBackground) {
    firstFrame();
    // std::raise returns only after the handler has run, so the empty list checked next is the
    // state left by the handler, not the state before it.
    std::raise(GetParam());
    EXPECT_TRUE(calls.empty());   // nothing runs inside the handler
    app.step(16);
    EXPECT_EQ(calls, (std::vector<std::string>{"deactivate", "exiting"}));
    EXPECT_TRUE(app.exiting());
}

INSTANTIATE_TEST_SUITE_P(TermIntAndHup, Signals, testing::Values(SIGTERM, SIGINT, SIGHUP));

namespace {

// A SIGTERM that arrives while SDL starts up, before the window exists: SDL reads its first hint
// there, and the hint callback raises the signal.
int terminatedWhileStarting() {
    SDL_AddHintCallback(
        SDL_HINT_NO_SIGNAL_HANDLERS, [](void*, const char*, const char*, const char* value) {
            // SDL also calls the callback at once on registration, with the hint's present value,
            // which is null while the hint is unset. The check keeps that call from raising
            // SIGTERM before the application has begun to start.
            if (value) std::raise(SIGTERM);
        },
        nullptr);
    HeadlessApp started;
    bool deactivated = false;
    // The signal came before this listener could be added, so the application has to remember it
    // until the first step for the listener to hear of it.
    auto listener = started.app.onDeactivate([&] { deactivated = true; });
    started.app.step(16);
    // The result becomes the exit code of the death test's child process, where 0 means that both
    // conditions held.
    return deactivated && started.app.exiting() ? 0 : 1;
}

}

TEST(StartUp, ASigtermWhileSdlStartsSendsTheApplicationToTheBackground) {
    // The threadsafe style starts the test program afresh for the statement, so no earlier test
    // has started SDL there and the signal cannot disturb the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(terminatedWhileStarting()), testing::ExitedWithCode(0), "");
}

TEST_F(Lifecycle, RunLoopsUntilExitAndReturnsTheCode) {
    int frames = 0;
    auto counter = app.onEnterFrame([&](int) {
        // The exit is asked for inside the third frame, and run must return without a fourth.
        if (++frames == 3) app.exit(7);
    });
    EXPECT_EQ(app.run(), 7);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(calls.back(), "exiting");
}

TEST_F(Lifecycle, KeepAwakeFollowsTheScreenSaver) {
    EXPECT_FALSE(app.keepAwake());
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    app.setKeepAwake(true);
    EXPECT_TRUE(app.keepAwake());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    app.setKeepAwake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST(Device, FactsOfAHeadlessApplication) {
    rt::app::Application app{rt::app::Options{.width = 360, .height = 640, .headless = true, .language = "ja_JP"}};
    EXPECT_EQ(rt::app::Application::current(), &app);
    EXPECT_EQ(app.stageWidth(), 360);
    EXPECT_EQ(app.stageHeight(), 640);
    EXPECT_EQ(app.dpi(), 160);
    EXPECT_EQ(app.language(), "ja");
    EXPECT_EQ(app.applicationId(), "com.quorvane.spider");
    EXPECT_EQ(app.version(), SPIDER_APP_VERSION);
    EXPECT_NE(rt::app::detail::Native::renderer(app), nullptr);
    rt::app::Options second;
    second.headless = true;
    // Only one application may exist at a time: app is still alive here, so constructing another
    // throws.
    EXPECT_THROW(rt::app::Application{second}, std::runtime_error);
}

TEST(Device, DefaultWindowIsAPortraitPhone) {
    rt::app::Options options;   // no size: the window picks one
    options.headless = true;
    options.dpi = 320;
    rt::app::Application app{options};
    EXPECT_GT(app.stageHeight(), app.stageWidth());
    // 9/16 is 0.5625. The tolerance of 0.01 leaves room for a width and height rounded to whole
    // pixels.
    EXPECT_NEAR(static_cast<double>(app.stageWidth()) / app.stageHeight(), 9.0 / 16.0, 0.01);
    EXPECT_EQ(app.dpi(), 320);
}

TEST(Device, WithoutADisplayTheErrorIsOneLine) {
    // The environment belongs to the whole process, so the values are copied before unsetenv and
    // put back before the checks. A variable that was not set stays unset.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (const char* value = std::getenv(var)) saved.emplace_back(var, value);
        unsetenv(var);
    }
    std::string message;
    try {
        rt::app::Application app;
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    for (const auto& [var, value] : saved) setenv(var.c_str(), value.c_str(), 1);
    if (message.empty()) GTEST_SKIP() << "this machine has a display without X11 or Wayland";
    EXPECT_TRUE(message.starts_with("no display: ")) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
}

// Nothing but our own line reaches the terminal: no window system that the environment does not
// name is probed, so none adds its complaints (Wayland's about XDG_RUNTIME_DIR, for one).
TEST(Device, AnUnreachableDisplayPrintsOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Ends the process on either path: 1 after the expected exception, 0 if the application did
    // start, which fails the exit code check.
    auto start = [] {
        setenv("DISPLAY", ":97", 1);   // no X server listens there
        for (const char* var : {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}) unsetenv(var);
        // _Exit: no exit-time report of a leak checker joins the output.
        try {
            rt::app::Application app;
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "%s\n", e.what());
            std::_Exit(1);
        }
        std::_Exit(0);
    };
    // MatchesRegex has to match the child's whole error output, so an extra line before or after
    // the message fails the test.
    EXPECT_EXIT(start(), testing::ExitedWithCode(1), testing::MatchesRegex("no display: [^\n]*\n"));
}
