#pragma once
#include <functional>

#include "rt/app/Application.h"

// The Spider table's answer to the Back key. It listens on the native stage from the first frame,
// so it hears the key before the menus, dialogs and screens opened later; under them the step is
// parked or play is paused, and they answer Back themselves. A key the table uses is consumed, so
// it reaches neither the platform (which would send the game away) nor later listeners. What Back
// does on the table is the command's: it hands the steps in as callbacks.
class SpiderBackKey {
public:
    struct Steps {
        std::function<bool()> dialogAnswers;                    // a dialog open over the table takes it
        std::function<bool(rt::app::KeyEvent&)> scoreScreen;    // true when the score screen took it
        std::function<void()> landDeal;                         // a deal in flight lands first
        std::function<bool()> inPlay;                           // true when play used it
    };

    // Starts listening once; later calls, or a run without a stage, change nothing.
    void listen(Steps steps);

private:
    void onKeyDown(rt::app::KeyEvent& event);
    static void consume(rt::app::KeyEvent& event);

    Steps _steps;
    rt::app::Subscription _keyDown;
};
