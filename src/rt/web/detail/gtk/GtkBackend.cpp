/*
 * Connects the host's backend interface to GTK: apart from creating views, each call goes straight
 * to the single GtkHost, so the backend keeps no state of its own.
 */
#include "rt/web/detail/gtk/GtkBackend.h"

#include "rt/web/detail/gtk/GtkHost.h"
#include "rt/web/detail/gtk/GtkWebView.h"

namespace rt::web::detail {

std::shared_ptr<WebView> GtkBackend::createWebView()
{
    return std::make_shared<GtkWebView>();
}

bool GtkBackend::available()
{
    return GtkHost::instance().available();
}

const std::string& GtkBackend::failure() const
{
    return GtkHost::instance().failure();
}

void GtkBackend::pump()
{
    GtkHost::instance().pump();
}

void GtkBackend::setParentWindow(SDL_Window* window)
{
    GtkHost::instance().setParentWindow(window);
}

void GtkBackend::setOnViewMoved(std::function<void()> fn)
{
    GtkHost::instance().setOnViewMoved(std::move(fn));
}

}

// C linkage and default visibility keep the plain name findable by dlsym(). The backend is a
// static, so callers must not delete it.
extern "C" __attribute__((visibility("default"))) rt::web::detail::WebBackend* rt_web_backend()
{
    static rt::web::detail::GtkBackend backend;
    return &backend;
}
