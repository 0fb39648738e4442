#pragma once
#include "rt/web/WebView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt::app {
class Application;
class Subscription;
}

namespace rt::web {

// What all web views share: the factory that makes them and the pump that runs their pending
// work, once a frame, on the main thread. It never blocks the game. The native views start with
// the first one made or with available(), not before.
class WebViewHost {
public:
    using Factory = std::function<std::shared_ptr<WebView>()>;

    static WebViewHost& instance();

    // Makes the views that the game shows: native ones unless a test or the harness set a factory.
    std::shared_ptr<WebView> createWebView();
    Factory setFactory(Factory factory);          // returns the previous one; empty restores the default

    bool available();                             // starts the native views on the first call; false without a display
    const std::string& failure() const;           // why they are not available
    bool started() const;                         // whether anything has started the native views yet

    void pump();                                  // pending native work and posted tasks; never waits
    void post(std::function<void()> task);        // runs at the next pump

    // Lays views over the application's window and pumps on every enter-frame until cancelled;
    // cancel it before the application goes, as cancelling also lets go of the window.
    rt::app::Subscription attach(rt::app::Application& application);

private:
    WebViewHost() = default;

    std::vector<std::function<void()>> _posted;
    Factory _factory;
};

}
