/*
 * Puts in an Xlib I/O error handler that runs the save callback once and then ends the process.
 */
#include "rt/app/detail/DisplayLoss.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "rt/app/Application.h"

namespace rt::app::detail {

namespace {

std::function<void()> s_onLost;
bool s_installed = false;
bool s_lost = false;

int onDisplayLost(Display*) {
    // Saving touched the display after all: the second break ends the process at once.
    if (!s_lost) {
        // Set before the callback, so a break during the save cannot start it again.
        s_lost = true;
        trace("display connection lost");
        if (s_onLost) s_onLost();
    }
    std::fflush(nullptr);
    // _Exit skips exit handlers and static destructors and need not flush streams, hence the flush
    // before it.
    std::_Exit(1);
}

}

void DisplayLoss::install(std::function<void()> onLost) {
    s_onLost = std::move(onLost);
    s_installed = true;
    s_lost = false;
    XSetIOErrorHandler(&onDisplayLost);
}

void DisplayLoss::uninstall() {
    if (!s_installed) return;
    s_installed = false;
    s_onLost = nullptr;
    XSetIOErrorHandler(nullptr);
}

void DisplayLoss::keepInstalled() {
    if (s_installed) XSetIOErrorHandler(&onDisplayLost);
}

}
