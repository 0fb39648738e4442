#include "rt/app/detail/FramePacer.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace rt::app::detail {

FramePacer::FramePacer(SDL_Window* window, bool vsync)
    : _window(window), _vsync(vsync), _periodMs(displayPeriodMs()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    _windowSystemWaits = name == "x11" || name == "wayland";
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (name == "x11" && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        _x11Connection = ConnectionNumber(info.info.x11.display);
    _dueMs = nowMs();
}

double FramePacer::nowMs() {
    return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

double FramePacer::displayPeriodMs() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
    return 1000.0 / (known ? mode.refresh_rate : FALLBACK_RATE);
}

// Due times follow each other by one period, so sleeping in whole milliseconds does not drift.
// A frame that started early (for input) or more than a period late counts anew from itself.
void FramePacer::frameStarted() {
    _periodMs = displayPeriodMs();
    const double now = nowMs();
    const bool onTime = now >= _dueMs && now - _dueMs < _periodMs;
    _startMs = now;
    _dueMs = (onTime ? _dueMs : now) + _periodMs;
}

// SDL falls back to polling every millisecond when it cannot block: with no window shown, with
// joysticks or sensors to read, or on a driver without an event wait.
bool FramePacer::canWaitForEvents() const {
    if (!_windowSystemWaits) return false;
    const Uint32 flags = SDL_GetWindowFlags(_window);
    if (!(flags & SDL_WINDOW_SHOWN) || (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))) return false;
    if (SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_NumJoysticks() > 0) return false;
    return !(SDL_WasInit(SDL_INIT_SENSOR) && SDL_NumSensors() > 0);
}

// On X11 the wait is ours, on the display connection: SDL's own wait wakes itself by sending the
// window a message from a second connection whenever an event comes in meanwhile (a window
// manager's close, for one), and the server may take that message after the window, destroyed
// from the first connection as the application ends, has gone; the error it then reports ends the
// process with code 1. Reading the events through SDL_PollEvent, SDL never sends that message.
bool FramePacer::waitForEvent(SDL_Event& event, int ms) {
    if (_x11Connection < 0) return SDL_WaitEventTimeout(&event, ms);
    const double until = nowMs() + ms;
    for (;;) {
        if (SDL_PollEvent(&event)) return true;
        const double left = until - nowMs();
        pollfd connection{_x11Connection, POLLIN, 0};
        // Timed out, or a signal came; X traffic that makes no event waits on.
        if (left <= 0 || poll(&connection, 1, static_cast<int>(std::ceil(left))) <= 0) return false;
    }
}

void FramePacer::wait(bool presented, const std::function<bool(const SDL_Event&)>& take) {
    const double until = presented && _vsync ? _startMs + _periodMs - VSYNC_SLACK_MS : _dueMs;
    for (;;) {
        const double left = until - nowMs();
        if (left <= 0) return;
        const int ms = static_cast<int>(std::ceil(left));
        if (!canWaitForEvents()) {
            SDL_Delay(static_cast<Uint32>(ms));
            continue;
        }
        SDL_Event event;
        if (waitForEvent(event, ms)) {
            if (take(event) && !presented) return;
            continue;
        }
        // Timed out, or failed at once: what is left of the wait, if anything, is slept.
        const double rest = until - nowMs();
        if (rest >= 1) SDL_Delay(static_cast<Uint32>(rest));
        return;
    }
}

void FramePacer::sleep(int ms, const std::function<bool(const SDL_Event&)>& take) {
    const double until = nowMs() + ms;
    SDL_Event event;
    for (double left = ms; left > 0; left = until - nowMs()) {
        const int chunk = static_cast<int>(std::ceil(left));
        if (!canWaitForEvents()) {
            SDL_Delay(static_cast<Uint32>(std::min(chunk, HIDDEN_POLL_MS)));
            if (SDL_PollEvent(&event)) {
                take(event);
                break;
            }
            continue;
        }
        if (waitForEvent(event, chunk)) {
            take(event);
            break;
        }
        // Timed out, or failed at once: what is left is slept.
        const double rest = until - nowMs();
        if (rest >= 1) SDL_Delay(static_cast<Uint32>(rest));
        break;
    }
    _dueMs = nowMs();   // the next frame counts anew from when it starts
}

}
