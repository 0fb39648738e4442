#pragma once
#include <functional>

namespace rt::app::detail {

// Xlib ends the process when a display connection breaks (the X server went away, or the
// connection dropped), and so does GTK's handler, which it puts in when the web views first open
// their own connection. Ours runs the given save first; it must not touch the display, which is
// gone, and the process then ends with code 1 as Xlib's would.
class DisplayLoss {
public:
    static void install(std::function<void()> onLost);   // for the application's lifetime
    static void uninstall();
    static void keepInstalled();   // puts ours back should a library have put its own in
};

}
