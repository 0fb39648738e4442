/*
 * Opens one window through SDL and drives it frame by frame until something asks to exit. SDL
 * events and injected input meet in one queue, which a frame empties first; due timers,
 * enter-frame listeners and, when a picture is due, render listeners and the present follow.
 * Phases talk through flags on the shared Impl: listeners mark a render, a sleep or an exit, and
 * the frame or the loop acts on it afterwards. Callbacks run behind a catch-all, so an exception
 * in one reaches the error handler and the frame carries on. Start-up picks the video driver and
 * renderer before the window exists, and teardown runs in the reverse order.
 */
#include "rt/app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <variant>

#include "rt/app/Clock.h"
#include "rt/app/MemoryClipboard.h"
#include "rt/app/detail/DeviceLanguage.h"
#include "rt/app/detail/DisplayLoss.h"
#include "rt/app/detail/FramePacer.h"
#include "rt/app/detail/ListenerList.h"
#include "rt/app/detail/Native.h"
#include "rt/app/detail/SignalBridge.h"
#include "rt/app/detail/SystemClipboard.h"
#include "rt/app/detail/TextInput.h"
#include "rt/app/detail/TimerQueue.h"
#include "rt/app/detail/TouchTracker.h"

namespace rt::app {

using namespace detail;

namespace {

constexpr const char* APPLICATION_ID = "com.quorvane.spider";
// Stands in for a headless run's density and for a display that reports none or one outside the
// two bounds below, which are themselves accepted.
constexpr double FALLBACK_DPI = 160;
constexpr double MIN_SANE_DPI = 50;
constexpr double MAX_SANE_DPI = 2000;
constexpr int DECORATION_ALLOWANCE = 64;   // title bar and panels, which the usable bounds may still include
constexpr int MIN_WINDOW_HEIGHT = 320;

Application* s_current = nullptr;

// Start-up errors promise a single line, and text from SDL may hold breaks. Each break character
// becomes one space, so "a\r\nb" ends up with two spaces.
std::string oneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

// A machine without a GPU render node would run GL through a software rasteriser, which costs
// more start-up time and memory than SDL's own software renderer and draws this game no faster.
bool gpuAvailable() {
    // The error_code overload yields an empty range when the directory is missing or unreadable,
    // so that case falls through to false instead of throwing.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        // Searching backwards from position 0 makes this a prefix test: "renderD128" matches,
        // "card0" does not.
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

// Asked twice during start-up, once for the framebuffer hint before SDL_Init and once to choose
// the renderer. Both uses need the same answer, or the window surface and the renderer would be
// set up for different paths.
bool softwareRendering(bool headless) {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return headless || (driver && SDL_strcasecmp(driver, "software") == 0) || !gpuAvailable();
}

// The window systems whose display the environment names, as SDL's driver list.
std::string namedWindowSystems() {
    // Only the presence of each variable counts. With both set the result is "x11,wayland", and
    // SDL tries the names in that order; with neither it is empty, which the caller treats as
    // having no display.
    std::string names = std::getenv("DISPLAY") ? "x11" : "";
    if (std::getenv("WAYLAND_DISPLAY")) names += names.empty() ? "wayland" : ",wayland";
    return names;
}

// SDL's video and event subsystems for the application's lifetime. The hints go before SDL_Init:
// signals are ours, touches are not doubled as mouse events, and the screen may sleep until the
// game asks to keep it awake.
struct SdlVideo {
    explicit SdlVideo(bool headless) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // Compositions longer than the short event's 32 bytes (a few Japanese words) arrive whole.
        SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
        if (headless) {
            // Override priority beats a driver named in the environment, which a plain SDL_SetHint
            // would leave in force. A headless run therefore stays offscreen whatever the user's
            // shell sets.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
            SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
        }
        const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        // Copied before later hint calls can replace the string SDL returned. An empty value means
        // nobody chose a driver, and the steps below, including those after SDL_Init, depend on
        // that distinction.
        const std::string requested = hint ? hint : "";
        // With the software renderer, presenting through a GL window surface only adds a GL
        // driver's start-up time and memory (tens of MB for a software GL); the plain
        // framebuffer path shows the same pixels.
        if (requested == "offscreen" || softwareRendering(headless))
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SDL probes every window system it knows, and one that the environment does not name
        // only adds its own complaints to ours (Wayland's about XDG_RUNTIME_DIR, for one).
        if (requested.empty()) {
            const std::string named = namedWindowSystems();
            if (named.empty()) fail("no X11 or Wayland display is available");
            SDL_SetHint(SDL_HINT_VIDEODRIVER, named.c_str());
        }
        const int initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (requested.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);   // the next start reads the environment anew
        if (initialised != 0) fail(SDL_GetError());
        // With no X11 or Wayland display SDL quietly falls back to a driver that shows nothing.
        const std::string driver = SDL_GetCurrentVideoDriver();
        // A driver that shows nothing is accepted only if its name occurs in the request:
        // "offscreen" asked for and obtained passes, while "dummy" obtained without asking is an
        // error.
        if ((driver == "offscreen" || driver == "dummy") && requested.find(driver) == std::string::npos)
            fail("no X11 or Wayland display is available");
    }
    // Impl declares this object before the window and renderer, so they are destroyed first and
    // SDL shuts down last.
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

private:
    // Throwing from the constructor means the destructor will not run, so SDL is shut down here.
    // The reason arrives as a std::string, already copied out of SDL's error buffer before
    // SDL_Quit.
    [[noreturn]] static void fail(const std::string& why) {
        SDL_Quit();
        throw std::runtime_error(oneLine("no display: " + why));
    }
};

// Portrait 9:16, as tall as the usable display allows.
SDL_Point phoneSize() {
    // These values remain if the display query fails: 768 less the allowance gives a height of
    // 704, and 704 * 9 / 16 a width of 396.
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    int height = std::max(MIN_WINDOW_HEIGHT, usable.h - DECORATION_ALLOWANCE);
    int width = height * 9 / 16;
    // On a narrow display the width decides instead. With 500 x 1200 usable, the height of 1136
    // would need a width of 639, so the window becomes 500 x 888.
    if (width > usable.w && usable.w > 0) {
        width = usable.w;
        height = width * 16 / 9;
    }
    return {width, height};
}

SDL_Window* openWindow(const Options& options) {
    // A requested size counts only when both dimensions are positive; one alone is ignored in
    // favour of the phone shape.
    const SDL_Point size = options.width > 0 && options.height > 0 ? SDL_Point{options.width, options.height} : phoneSize();
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          size.x, size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) throw std::runtime_error(oneLine(std::string("no display: cannot open a window: ") + SDL_GetError()));
    return window;
}


// Falls back to the software renderer when no accelerated one can be made, and throws only if that
// fails too. The caller must own the window already, so that a throw here still closes it.
SDL_Renderer* createRenderer(SDL_Window* window, bool software) {
    SDL_Renderer* renderer =
        software ? nullptr : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) throw std::runtime_error(oneLine(std::string("cannot create a renderer: ") + SDL_GetError()));
    return renderer;
}

