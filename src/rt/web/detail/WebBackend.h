#pragma once
#include "rt/web/WebView.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace rt::web::detail {

// The native web views as the host sees them. They live in a module of their own, loaded when the
// first native view is asked for: the web engine and everything it links are large, and a game
// that shows no page never maps them.
class WebBackend {
public:
    virtual ~WebBackend() = default;

    virtual std::shared_ptr<WebView> createWebView() = 0;
    virtual bool available() = 0;
    virtual const std::string& failure() const = 0;
    virtual void pump() = 0;
    virtual void setParentWindow(SDL_Window* window) = 0;
    // Called when a shown view moves, resizes or closes, so the game's picture is drawn again.
    virtual void setOnViewMoved(std::function<void()> fn) = 0;
};

}

// The module's one entry point. Programs that link the native views in (their own tests) define
// it themselves, and the host then loads no module.
extern "C" rt::web::detail::WebBackend* rt_web_backend();
