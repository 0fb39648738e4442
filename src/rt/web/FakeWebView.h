#pragma once
#include "rt/web/WebView.h"

#include <string>
#include <vector>

namespace rt::web {

// A web view that shows nothing and remembers what it was asked, for tests of the views' owners.
// Loads are only recorded; a test plays the navigations that a page would make with navigate().
// The test keeps its own reference, so the fake outlives an owner that releases it.
class FakeWebView : public WebView {
public:
    void setViewport(const Viewport& viewport) override;
    Viewport viewport() const override { return _viewport; }
    void loadUrl(const std::string& url) override;
    void reload() override { ++_reloads; }
    std::string location() const override { return _location; }
    void close() override;
    bool closed() const override { return _closed; }
    void setHiddenWhileEmpty(bool on) override { _hiddenWhileEmpty = on; }
    bool hiddenWhileEmpty() const { return _hiddenWhileEmpty; }

    // Announces a navigation of the main frame as the page would; when the location rule and the
    // owner let it go ahead the view moves there and reports the change and a completed load.
    // Returns whether it went ahead (a view closed by the handler does not). userGesture: the
    // player tapped, rather than a script navigating.
    bool navigate(const std::string& url, bool userGesture = true);
    void fail(const std::string& message);

    const std::vector<std::string>& loads() const { return _loads; }
    const std::vector<Viewport>& viewports() const { return _viewports; }
    int reloads() const { return _reloads; }

private:
    Viewport _viewport;
    std::string _location;
    std::string _ownUrl;
    std::vector<std::string> _loads;
    std::vector<Viewport> _viewports;
    int _reloads = 0;
    bool _closed = false;
    bool _hiddenWhileEmpty = false;
};

}