// Asks the renderer itself, since the software fallback is created without vsync. The pacer is
// told the answer and must not count on a present that blocks when there is none.
bool presentsOnVsync(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

double displayDpi(SDL_Window* window) {
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return FALLBACK_DPI;
    // NaN, infinities and values outside 50 to 2000 are replaced: a reported 96 is kept, a
    // reported 0 becomes 160.
    return std::isfinite(dpi) && dpi >= MIN_SANE_DPI && dpi <= MAX_SANE_DPI ? dpi : FALLBACK_DPI;
}

// Folds Escape and the platform's Back key into one code, so listeners test a single value; other
// keys keep SDL's key symbol.
int keyCodeOf(const SDL_Keysym& key) {
    const bool back = key.sym == SDLK_ESCAPE || key.scancode == SDL_SCANCODE_AC_BACK;
    return back ? KeyEvent::KEY_BACK : static_cast<int>(key.sym);
}

// SDL's KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover the left and right key. Ctrl and Shift
// together give 2 | 1 = 3; other modifiers, such as Caps Lock, are dropped.
int modifiersOf(const SDL_Keysym& key) {
    return (key.mod & KMOD_SHIFT ? KeyEvent::MOD_SHIFT : 0) | (key.mod & KMOD_CTRL ? KeyEvent::MOD_CTRL : 0) |
           (key.mod & KMOD_ALT ? KeyEvent::MOD_ALT : 0);
}

// Merges several lambdas into one visitor, with overload resolution choosing the branch by type.
// An Input alternative that no branch accepts fails to compile.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Lets the template arguments be deduced from the lambdas, whose types cannot be written out.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Input waiting for the next frame, from SDL or injected.
struct KeyInput {
    int code;
    int modifiers;
};
// Owns its text, because the SDL event it came from is overwritten by the next poll.
struct TypedInput {
    std::string utf8;
};
// Carries no size: the handler reads the renderer's current output size, so several resizes queued
// in one frame lead to one notification with the final size.
struct ResizeInput {};
struct ActivateInput {};
struct DeactivateInput {};
using Input =
    std::variant<TouchPoint, KeyInput, TypedInput, TextEditing, ResizeInput, ActivateInput, DeactivateInput>;

}

