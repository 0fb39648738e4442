#include "game/IconBanner.h"

#include <cmath>
#include <stdexcept>

#include "game/AdNetworkSetting.h"
#include "game/GameScreen.h"
#include "game/IconBannerPage.h"
#include "game/WebViewPlacement.h"
#include "rt/app/Application.h"
#include "rt/fs/Directories.h"
#include "rt/web/Browser.h"
#include "rt/web/WebViewHost.h"

IconBanner::~IconBanner() { remove(); }

bool IconBanner::show(const rt::gpu::Rectangle& rc, bool half, double screenDpi) {
    remove();
    rt::app::trace("createIconBanner");
    AdNetworkSetting::loadSiteSettings();
    const int density = int(std::trunc(screenDpi / WebViewPlacement::pageZoom(rc)));
    const rt::fs::Folder folder = rt::fs::Directories::current().temporaryDirectory();
    // The page is written before any view exists, so a failed write leaves nothing on screen.
    try {
        folder.writeText(IconBannerPage::FILE_NAME, IconBannerPage::text(density, half));
    } catch (const std::exception& error) {
        rt::app::trace(std::string("error: the icon banner page cannot be written: ") + error.what());
        return false;
    }
    _pageAddress = folder.url(IconBannerPage::FILE_NAME);
    rt::app::trace(_pageAddress);
    _webView = rt::web::WebViewHost::instance().createWebView();
    _webView->setHiddenWhileEmpty(true);   // without its network the page draws no empty box
    _webView->setViewport(WebViewPlacement::viewportOf(rc));
    _webView->onLocationChanging([this](const std::string& url, bool& cancel) { onLocationChanging(url, cancel); });
    _webView->loadUrl(_pageAddress);
    return true;
}

void IconBanner::remove() {
    if (!_webView) return;
    _webView->onLocationChanging({});
    _webView->close();
    _webView.reset();
}

std::optional<rt::web::Viewport> IconBanner::webViewRect() const {
    if (!_webView) return std::nullopt;
    return _webView->viewport();
}

std::string IconBanner::traceable(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    const std::string& id = GameScreen::mobileid;
    if (id.empty()) return shown;
    for (auto at = shown.find(id); at != std::string::npos; at = shown.find(id, at + 3)) shown.replace(at, id.size(), "...");
    return shown;
}

// Only our own page loads here. The page is the ad's, and the ad's links must not take the banner
// anywhere: web addresses go to the system browser (the view only announces the navigations a
// tap starts), and local files, scripts, data and other schemes are refused outright.
void IconBanner::onLocationChanging(const std::string& url, bool& cancel) const {
    rt::app::trace("icon banner location " + traceable(url));
    if (url == _pageAddress) return;
    cancel = true;
    if (rt::web::isWebAddress(url)) {
        rt::web::openInBrowser(url);
        return;
    }
    rt::app::trace("icon banner: refused a location that is no web address");
}
