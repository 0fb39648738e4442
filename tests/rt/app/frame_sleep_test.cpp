#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rt/app/Application.h"

// A frame that allows sleep lets the loop wait for the next timer instead of running at the
// display's rate, unless something in that frame needs the next one.
TEST(FrameSleep, AStillFrameSleepsUntilTheNextTimerUnlessSomethingNeedsFrames) {
    struct Case {
        std::string name;
        std::function<void(rt::app::Application&)> eachFrame;
        bool sleeps;
    };
    const Case cases[] = {
        {"allowed", [](rt::app::Application& app) { app.allowSleep(1000); }, true},
        {"not allowed", [](rt::app::Application&) {}, false},
        {"a frame wanted", [](rt::app::Application& app) { app.allowSleep(1000); app.requestFrame(); }, false},
        {"a finger down",
         [](rt::app::Application& app) {
             app.allowSleep(1000);
             static bool pressed = false;
             if (!pressed) app.injectTouch({1, rt::app::TouchPhase::Began, 10, 10});
             pressed = true;
         },
         false},
    };
    for (const auto& c : cases) {
        rt::app::Application app(rt::app::Options{.width = 90, .height = 160, .headless = true, .language = "en"});
        int frames = 0;
        auto frame = app.onEnterFrame([&](int) {
            ++frames;
            c.eachFrame(app);
        });
        auto end = app.setTimeout(300, [&] { app.exit(0); });
        app.run();
        // At the display's rate 300 ms hold about 18 frames; sleeping, the first and the timer's.
        if (c.sleeps) EXPECT_LE(frames, 4) << c.name;
        else EXPECT_GE(frames, 8) << c.name;
    }
}

// Frames that hurry follow each other at once, whether they draw or not, where the display's
// rate would hold about six in 100 ms; a frame that allows sleep still sleeps; and a frame that
// no longer asks is paced again.
TEST(FrameSleep, HurriedFramesFollowAtOnceUntilAFrameNoLongerAsks) {
    struct Case {
        std::string name;
        bool draws;
        bool sleeps;
    };
    for (const Case c : {Case{"nothing drawn", false, false}, Case{"drawn", true, false}, Case{"sleep allowed", false, true}}) {
        rt::app::Application app(rt::app::Options{.width = 90, .height = 160, .headless = true, .language = "en"});
        int frames = 0;
        int hurried = 0;
        bool hurry = true;
        auto frame = app.onEnterFrame([&](int) {
            ++frames;
            if (hurry) ++hurried, app.hurryFrame();
            if (c.draws) app.requestRender();
            if (c.sleeps) app.allowSleep(1000);
        });
        auto stop = app.setTimeout(100, [&] { hurry = false; });
        auto end = app.setTimeout(300, [&] { app.exit(0); });
        app.run();
        if (c.sleeps) {
            EXPECT_LE(frames, 4) << c.name;
            continue;
        }
        EXPECT_GE(hurried, 30) << c.name;
        EXPECT_LE(frames - hurried, 16) << c.name;   // the last 200 ms at the display's rate
    }
}