// Member order matters here. Construction runs signals, SDL, window, renderer and later the pacer,
// each needing those before it, and destruction runs backwards. Moving one of these fields can
// leave a handle used before SDL starts or after it quits.
struct Application::Impl {
    // First: a SIGTERM while SDL and the window start up must already send us to the background
    // rather than kill the process.
    SignalBridge signals;
    SdlVideo sdl;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window;
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer;
    int stageWidth = 0;
    int stageHeight = 0;
    double dpi = FALLBACK_DPI;
    std::string language;
    bool headless = false;
    TextInput textInput;
    StageArea textInputArea;
    std::shared_ptr<Clipboard> clipboard;

    std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
    TouchTracker touches;
    // Whether the left button is held, as last queued. It gates mouse motion, filters repeated
    // button events and keeps the loop from sleeping.
    bool mouseDown = false;
    // Input for the next frame in arrival order, filled by translated SDL events and the inject
    // calls and taken whole by handleInputs.
    std::vector<Input> pending;

    ListenerList<int> enterFrame;
    ListenerList<> render;
    ListenerList<const TouchPoint&> touch;
    ListenerList<KeyEvent&> keyDown;
    ListenerList<const std::string&> typed;
    ListenerList<const TextEditing&> editing;
    ListenerList<int, int> resize;
    ListenerList<> activate;
    ListenerList<> deactivate;
    ListenerList<> exitingListeners;
    TimerQueue timers;

    std::function<void(const std::exception&)> errorHandler;
    FramePacer pacer;
    // Starts true so that the first frame draws without being asked.
    bool renderDue = true;
    // Tells the pacer whether the frame just run went through a present, which may already have
    // waited for vsync.
    bool presentedLastFrame = false;
    int64_t presented = 0;
    int64_t renderResets = 0;
    int sleepAllowedMs = 0;   // this frame's allowance, 0: none
    bool frameWanted = false;
    bool hurried = false;     // this frame asked for the next at once

    bool keepAwake = false;
    bool launched = false;
    // Raised by requestExit and checked between phases; exitFinished is a separate latch that
    // limits the exiting listeners to one run.
    bool exiting = false;
    bool exitFinished = false;
    int exitCode = 0;

    explicit Impl(const Options& o)
        : sdl(o.headless),
          window(openWindow(o), &SDL_DestroyWindow),
          renderer(createRenderer(window.get(), softwareRendering(o.headless)), &SDL_DestroyRenderer),
          pacer(window.get(), presentsOnVsync(renderer.get())) {
        // The stage is measured in renderer pixels, which exceed the window's own units on a
        // high-DPI display; toStage and toWindow convert between the two.
        SDL_GetRendererOutputSize(renderer.get(), &stageWidth, &stageHeight);
        // An explicit density wins, then the fixed value for headless runs, so that tests do not
        // vary with the machine, then the display's own.
        dpi = o.dpi > 0 ? o.dpi : o.headless ? FALLBACK_DPI : displayDpi(window.get());
        language = o.language.empty() ? DeviceLanguage::detect() : DeviceLanguage::fromLocale(o.language);
        headless = o.headless;
        clipboard = defaultClipboard();
        // The handler captures this Impl, so it has to be uninstalled before the Impl is
        // destroyed; the Application destructor does that.
        if (std::string(SDL_GetCurrentVideoDriver()) == "x11") DisplayLoss::install([this] { displayLost(); });
    }

