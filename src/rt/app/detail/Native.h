#pragma once

struct SDL_Window;
struct SDL_Renderer;

namespace rt::app {
class Application;
}

namespace rt::app::detail {

// The application's SDL window and renderer, for the parts of the runtime that draw into the
// window or lay their own windows over it. Game code sees neither.
struct Native {
    static SDL_Window* window(const Application& application);
    static SDL_Renderer* renderer(const Application& application);
};

}
