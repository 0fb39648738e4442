#include "rt/web/WebViewHost.h"

#include "rt/web/GtkWebView.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gdk/gdkx.h>
#include <webkit2/webkit2.h>

#include <algorithm>

namespace rt::web {

namespace {

// Enough for a busy page's work in one frame without letting a page hold the game up.
constexpr int MAX_GTK_ITERATIONS_PER_PUMP = 256;

std::shared_ptr<WebView> makeGtkWebView()
{
    return std::make_shared<GtkWebView>();
}

}

WebViewHost& WebViewHost::instance()
{
    static WebViewHost host;
    return host;
}

std::shared_ptr<WebView> WebViewHost::createWebView()
{
    return _factory ? _factory() : makeGtkWebView();
}

WebViewHost::Factory WebViewHost::setFactory(Factory factory)
{
    return std::exchange(_factory, std::move(factory));
}

bool WebViewHost::available()
{
    if (!_started)
        start();
    return _context != nullptr;
}

void WebViewHost::start()
{
    _started = true;
    // The game reads and writes numbers locale-free; GTK must not switch the process's locale.
    gtk_disable_setlocale();
    // Views are placed by screen position, which only X11 offers; SDL's window is there too.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
        _failure = "GTK could not open the display";
        return;
    }
    _context = webkit_web_context_new_ephemeral();
    adoptParent();
}

void WebViewHost::setParentWindow(SDL_Window* window)
{
    _parent = window;
    if (_context)
        adoptParent();
    followParent();
}

void WebViewHost::adoptParent()
{
    if (_parentGdk)
        g_object_unref(_parentGdk);
    _parentGdk = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!_parent || !SDL_GetWindowWMInfo(_parent, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    GdkDisplay* display = gdk_display_get_default();
    if (GDK_IS_X11_DISPLAY(display))
        _parentGdk = gdk_x11_window_foreign_new_for_display(display, info.info.x11.window);
}

void WebViewHost::stayAbove(GtkWidget* window)
{
    if (_parentGdk)
        gdk_window_set_transient_for(gtk_widget_get_window(window), _parentGdk);
}

std::pair<int, int> WebViewHost::parentOrigin() const
{
    std::pair<int, int> origin{0, 0};
    if (_parent)
        SDL_GetWindowPosition(_parent, &origin.first, &origin.second);
    return origin;
}

bool WebViewHost::parentShown() const
{
    return !_parent || (SDL_GetWindowFlags(_parent) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void WebViewHost::pump()
{
    if (_context) {
        for (int i = 0; i < MAX_GTK_ITERATIONS_PER_PUMP && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
        followParent();
    }
    std::vector<std::function<void()>> tasks;
    tasks.swap(_posted);
    for (auto& task : tasks)
        task();
}

void WebViewHost::post(std::function<void()> task)
{
    _posted.push_back(std::move(task));
}

void WebViewHost::followParent()
{
    const auto origin = parentOrigin();
    const bool shown = parentShown();
    if (origin == _placedOrigin && shown == _placedShown)
        return;
    _placedOrigin = origin;
    _placedShown = shown;
    for (GtkWebView* view : _views)
        view->place();
}

void WebViewHost::add(GtkWebView* view)
{
    _views.push_back(view);
}

void WebViewHost::remove(GtkWebView* view)
{
    std::erase(_views, view);
}

}
