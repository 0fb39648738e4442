#include "rt/web/detail/WebBackendLoader.h"

#include "rt/web/FakeWebView.h"

#include <SDL.h>
#include <dlfcn.h>

// Defined only where the native views are linked into the program.
#pragma weak rt_web_backend

namespace rt::web::detail {

namespace {

// Without the module nothing can be shown: views take every request and show nothing.
class MissingBackend : public WebBackend {
public:
    explicit MissingBackend(std::string failure) : _failure(std::move(failure)) {}
    std::shared_ptr<WebView> createWebView() override { return std::make_shared<FakeWebView>(); }
    bool available() override { return false; }
    const std::string& failure() const override { return _failure; }
    void pump() override {}
    void setParentWindow(SDL_Window*) override {}
    void setOnViewMoved(std::function<void()>) override {}

private:
    std::string _failure;
};

}

WebBackendLoader& WebBackendLoader::instance()
{
    static WebBackendLoader loader;
    return loader;
}

WebBackend& WebBackendLoader::backend()
{
    if (!_backend) {
        _backend = load();
        _backend->setParentWindow(_parent);
        _backend->setOnViewMoved(_onViewMoved);
    }
    return *_backend;
}

void WebBackendLoader::setParentWindow(SDL_Window* window)
{
    _parent = window;
    if (_backend)
        _backend->setParentWindow(window);
}

void WebBackendLoader::setOnViewMoved(std::function<void()> fn)
{
    _onViewMoved = std::move(fn);
    if (_backend)
        _backend->setOnViewMoved(_onViewMoved);
}

std::string WebBackendLoader::modulePath()
{
    char* base = SDL_GetBasePath();
    std::string path = base ? base : "./";
    SDL_free(base);
    return path + SPIDER_WEB_MODULE;
}

// The module stays loaded to the end: its views and GTK's state live as long as the process.
WebBackend* WebBackendLoader::load()
{
    if (rt_web_backend)
        return rt_web_backend();
    const std::string path = modulePath();
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Entry = WebBackend* (*)();
    auto entry = module ? reinterpret_cast<Entry>(dlsym(module, "rt_web_backend")) : nullptr;
    if (entry)
        return entry();
    const char* why = dlerror();
    static MissingBackend missing("the web views' module cannot be loaded: " + std::string(why ? why : path));
    return &missing;
}

}
