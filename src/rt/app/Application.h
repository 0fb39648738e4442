#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt::app {

class Clock;
class Clipboard;
namespace detail {
struct Native;
}

// Touch phases as the device reports them; the mouse is one finger (id 0).
enum class TouchPhase { Began, Moved, Stationary, Ended };

struct TouchPoint {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0;   // native stage pixels
    float y = 0;
};

// A key-down on the native stage. Listeners run in the order added; a handler that acts on
// Back calls preventDefault() and stopImmediatePropagation(). Letters come as their lower-case
// key symbols whatever the modifiers; the characters typed arrive through onTextInput.
class KeyEvent {
public:
    static constexpr int KEY_BACK = 0x01000016;   // Escape and the platform Back key

    // Modifier bits held down with the key; either side's key counts.
    static constexpr int MOD_SHIFT = 1;
    static constexpr int MOD_CTRL = 2;
    static constexpr int MOD_ALT = 4;

    explicit KeyEvent(int keyCode, int modifiers = 0) : _keyCode(keyCode), _modifiers(modifiers) {}
    int keyCode() const { return _keyCode; }
    int modifiers() const { return _modifiers; }
    bool shiftKey() const { return (_modifiers & MOD_SHIFT) != 0; }
    bool ctrlKey() const { return (_modifiers & MOD_CTRL) != 0; }
    bool altKey() const { return (_modifiers & MOD_ALT) != 0; }
    void preventDefault() { _defaultPrevented = true; }
    bool isDefaultPrevented() const { return _defaultPrevented; }
    void stopImmediatePropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    int _keyCode;
    int _modifiers;
    bool _defaultPrevented = false;
    bool _stopped = false;
};

// The input method's composition in progress: text not yet committed, the cursor inside it and
// the length of its selected (converting) part, both in code points. Empty text: the
// composition ended, committed or cancelled.
struct TextEditing {
    std::string text;
    int cursor = 0;
    int selectionLength = 0;
};

// A place on the stage in native stage pixels.
struct StageArea {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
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
// to the foreground. Closing the window, SIGTERM, SIGINT, SIGHUP and a Back key that no listener
// prevented send the application to the background: deactivate listeners run, the application
// exits (unless one of them already called exit), exiting listeners run, and no further frame
// runs. A lost display connection runs the deactivate listeners alone, which must not touch the
// display, and ends the process with code 1. Exceptions escaping a listener or timer go to the uncaught-error handler; the frame goes on.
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

    // --- time ---
    Clock& clock();                          // injectable millisecond clock
    void setClock(std::shared_ptr<Clock> clock);

    // --- listeners, run in the order added ---
    Subscription onEnterFrame(std::function<void(int elapsedMs)> fn);    // before rendering
    Subscription onRender(std::function<void()> fn);                     // after enter-frame, before present,
                                                                         // in frames that draw (see requestRender)
    Subscription onTouch(std::function<void(const TouchPoint&)> fn);
    Subscription onKeyDown(std::function<void(KeyEvent&)> fn);
    // The platform sends these only while text input is on (see startTextInput).
    Subscription onTextInput(std::function<void(const std::string& utf8)> fn);   // committed text
    Subscription onTextEditing(std::function<void(const TextEditing&)> fn);      // composition in progress
    Subscription onResize(std::function<void(int width, int height)> fn);
    Subscription onActivate(std::function<void()> fn);
    Subscription onDeactivate(std::function<void()> fn);
    Subscription onExiting(std::function<void()> fn);

    // --- timers, fired inside the frame on the main thread, in due order (ties: the order set) ---
    // An interval that fell behind fires once and skips the ticks it missed.
    Subscription setTimeout(int delayMs, std::function<void()> fn);
    Subscription setInterval(int periodMs, std::function<void()> fn);

    // --- text input: the input method, for the one field that has the focus ---
    // The area is the field's, so the input method's candidate list opens beside it.
    void startTextInput(const StageArea& field);
    void setTextInputArea(const StageArea& field);   // the field moved; ignored while text input is off
    void stopTextInput();
    bool textInputActive() const;
    StageArea textInputArea() const;

    // --- clipboard: the system's; a headless application's is private to the process ---
    Clipboard& clipboard();
    void setClipboard(std::shared_ptr<Clipboard> clipboard);   // nullptr: back to the default

    // --- drawing ---
    // A frame renders and presents only when its picture is due: the scene asks whenever what it
    // shows changes, the application itself when the window was resized or uncovered or the
    // renderer lost its textures, and the first frame always draws. A request made while drawing
    // is for the next frame. Frames that draw nothing still run every other phase, at the
    // display's rate unless a frame allows sleep (below), so timers, step machines and tweens
    // see each frame as before. While the window is hidden or minimised nothing is drawn: a
    // picture due stays due until the window shows.
    void requestRender();
    bool renderRequested() const;
    int64_t framesPresented() const;
    // How many times the renderer lost what it had drawn into textures (or its textures).
    int64_t renderResets() const;

    // A frame whose listeners need no frame sooner than maxMs from now (a still table waiting
    // for the player, whose clock shows its next second then) lets the loop sleep: it waits for
    // an event, the next timer or that time, whichever comes first, instead of running at the
    // display's rate. A picture still to draw, a finger or button held down, or requestFrame in
    // the same frame keeps the rate. Each frame that may sleep says so again.
    void allowSleep(int maxMs);
    // Something runs on frames (tweens, say): the next frame comes at the display's rate.
    void requestFrame();
    // A load stepping through its frames, one step a frame, whose passing pictures nobody needs
    // to see for a whole period: the next frame starts as soon as this one ends instead of at the
    // display's next period. A frame that allows sleep still sleeps. Each frame that may hurry
    // says so again.
    void hurryFrame();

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
    void step(int elapsedMs);                // one frame: events, timers, enter-frame, then render and
                                             // present when due;
                                             // with a ManualClock it first advances the clock by elapsedMs
    void injectTouch(const TouchPoint& point);
    void injectKey(int keyCode, int modifiers = 0);
    void injectTextInput(const std::string& utf8);
    void injectTextEditing(const TextEditing& editing);
    void injectResize(int width, int height);   // resizes the window; onResize follows in the next step
    void injectActivate();
    void injectDeactivate();

private:
    friend struct detail::Native;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Plain diagnostic output with no levels: one line on stderr, or to the sink when one is set.
// Control characters in the text (line breaks included) arrive as escapes such as "\r", "\n" and
// "\x1b", so that no text, wherever it came from, can make a line of its own.
void trace(const std::string& text);
void setTraceSink(std::function<void(const std::string&)> sink);   // nullptr: back to stderr

}
