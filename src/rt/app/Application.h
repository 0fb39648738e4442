#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;

namespace rt::app {

class Clock;

// Touch phases as the device reports them; the mouse is one finger (id 0).
enum class TouchPhase { Began, Moved, Stationary, Ended };

struct TouchPoint {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0;   // native stage pixels
    float y = 0;
};

// A key-down on the native stage. Listeners run in the order added; a handler that acts on
// Back calls preventDefault() and stopImmediatePropagation().
class KeyEvent {
public:
    static constexpr int KEY_BACK = 0x01000016;   // Escape and the platform Back key
    explicit KeyEvent(int keyCode) : _keyCode(keyCode) {}
    int keyCode() const { return _keyCode; }
    void preventDefault() { _defaultPrevented = true; }
    bool isDefaultPrevented() const { return _defaultPrevented; }
    void stopImmediatePropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    int _keyCode;
    bool _defaultPrevented = false;
    bool _stopped = false;
};

// Handle for a listener or timer; cancelling twice or after the application is gone is safe.
// Destroying a Subscription cancels it, so an owner that keeps its subscriptions as members
// is never called back after it is released.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : _cancel(std::move(other._cancel)) { other._cancel = nullptr; }
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }
    void cancel();
    bool active() const { return static_cast<bool>(_cancel); }

private:
    std::function<void()> _cancel;
};

struct Options {
    std::string title = "Spider";
    int width = 0;          // 0: a phone-shaped portrait window as tall as fits the display
    int height = 0;
    bool headless = false;  // offscreen video and the software renderer (tests, benchmarks)
    double dpi = 0;         // 0: the display's (160 when unknown, and always when headless)
    std::string language;   // "": from the user's preferred locale; else "ja" or "en" as given
};

// The device: one window that is the phone screen, its frame loop, input, lifecycle and timers.
// Exactly one exists at a time (making a second throws); everything runs on the thread that
// created it.
//
// Input (SDL events and the inject* calls alike) is queued and handled at the start of the next
// step, in arrival order. The first step also raises activate, as a launch brings the application
// to the foreground. Closing the window, SIGTERM, SIGINT and a Back key that no listener
// prevented send the application to the background: deactivate listeners run, the application
// exits (unless one of them already called exit), exiting listeners run, and no further frame
// runs. Exceptions escaping a listener or timer go to the uncaught-error handler; the frame goes on.
class Application {
public:
    explicit Application(const Options& options = {});   // throws std::runtime_error with one line when no display
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* current();

    // --- device facts ---
    int stageWidth() const;
    int stageHeight() const;
    double dpi() const;
    std::string language() const;           // "ja" or "en"
    std::string applicationId() const;
    std::string version() const;
    SDL_Window* window() const;
    SDL_Renderer* renderer() const;

    // --- time ---
    Clock& clock();                          // injectable millisecond clock
    void setClock(std::shared_ptr<Clock> clock);

    // --- listeners, run in the order added ---
    Subscription onEnterFrame(std::function<void(int elapsedMs)> fn);    // before rendering
    Subscription onRender(std::function<void()> fn);                     // after enter-frame, before present
    Subscription onTouch(std::function<void(const TouchPoint&)> fn);
    Subscription onKeyDown(std::function<void(KeyEvent&)> fn);
    Subscription onResize(std::function<void(int width, int height)> fn);
    Subscription onActivate(std::function<void()> fn);
    Subscription onDeactivate(std::function<void()> fn);
    Subscription onExiting(std::function<void()> fn);

    // --- timers, fired inside the frame on the main thread, in due order (ties: the order set) ---
    // An interval that fell behind fires once and skips the ticks it missed.
    Subscription setTimeout(int delayMs, std::function<void()> fn);
    Subscription setInterval(int periodMs, std::function<void()> fn);

    // --- lifecycle ---
    void setKeepAwake(bool on);
    bool keepAwake() const;
    void setUncaughtErrorHandler(std::function<void(const std::exception&)> fn);   // nullptr: trace the message
    int run();                               // frame loop until exit(); returns the exit code
    void exit(int code = 0);                 // the frame stops after the phase that called it, no frame follows,
                                             // and exiting listeners run once; the first code given is kept
    bool exiting() const;
    int exitCode() const;

    // --- stepping and injection (the headless harness, tests) ---
    void step(int elapsedMs);                // one frame: events, timers, enter-frame, render, present;
                                             // with a ManualClock it first advances the clock by elapsedMs
    void injectTouch(const TouchPoint& point);
    void injectKey(int keyCode);
    void injectResize(int width, int height);   // resizes the window; onResize follows in the next step
    void injectActivate();
    void injectDeactivate();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Plain diagnostic output with no levels: one line on stderr, or to the sink when one is set.
void trace(const std::string& text);
void setTraceSink(std::function<void(const std::string&)> sink);   // nullptr: back to stderr

}