    // Also called when the clipboard is later set to null, so both routes give the same kind for
    // the same mode.
    std::shared_ptr<Clipboard> defaultClipboard() const {
        if (headless) return std::make_shared<MemoryClipboard>();
        return std::make_shared<SystemClipboard>();
    }

    // --- the error policy ---
    void reportError(const std::exception& error) {
        if (!errorHandler) {
            trace(error.what());
            return;
        }
        // The handler is user code and may throw as well. Its exception is only traced, not
        // reported again, which would risk endless recursion.
        try {
            errorHandler(error);
        } catch (const std::exception& inner) {
            trace(inner.what());
        } catch (...) {
            trace("unknown error in the uncaught-error handler");
        }
    }

    // The one barrier between callbacks and the loop. A thrown value that is not a std::exception
    // is wrapped in one, because the error handler accepts nothing else.
    template <typename F>
    void guarded(F&& f) {
        try {
            f();
        } catch (const std::exception& error) {
            reportError(error);
        } catch (...) {
            reportError(std::runtime_error("unknown error"));
        }
    }

    // Each listener gets its own guard, so one that throws does not keep the rest from running.
    // The arguments are passed on as lvalues rather than forwarded, since a moved-from value would
    // reach the second listener.
    template <typename List, typename... A>
    void notify(List& list, A&&... args) {
        list.dispatch([&](const auto& fn) {
            guarded([&] { fn(args...); });
            return true;
        });
    }

