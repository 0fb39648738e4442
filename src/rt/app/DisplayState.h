#pragma once
#include <string>

#include "rt/app/Application.h"

namespace rt::app {

// The window's display state: normal, or full screen over the whole display. Switching it
// resizes the window, which the application reports as a resize in the next step.
class DisplayState {
public:
    DisplayState() = delete;

    static inline const std::string NORMAL = "normal";
    static inline const std::string FULL_SCREEN = "fullScreen";
    static inline const std::string FULL_SCREEN_INTERACTIVE = "fullScreenInteractive";

    static std::string get(const Application& app);
    // Both full-screen states take the whole display; any other text is normal. False when the
    // window system refused, and the state is then unchanged.
    static bool set(Application& app, const std::string& state);
    static bool isFullScreen(const std::string& state) { return state == FULL_SCREEN || state == FULL_SCREEN_INTERACTIVE; }
};

}
