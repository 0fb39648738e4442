#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace rt::web {

// A rectangle of the game window in device pixels.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Viewport&) const = default;
};

// A native web page floating over the game window. Each event has one handler, the view's owner;
// setting another replaces it and an empty one removes it. Handlers run on the main thread, inside
// the frame's WebViewHost::pump(), and a handler may release the view: nothing of the view is
// touched after it returns.
class WebView {
public:
    // Called before the main frame moves to a page, the first load included; setting cancel keeps
    // the view where it is. Addresses the location rule (mayOpen) refuses are never offered.
    using LocationChanging = std::function<void(const std::string& url, bool& cancel)>;
    using LocationChange = std::function<void(const std::string& url)>;
    using Complete = std::function<void()>;
    using Error = std::function<void(const std::string& message)>;

    WebView();
    virtual ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    virtual void setViewport(const Viewport& viewport) = 0;
    virtual Viewport viewport() const = 0;
    virtual void loadUrl(const std::string& url) = 0;        // throws std::runtime_error for an empty address
    void loadFile(const std::filesystem::path& file);          // a local page, by its rt::fs::FileUrl address
    virtual void reload() = 0;
    virtual std::string location() const = 0;                  // the address shown, "" before the first page
    virtual void close() = 0;                                  // hides the view for good and drops its handlers
    virtual bool closed() const = 0;
    // For pages that may well have nothing to show, an ad without its network above all: while
    // the page shows no picture, frame or text the view stays off the screen, so it draws no
    // empty box, and its viewport is kept. Set before the page loads.
    virtual void setHiddenWhileEmpty(bool on) = 0;

    void onLocationChanging(LocationChanging handler);
    // Inside a LocationChanging handler: whether the player's own tap or click started this
    // navigation, rather than the page's scripts.
    bool userGesture() const { return _userGesture; }
    void onLocationChange(LocationChange handler);
    void onComplete(Complete handler);
    void onError(Error handler);

protected:
    struct Listeners {
        LocationChanging locationChanging;
        LocationChange locationChange;
        Complete complete;
        Error error;
    };

    // Each announcer calls a copy of the handler, so a handler that releases the view or replaces
    // itself is safe; they return without touching the view afterwards.
    bool announceLocationChanging(const std::string& url, bool userGesture = false);   // true when the owner let it go ahead
    void announceLocationChange(const std::string& url);
    void announceComplete();
    void announceError(const std::string& message);
    void dropListeners();
    // The location rule of every main-frame navigation: web addresses (http, https) may load when
    // the owner lets them; a local file only when it is the address the owner itself loaded (ownUrl);
    // any other scheme never.
    static bool mayOpen(const std::string& url, const std::string& ownUrl);
    // For events delivered later: expires when the view is released.
    std::weak_ptr<Listeners> listeners() const { return _listeners; }
    static void announceError(const std::weak_ptr<Listeners>& listeners, const std::string& message);

private:
    std::shared_ptr<Listeners> _listeners;
    bool _userGesture = false;
};

}