    // --- input ---
    SDL_FPoint toStage(int x, int y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window.get(), &w, &h);
        // A 400-wide window over an 800-wide stage gives a factor of 2, so x = 50 becomes 100. A
        // window without size uses 1 to avoid dividing by zero.
        const float sx = w > 0 ? static_cast<float>(stageWidth) / w : 1.0f;
        const float sy = h > 0 ? static_cast<float>(stageHeight) / h : 1.0f;
        return {x * sx, y * sy};
    }

    // SDL places the candidate list in window coordinates, which high-DPI windows scale.
    SDL_Rect toWindow(const StageArea& area) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window.get(), &w, &h);
        const double sx = stageWidth > 0 ? double(w) / stageWidth : 1.0;
        const double sy = stageHeight > 0 ? double(h) / stageHeight : 1.0;
        // Near edges round down and far edges up, so the result covers the whole field. At a scale
        // of 0.5, x = 5 and width = 6 give left 2, right 6 and width 4.
        const int left = int(std::floor(area.x * sx)), top = int(std::floor(area.y * sy));
        return {left, top, int(std::ceil((area.x + area.width) * sx)) - left,
                int(std::ceil((area.y + area.height) * sy)) - top};
    }

    void queueTouch(int id, TouchPhase phase, SDL_FPoint at) {
        pending.emplace_back(TouchPoint{id, phase, at.x, at.y});
    }

    // Presents the left button as finger 0: press, drag and release become Began, Moved and Ended.
    // Hovering queues nothing, and events SDL made up from touches are skipped, as translateFinger
    // handles the real ones.
    void translateMouse(const SDL_Event& e) {
        if (e.type == SDL_MOUSEMOTION) {
            if (mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                queueTouch(0, TouchPhase::Moved, toStage(e.motion.x, e.motion.y));
            return;
        }
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // A second press without a release, or a release without a press, is dropped, so Began and
        // Ended from the mouse alternate.
        if (down == mouseDown) return;
        mouseDown = down;
        queueTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, toStage(e.button.x, e.button.y));
    }

    void translateFinger(const SDL_TouchFingerEvent& f) {
        // SDL gives finger positions as fractions of the window: 0.25 across a 1080-wide stage is
        // 270.
        const SDL_FPoint at{f.x * stageWidth, f.y * stageHeight};
        if (f.type == SDL_FINGERDOWN) {
            queueTouch(touches.acquire(f.touchId, f.fingerId), TouchPhase::Began, at);
            return;
        }
        const int id = touches.find(f.touchId, f.fingerId);
        // A move or lift whose press was not recorded has no id to report and is dropped.
        if (id < 0) return;
        // The id was looked up first because releasing ends the finger's entry; the Ended point
        // still carries it.
        if (f.type == SDL_FINGERUP) touches.release(f.touchId, f.fingerId);
        queueTouch(id, f.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, at);
    }

    void translate(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            // Queued rather than acted on, so input that arrived before the close is handled
            // first.
            pending.emplace_back(DeactivateInput{});
            break;
        case SDL_WINDOWEVENT:
            translateWindow(e.window);
            break;
        // The renderer's textures, or what it drew, are gone.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The count lets drawing code compare it with a value it kept and rebuild its
            // textures; the flag makes sure a frame follows.
            ++renderResets;
            renderDue = true;
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so holding Back counts as one press.
            if (!e.key.repeat) pending.emplace_back(KeyInput{keyCodeOf(e.key.keysym), modifiersOf(e.key.keysym)});
            break;
        case SDL_TEXTINPUT:
            pending.emplace_back(TypedInput{e.text.text});
            break;
        case SDL_TEXTEDITING:
        case SDL_TEXTEDITING_EXT:
            pending.emplace_back(*TextInput::editingOf(e));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            translateMouse(e);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            translateFinger(e.tfinger);
            break;
        default:
            break;
        }
    }

    // A window uncovered, shown again or resized shows nothing of the last frame until the next.
    void translateWindow(const SDL_WindowEvent& w) {
        switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            pending.emplace_back(ResizeInput{});
            renderDue = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            renderDue = true;
            break;
        default:
            break;
        }
    }

    // An event that arrived while the loop waited for the next frame; true when it was discrete
    // input, which may start that frame at once.
    bool takeWaitingEvent(const SDL_Event& e) {
        // Translating an event queues at most one input, so an unchanged size means nothing for
        // listeners arrived. Finger and mouse moves are queued but return false, so a stream of
        // them cannot push frames past the display's rate.
        const size_t before = pending.size();
        translate(e);
        if (pending.size() == before) return false;
        const auto* touch = std::get_if<TouchPoint>(&pending.back());
        return !touch || touch->phase != TouchPhase::Moved;
    }

    void pumpEvents() {
        DisplayLoss::keepInstalled();
        SDL_Event e;
        while (SDL_PollEvent(&e)) translate(e);
        // A signal takes the same queued path as closing the window, behind the events just
        // polled, so no listener runs inside a signal handler.
        if (signals.take()) pending.emplace_back(DeactivateInput{});
    }

    void dispatchKey(const KeyInput& key) {
        const int code = key.code;
        // One event object is shared by the listeners, so a flag set by one is visible to the next
        // and to the Back test below. Stopping propagation alone does not keep the application
        // open; that takes preventDefault.
        KeyEvent event(code, key.modifiers);
        keyDown.dispatch([&](const auto& fn) {
            guarded([&] { fn(event); });
            return !event.isStopped();
        });
        // Back that no screen took leaves the application, as the device's default does.
        if (code == KeyEvent::KEY_BACK && !event.isDefaultPrevented()) sendToBackground();
    }

    void applyResize() {
        // Set before the size comparison, so a resize that ends at the old size still redraws the
        // window although no listener is told.
        renderDue = true;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer.get(), &w, &h);
        if (w == stageWidth && h == stageHeight) return;
        stageWidth = w;
        stageHeight = h;
        notify(resize, w, h);
    }

    void handle(const Input& input) {
        std::visit(Overloaded{
                       [&](const TouchPoint& p) {
                           // The tracker learns of the point before the listeners run, so its
                           // record is current even if one of them throws.
                           touches.note(p);
                           notify(touch, p);
                       },
                       [&](const KeyInput& k) { dispatchKey(k); },
                       [&](const TypedInput& t) { notify(typed, t.utf8); },
                       [&](const TextEditing& t) { notify(editing, t); },
                       [&](const ResizeInput&) { applyResize(); },
                       [&](const ActivateInput&) { notify(activate); },
                       [&](const DeactivateInput&) { sendToBackground(); },
                   },
                   input);
    }

    void handleInputs() {
        // Takes the queue away before walking it. A listener that injects input appends to a fresh
        // vector, leaving this loop's iterators valid and the new input for the next step.
        const auto inputs = std::exchange(pending, {});
        for (const auto& input : inputs) {
            // Once something has asked to exit, the inputs left in this batch are discarded.
            if (exiting) return;
            handle(input);
        }
        // Points the tracker adds for this frame go out after the queued ones, to the same
        // listeners.
        for (const auto& still : touches.endFrame()) notify(touch, still);
    }

    // --- lifecycle ---
    void sendToBackground() {
        // Listeners run before the exit is requested, so one that calls exit(3) fixes the code at
        // 3 and the 0 below is ignored.
        notify(deactivate);
        requestExit(0);
    }

    // With the display gone the application goes to the background as on a close, so the game in
    // play is saved; the exiting listeners, which may still reach for the display, do not run.
    void displayLost() {
        // An application already on its way out has nothing more to announce, so deactivate is not
        // raised a second time by this route.
        if (exiting) return;
        notify(deactivate);
        requestExit(1);
    }

    // Only records the wish; nothing is unwound. The current phase completes its listeners, and
    // the checks in runFrame and run stop what would follow.
    void requestExit(int code) {
        if (exiting) return;
        exiting = true;
        exitCode = code;
    }

    // Reached from both step and run. The latch is set before the listeners run, so a nested call
    // from one of them does nothing.
    void finishExit() {
        if (exitFinished) return;
        exitFinished = true;
        notify(exitingListeners);
    }

    // One frame, with an exit check after each phase that can run callbacks. The per-frame wishes
    // are cleared first, so they last for a single frame and even an activate listener can set
    // them anew.
    void runFrame(int elapsedMs) {
        sleepAllowedMs = 0;
        frameWanted = false;
        hurried = false;
        if (!launched) {
            launched = true;
            notify(activate);
        }
        pumpEvents();
        handleInputs();
        if (exiting) return;
        // Timers run after input and before enter-frame, so enter-frame listeners see the results
        // of both. One clock reading serves the whole pass.
        timers.fireDue(clock->nowMs(), [this](const TimerQueue::Callback& fn) { guarded(fn); });
        if (exiting) return;
        notify(enterFrame, elapsedMs);
        if (exiting) return;
        drawIfDue();
    }

    // A window out of sight keeps its frame due until it shows again.
    bool outOfSight() const {
        // A headless window counts as visible whatever its flags, so offscreen runs still draw.
        return !headless && (SDL_GetWindowFlags(window.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
    }

    // How long the loop may sleep after this frame: 0 unless the frame allowed it and nothing
    // else needs the next frame sooner.
    int sleepMs() const {
        // Pending input here was queued by this frame's own listeners and would otherwise wait out
        // the sleep.
        if (sleepAllowedMs <= 0 || frameWanted || !pending.empty() || touches.anyDown() || mouseDown) return 0;
        // A picture that is due blocks sleep only if it can be drawn; otherwise a minimised window
        // would keep the loop busy for nothing.
        if (renderDue && !outOfSight()) return 0;
        int64_t ms = sleepAllowedMs;
        // The nearest timer shortens the sleep: with 1000 ms allowed and a timer due in 300 the
        // result is 300. An overdue timer gives a negative value, returned as 0.
        if (const auto due = timers.nextDue()) ms = std::min(ms, *due - clock->nowMs());
        return ms > 0 ? static_cast<int>(ms) : 0;
    }

    void drawIfDue() {
        presentedLastFrame = renderDue && !outOfSight();
        if (!presentedLastFrame) return;
        // Cleared before the listeners run, so a request made by one of them survives and marks
        // the next frame. Clearing it afterwards would lose that request.
        renderDue = false;
        notify(render);
        SDL_RenderPresent(renderer.get());
        ++presented;
    }
};

// The instance is registered only after Impl is built. If start-up throws, the slot stays empty
// and another attempt is allowed.
Application::Application(const Options& options) {
    if (s_current) throw std::runtime_error("an application is already running");
    _impl = std::make_unique<Impl>(options);
    s_current = this;
}

Application::~Application() {
    // The body runs before _impl is destroyed, so the display-loss handler is removed while the
    // object it captured still exists. From the next line on, current() returns null, even to code
    // run during teardown.
    DisplayLoss::uninstall();
    s_current = nullptr;
}

Application* Application::current() {
    return s_current;
}

int Application::stageWidth() const { return _impl->stageWidth; }
int Application::stageHeight() const { return _impl->stageHeight; }
double Application::dpi() const { return _impl->dpi; }
std::string Application::language() const { return _impl->language; }
std::string Application::applicationId() const { return APPLICATION_ID; }
std::string Application::version() const { return SPIDER_APP_VERSION; }

// Lends the raw handles to code inside the library. Ownership stays with Impl, so they must not be
// destroyed by the borrower or kept beyond the application.
SDL_Window* detail::Native::window(const Application& application) { return application._impl->window.get(); }
SDL_Renderer* detail::Native::renderer(const Application& application) { return application._impl->renderer.get(); }

Clock& Application::clock() {
    return *_impl->clock;
}

// Null restores a steady clock. Timers store absolute due times taken from the clock in use when
// they were set, so a replacement belongs before the first timer.
void Application::setClock(std::shared_ptr<Clock> clock) {
    _impl->clock = clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

// The returned Subscription has to be kept, here and in the registrations below: discarding it
// destroys it, which cancels the listener at once.
Subscription Application::onEnterFrame(std::function<void(int)> fn) { return _impl->enterFrame.add(std::move(fn)); }
Subscription Application::onRender(std::function<void()> fn) { return _impl->render.add(std::move(fn)); }
Subscription Application::onTouch(std::function<void(const TouchPoint&)> fn) { return _impl->touch.add(std::move(fn)); }
Subscription Application::onKeyDown(std::function<void(KeyEvent&)> fn) { return _impl->keyDown.add(std::move(fn)); }
Subscription Application::onTextInput(std::function<void(const std::string&)> fn) {
    return _impl->typed.add(std::move(fn));
}
Subscription Application::onTextEditing(std::function<void(const TextEditing&)> fn) {
    return _impl->editing.add(std::move(fn));
}
Subscription Application::onResize(std::function<void(int, int)> fn) { return _impl->resize.add(std::move(fn)); }
Subscription Application::onActivate(std::function<void()> fn) { return _impl->activate.add(std::move(fn)); }
Subscription Application::onDeactivate(std::function<void()> fn) { return _impl->deactivate.add(std::move(fn)); }
Subscription Application::onExiting(std::function<void()> fn) { return _impl->exitingListeners.add(std::move(fn)); }

Subscription Application::setTimeout(int delayMs, std::function<void()> fn) {
    // The due time is absolute: set at 5000 with a delay of 250, it is 5250. Negative delays count
    // as 0, and the period of -1 marks a timer that does not repeat.
    return _impl->timers.add(_impl->clock->nowMs() + std::max(0, delayMs), -1, std::move(fn));
}

Subscription Application::setInterval(int periodMs, std::function<void()> fn) {
    // The clamp also keeps a negative period from being taken for the one-shot marker. The first
    // tick comes one full period from now.
    const int period = std::max(0, periodMs);
    return _impl->timers.add(_impl->clock->nowMs() + period, period, std::move(fn));
}

void Application::startTextInput(const StageArea& field) {
    // Kept in stage pixels for textInputArea(), while the input method receives the converted
    // window rectangle.
    _impl->textInputArea = field;
    _impl->textInput.start(_impl->toWindow(field));
}

void Application::setTextInputArea(const StageArea& field) {
    if (!_impl->textInput.active()) return;
    _impl->textInputArea = field;
    _impl->textInput.moveTo(_impl->toWindow(field));
}

void Application::stopTextInput() { _impl->textInput.stop(); }
bool Application::textInputActive() const { return _impl->textInput.active(); }
StageArea Application::textInputArea() const { return _impl->textInputArea; }

Clipboard& Application::clipboard() { return *_impl->clipboard; }

void Application::setClipboard(std::shared_ptr<Clipboard> clipboard) {
    _impl->clipboard = clipboard ? std::move(clipboard) : _impl->defaultClipboard();
}

void Application::setKeepAwake(bool on) {
    // SDL's switch is about the screen saver, so keeping awake means disabling it.
    on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    _impl->keepAwake = on;
}

bool Application::keepAwake() const { return _impl->keepAwake; }

void Application::requestRender() { _impl->renderDue = true; }
bool Application::renderRequested() const { return _impl->renderDue; }
int64_t Application::framesPresented() const { return _impl->presented; }
int64_t Application::renderResets() const { return _impl->renderResets; }
// The last call in a frame wins, and 0 or less withdraws an earlier allowance. A call between
// frames has no effect, since the next frame starts by clearing it.
void Application::allowSleep(int maxMs) { _impl->sleepAllowedMs = std::max(0, maxMs); }
void Application::requestFrame() { _impl->frameWanted = true; }
void Application::hurryFrame() { _impl->hurried = true; }

void Application::setUncaughtErrorHandler(std::function<void(const std::exception&)> fn) {
    _impl->errorHandler = std::move(fn);
}

// Passes each step the time since the previous one began, so waiting and sleeping are included in
// what listeners receive as elapsed.
int Application::run() {
    auto& d = *_impl;
    int64_t previous = d.clock->nowMs();
    // Handed to the pacer so that events arriving during a wait enter the same queue; a true
    // result lets the next frame start early.
    const auto take = [&d](const SDL_Event& e) { return d.takeWaitingEvent(e); };
    while (!d.exiting) {
        d.pacer.frameStarted();
        const int64_t now = d.clock->nowMs();
        step(static_cast<int>(now - previous));
        previous = now;
        if (d.exiting) break;
        // An allowed sleep takes precedence over hurrying, and hurrying merely leaves out the wait
        // for the display's period.
        if (const int sleep = d.sleepMs(); sleep > 0) d.pacer.sleep(sleep, take);
        else if (!d.hurried) d.pacer.wait(d.presentedLastFrame, take);
    }
    // Covers an exit requested before run() was called, when the loop body does not execute at
    // all; otherwise step has done this already.
    d.finishExit();
    return d.exitCode;
}

void Application::exit(int code) { _impl->requestExit(code); }
bool Application::exiting() const { return _impl->exiting; }
int Application::exitCode() const { return _impl->exitCode; }

void Application::step(int elapsedMs) {
    auto& d = *_impl;
    if (!d.exiting) {
        // The manual clock moves before the frame, so a timeout of 100 ms fires during a
        // step(150). With another clock, elapsedMs only reaches the enter-frame listeners and does
        // not affect timers.
        if (auto* manual = dynamic_cast<ManualClock*>(d.clock.get())) manual->advance(elapsedMs);
        d.runFrame(elapsedMs);
    }
    // Also completes an exit requested between steps, without running a frame.
    if (d.exiting) d.finishExit();
}

// Injected input skips the SDL translation: touch ids are used as given, and a Back press has to
// be sent as KEY_BACK, because Escape's own symbol is not converted.
void Application::injectTouch(const TouchPoint& point) { _impl->pending.emplace_back(point); }
void Application::injectKey(int keyCode, int modifiers) { _impl->pending.emplace_back(KeyInput{keyCode, modifiers}); }
void Application::injectTextInput(const std::string& utf8) { _impl->pending.emplace_back(TypedInput{utf8}); }
void Application::injectTextEditing(const TextEditing& editing) { _impl->pending.emplace_back(editing); }
void Application::injectActivate() { _impl->pending.emplace_back(ActivateInput{}); }
void Application::injectDeactivate() { _impl->pending.emplace_back(DeactivateInput{}); }

void Application::injectResize(int width, int height) {
    // SDL may report this size change as well. The extra entry does no more than mark a redraw,
    // because applyResize then finds the size already current.
    SDL_SetWindowSize(_impl->window.get(), width, height);
    _impl->pending.emplace_back(ResizeInput{});
}

}
