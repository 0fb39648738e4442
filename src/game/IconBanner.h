#pragma once
#include <memory>
#include <optional>
#include <string>

#include "rt/gpu/Rectangle.h"
#include "rt/web/WebView.h"

// The ad icon banner: a page written to the application's temporary folder and shown in a web
// view of its own. Only the page itself loads inside it. Web links that the player taps leave
// for the system browser; every other kind of address is refused.
class IconBanner {
public:
    IconBanner() = default;
    ~IconBanner();   // the banner goes with it
    IconBanner(const IconBanner&) = delete;
    IconBanner& operator=(const IconBanner&) = delete;

    // Writes the page and shows it at the device rectangle rc. When the page cannot be written
    // no view is made: the failure is traced and false returned. A banner still shown goes first.
    bool show(const rt::gpu::Rectangle& rc, bool half, double screenDpi);
    void remove();   // nothing without a banner; the page file stays

    const std::shared_ptr<rt::web::WebView>& webView() const { return _webView; }
    std::optional<rt::web::Viewport> webViewRect() const;
    const std::string& pageAddress() const { return _pageAddress; }

    // The address as the trace may show it: without its query and fragment, and without the
    // device id anywhere in it.
    static std::string traceable(const std::string& url);

private:
    void onLocationChanging(const std::string& url, bool& cancel) const;

    std::shared_ptr<rt::web::WebView> _webView;
    std::string _pageAddress;
};
