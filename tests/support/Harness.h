#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/draw/BitmapData.h"

namespace testsupport {

// The real application, headless (offscreen video, software renderer), on a manual clock, with
// injected touches and keys and screenshots of what was presented.
//
// Every input call is one frame: it injects its event and steps 16 ms, so its effect is visible
// when it returns. tap is two frames (begin, end); drag is steps + 2 frames. As on the device, a
// Back that no listener prevents, and deactivate(), end the application: later steps do nothing.
class Harness {
public:
    struct Point {
        float x = 0;
        float y = 0;
    };

    static constexpr int FRAME_MS = 16;

    // dpi 0: the headless default (160).
    explicit Harness(int width = 360, int height = 640, std::string language = "en", double dpi = 0);

    rt::app::Application& app() { return *_app; }
    rt::app::ManualClock& clock() { return *_clock; }

    void step(int elapsedMs = FRAME_MS, int frames = 1);

    void touchBegin(int id, float x, float y);
    void touchMove(int id, float x, float y);
    void touchEnd(int id, float x, float y);
    void tap(float x, float y);                          // finger 0
    void drag(Point from, Point to, int steps = 8);      // finger 0, in even moves

    void key(int code, int modifiers = 0);   // modifiers: rt::app::KeyEvent::MOD_* bits
    void type(const std::string& utf8);      // text committed by the keyboard or the input method
    // The input method's composition; cursor -1 stands at its end. compose("") ends it unsent.
    void compose(const std::string& utf8, int cursor = -1, int selectionLength = 0);
    void back();
    void activate();
    void deactivate();
    void resize(int width, int height);
    // Moves the window on the desktop, as the player's window manager would.
    void moveWindow(int x, int y);
    Point windowPosition() const;

    rt::draw::BitmapData screenshot() const;             // the last presented frame, opaque
    void saveScreenshot(const std::filesystem::path& path) const;   // PNG; throws when it cannot write

private:
    void touch(int id, rt::app::TouchPhase phase, float x, float y);

    std::unique_ptr<rt::app::Application> _app;
    std::shared_ptr<rt::app::ManualClock> _clock = std::make_shared<rt::app::ManualClock>();
};

}
