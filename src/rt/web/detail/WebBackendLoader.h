#pragma once
#include "rt/web/detail/WebBackend.h"

#include <functional>
#include <string>

struct SDL_Window;

namespace rt::web::detail {

// Finds the native web views on first use: linked into the program, or else the module beside the
// executable. A module that cannot be loaded leaves views that show nothing, and says why in
// failure(). The parent window and the moved-view hook are kept until then and handed on.
class WebBackendLoader {
public:
    static WebBackendLoader& instance();

    WebBackend& backend();                          // loads it on the first call
    WebBackend* loaded() const { return _backend; }   // null until something asked for it

    void setParentWindow(SDL_Window* window);
    SDL_Window* parentWindow() const { return _parent; }
    void setOnViewMoved(std::function<void()> fn);

    static std::string modulePath();

private:
    WebBackendLoader() = default;
    WebBackend* load();

    WebBackend* _backend = nullptr;
    SDL_Window* _parent = nullptr;
    std::function<void()> _onViewMoved;
};

}
