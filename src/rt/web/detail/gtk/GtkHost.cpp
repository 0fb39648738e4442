#include "rt/web/detail/gtk/GtkHost.h"

#include "rt/web/detail/gtk/GtkWebView.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <webkit2/webkit2.h>

#include <algorithm>

namespace rt::web::detail {

namespace {

// Enough for a busy page's work in one frame without letting a page hold the game up.
constexpr int MAX_GTK_ITERATIONS_PER_PUMP = 256;

}

GtkHost& GtkHost::instance()
{
    static GtkHost host;
    return host;
}

bool GtkHost::available()
{
    if (!_started)
        start();
    return _context != nullptr;
}

void GtkHost::start()
{
    _started = true;
    // The game reads and writes numbers locale-free; GTK must not switch the process's locale.
    gtk_disable_setlocale();
    // Views are placed by screen position, which only X11 offers; SDL's window is there too.
    gdk_set_allowed_backends("x11");
    // GDK puts in its own handler for a broken X connection, which ends the process at once; the
    // program's handler saves the game first, so it goes back in before anything else can break.
    const XIOErrorHandler programs = XSetIOErrorHandler(nullptr);
    const bool opened = gtk_init_check(nullptr, nullptr);
    XSetIOErrorHandler(programs);
    if (!opened) {
        _failure = "GTK could not open the display";
        return;
    }
    _context = webkit_web_context_new_ephemeral();
    adoptParent();
}

void GtkHost::setParentWindow(SDL_Window* window)
{
    _parent = window;
    if (_context)
        adoptParent();
    followParent();
}

void GtkHost::adoptParent()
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

void GtkHost::stayAbove(GtkWidget* window)
{
    if (_parentGdk)
        gdk_window_set_transient_for(gtk_widget_get_window(window), _parentGdk);
}

// Asked of the X server itself: a window manager that moves the frame around the game window
// need not tell the game, and SDL's own idea of the position then stays where the window first stood.
std::pair<int, int> GtkHost::parentOrigin() const
{
    std::pair<int, int> origin{0, 0};
    if (_parentGdk)
        gdk_window_get_origin(_parentGdk, &origin.first, &origin.second);
    else if (_parent)
        SDL_GetWindowPosition(_parent, &origin.first, &origin.second);
    return origin;
}

bool GtkHost::parentShown() const
{
    return !_parent || (SDL_GetWindowFlags(_parent) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void GtkHost::pump()
{
    if (!_context)
        return;
    for (int i = 0; i < MAX_GTK_ITERATIONS_PER_PUMP && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    followParent();
}

void GtkHost::followParent()
{
    if (_views.empty())
        return;
    const auto origin = parentOrigin();
    const bool shown = parentShown();
    if (origin == _placedOrigin && shown == _placedShown)
        return;
    _placedOrigin = origin;
    _placedShown = shown;
    for (GtkWebView* view : _views)
        view->place();
}

void GtkHost::add(GtkWebView* view)
{
    _views.push_back(view);
}

void GtkHost::remove(GtkWebView* view)
{
    std::erase(_views, view);
}

}
