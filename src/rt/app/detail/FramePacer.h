#pragma once
#include <SDL.h>

#include <functional>

namespace rt::app::detail {

// Keeps the frame loop at the display's rate without spinning. A frame that presented through
// vsync has waited for the display already (one that ended clearly sooner did not, whatever the
// renderer says, and waits out the rest); any other frame sleeps until the next one is due.
// Where the window system can block on its events, the sleep is that wait, so that a tap on a
// still picture starts its frame at once instead of at the next tick. Only discrete input does
// that (a touch beginning or ending, a key): a finger moving sends a stream of events, which
// must not run frames faster than the display.
class FramePacer {
public:
    static constexpr double FALLBACK_RATE = 60;   // displays that report no refresh rate
    static constexpr double VSYNC_SLACK_MS = 1;   // how much sooner than a period a vsync present may return
    static constexpr int HIDDEN_POLL_MS = 250;

    FramePacer(SDL_Window* window, bool vsync);

    void frameStarted();
    // Until the next frame is due. Each event arriving meanwhile goes to take, which returns
    // whether it was discrete input; that ends the wait early after a frame that presented nothing.
    void wait(bool presented, const std::function<bool(const SDL_Event&)>& take);
    // Up to ms, ended by the first event (which goes to take). Where the window system cannot
    // block on its events the sleep looks for them every HIDDEN_POLL_MS.
    void sleep(int ms, const std::function<bool(const SDL_Event&)>& take);

    double periodMs() const { return _periodMs; }

private:
    static double nowMs();
    double displayPeriodMs() const;
    bool canWaitForEvents() const;
    bool waitForEvent(SDL_Event& event, int ms);

    SDL_Window* _window;
    bool _vsync;
    bool _windowSystemWaits;   // SDL blocks in the window system's own wait, rather than polling
    int _x11Connection = -1;   // the X display connection's socket, which the wait watches itself
    double _periodMs;
    double _startMs = 0;
    double _dueMs = 0;
};

}
