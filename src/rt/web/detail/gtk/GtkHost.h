#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _GtkWidget GtkWidget;
typedef struct _GdkWindow GdkWindow;

namespace rt::web::detail {

class GtkWebView;

// The GTK side that all web views share. GTK starts on first use; its pending work runs in
// pump(), on the main thread, and never waits. Views are laid over the parent window and follow
// it when it moves.
class GtkHost {
public:
    static GtkHost& instance();

    bool available();                                         // starts GTK on the first call; false without a display
    const std::string& failure() const { return _failure; }   // why GTK is not available
    WebKitWebContext* context() const { return _context; }   // ephemeral: pages leave nothing on disk

    // Null: views are placed from the screen's origin. Clear it before the window is destroyed.
    void setParentWindow(SDL_Window* window);
    SDL_Window* parentWindow() const { return _parent; }
    std::pair<int, int> parentOrigin() const;     // the parent's top-left on the screen
    bool parentShown() const;                     // false while the parent is hidden or minimised

    void pump();                                  // pending GTK work, then the views follow the parent

    // The views that follow the parent, and keeping a view's window above it.
    void add(GtkWebView* view);
    void remove(GtkWebView* view);
    void stayAbove(GtkWidget* window);

    // The game window a view uncovers when it moves, resizes or goes shows nothing there until
    // its next frame is drawn: the application that views are laid over asks for that frame.
    void setOnViewMoved(std::function<void()> fn) { _onViewMoved = std::move(fn); }
    void viewMoved() const
    {
        if (_onViewMoved)
            _onViewMoved();
    }

private:
    GtkHost() = default;
    void start();
    void followParent();
    void adoptParent();

    bool _started = false;
    std::string _failure;
    WebKitWebContext* _context = nullptr;
    SDL_Window* _parent = nullptr;
    GdkWindow* _parentGdk = nullptr;              // the parent as GDK sees it, when it is on X11
    std::pair<int, int> _placedOrigin{0, 0};
    bool _placedShown = true;
    std::vector<GtkWebView*> _views;
    std::function<void()> _onViewMoved;
};

}
