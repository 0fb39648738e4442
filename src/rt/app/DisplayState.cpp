#include "rt/app/DisplayState.h"

#include <SDL.h>

#include "rt/app/detail/Native.h"

namespace rt::app {

namespace {

// The window's size before it went full screen. Window systems without a manager of their own
// (the offscreen one) leave a window full-sized when full screen ends, so it is put back.
struct NormalSize {
    SDL_Window* window = nullptr;
    int width = 0;
    int height = 0;
};
NormalSize s_normal;

bool fullScreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

}

std::string DisplayState::get(const Application& app) {
    SDL_Window* window = detail::Native::window(app);
    return window && fullScreen(window) ? FULL_SCREEN_INTERACTIVE : NORMAL;
}

// The desktop's own mode: the display keeps its resolution and the window covers it, so going
// back is as quick as leaving.
bool DisplayState::set(Application& app, const std::string& state) {
    SDL_Window* window = detail::Native::window(app);
    if (!window) return false;
    const bool wanted = isFullScreen(state);
    if (wanted == fullScreen(window)) return true;
    if (wanted) {
        s_normal.window = window;
        SDL_GetWindowSize(window, &s_normal.width, &s_normal.height);
    }
    if (SDL_SetWindowFullscreen(window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        trace(std::string("display state unchanged: ") + SDL_GetError());
        return false;
    }
    if (!wanted && s_normal.window == window && s_normal.width > 0) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        if (width != s_normal.width || height != s_normal.height) SDL_SetWindowSize(window, s_normal.width, s_normal.height);
    }
    return true;
}

}
