#include "general/AdManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/GameScreen.h"
#include "general/AdPage.h"
#include "rt/ads/AdBanner.h"
#include "rt/fs/Directories.h"
#include "rt/fs/FileUrl.h"
#include "rt/web/Browser.h"
#include "rt/web/WebView.h"
#include "rt/web/WebViewHost.h"

// Held outside static destruction: the manager's banner view belongs to the web-view host, which
// may already be gone when statics are torn down at exit. The application disposes the manager in
// its own shutdown order; one that was never disposed is simply left to the process's end.
std::unique_ptr<AdManager>& AdManager::instance() {
    static auto* manager = new std::unique_ptr<AdManager>();
    return *manager;
}

AdManager& AdManager::curManager() {
    auto& manager = instance();
    if (!manager) manager = std::make_unique<AdManager>();
    return *manager;
}

void AdManager::disposeManager() {
    auto& manager = instance();
    if (manager) manager->removeAd();
    manager.reset();
}

AdManager::AdManager() : _useExtension(GameScreen::lang == "en") { initializeAd(); }

AdManager::~AdManager() { removeWebView(); }

// The extension's banner is made with the deployment's ad unit id, for this screen's density.
void AdManager::initializeAd() {
    if (!_useExtension || _admob) return;
    auto* app = GameScreen::nativeStage();
    const double dpi = app ? app->dpi() : rt::ads::AdBanner::BASE_DPI;
    _admob = std::make_unique<rt::ads::AdBanner>(settings.adUnitId, dpi, std::max(1, nativeScreen().first));
}

std::string AdManager::curAdPos() const { return GameScreen::isPortrait ? adPosPortrait : adPosLandscape; }

std::optional<rt::gpu::Point> AdManager::curAdSize() const { return GameScreen::isPortrait ? portraitSize : landscapeSize; }

// The largest whole multiple of 320 × 50 that the short side takes; none below 320 px.
void AdManager::resetAdSize() {
    adPosPortrait = "float";
    adPosLandscape = "float";
    bottomSize = rt::gpu::Point{0, 0};
    adType = CMTYPE_320x50;
    const int k = int(std::min(screenSize.x, screenSize.y)) / UNIT_WIDTH;
    portraitSize = rt::gpu::Point{double(UNIT_WIDTH * k), double(UNIT_HEIGHT * k)};
    landscapeSize = portraitSize;
}

std::pair<int, int> AdManager::nativeScreen() const {
    if (auto* app = GameScreen::nativeStage()) return {app->stageWidth(), app->stageHeight()};
    return {int(screenSize.x), int(screenSize.y)};
}

std::optional<AdManager::Placed> AdManager::place(const std::string& position) const {
    const auto& floatPoint = GameScreen::isPortrait ? adFloatPosPortrait : adFloatPosLandscape;
    if (position == "float" && !floatPoint) return std::nullopt;
    const rt::gpu::Point size = curAdSize().value_or(rt::gpu::Point{0, 0});
    const auto [W, H] = nativeScreen();
    Placed rect{0, 0, int(size.x), int(size.y)};
    if (position == "float") {
        rect.x = floatPoint->x < 0 ? int((screenSize.x - size.x) / 2) : int(floatPoint->x);
        rect.y = int(floatPoint->y);
    } else if (!GameScreen::isPortrait && position == "right") {
        rect.x = W - rect.width;
    } else {
        rect.x = (W - rect.width) / 2;
        if (position == "bottom") rect.y = H - rect.height;
    }
    return rect;
}

void AdManager::rebuildAd() {
    if (!adVisible) return;
    const std::string position = curAdPos();
    if (position.empty()) {
        removeAd();
        return;
    }
    const std::optional<Placed> rect = place(position);
    if (!rect) return;
    _placed = rect;
    if (_admob)
        showExtension(*rect);
    else
        showPage(*rect);
}

// The extension's banners have fixed sizes in density-independent units. The full-size one is
// taken for a space at least its width in pixels, as long as it fits there on this screen's
// density: a denser screen would push it past the screen's edge.
void AdManager::showExtension(const Placed& rect) {
    _admob->setScreenWidth(std::max(1, nativeScreen().first));
    const bool iab = rect.width >= rt::ads::AdBanner::IAB_FULL_SIZE_WIDTH &&
                     _admob->pixels(rt::ads::AdBanner::IAB_FULL_SIZE_WIDTH) <= rect.width;
    if (rect.x == 0 && rect.y == 0) {
        iab ? _admob->showIabFullSize() : _admob->showStandard();
        return;
    }
    iab ? _admob->showIabFullSize(rect.x, rect.y) : _admob->showStandard(rect.x, rect.y);
}

// The page is written anew and loaded again on every call, even when it is already showing.
void AdManager::showPage(const Placed& rect) {
    auto view = createWebView();
    const rt::web::Viewport viewport{rect.x, rect.y, rect.width, rect.height};
    view->setViewport(viewport);
    std::vector<std::string> kinds;
    if (adType == CMTYPE_728x90)
        kinds = {"fluct_android", "appbank_android_tablet", "appbank_android"};
    else if (adType == CMTYPE_320x50)
        kinds = {"fluct_android", "appbank_android"};
    else
        kinds = {"asta"};
    for (const auto& kind : kinds) {
        if (auto file = writePage(kind, viewport)) {
            _adFile = *file;
            break;
        }
    }
    if (_adFile.empty() || !std::filesystem::exists(_adFile)) return;
    view->loadFile(_adFile);
}

// An error while writing leaves the earlier file, if any, to be shown rather than nothing.
std::optional<std::filesystem::path> AdManager::writePage(const std::string& kind, const rt::web::Viewport& view) {
    const auto [W, H] = nativeScreen();
    const std::string text = AdPage::text(kind, view.width, std::min(W, H), settings);
    if (text.empty()) return std::nullopt;
    const rt::fs::Folder folder = rt::fs::Directories::current().temporaryDirectory();
    const std::string name = kind + ".html";
    try {
        folder.writeText(name, text);
    } catch (const std::exception& error) {
        rt::app::trace(std::string("cannot write the ad page: ") + error.what());
        if (!folder.exists(name)) return std::nullopt;
    }
    return folder.resolve(name);
}

void AdManager::removeAd() {
    removeWebView();
    if (_admob) _admob->hide();
}

void AdManager::removeWebView() {
    if (_webView) _webView->close();
    _webView.reset();
}

std::shared_ptr<rt::web::WebView> AdManager::createWebView() {
    if (_webView) return _webView;
    _webView = rt::web::WebViewHost::instance().createWebView();
    _webView->setHiddenWhileEmpty(true);   // no network answers here: an empty page draws no box
    _webView->onLocationChanging([this](const std::string& url, bool& cancel) { onLocationChanging(url, cancel); });
    return _webView;
}

// The page file stays; a web address the player tapped goes to the system browser; anything
// else (other files, script or data addresses, other schemes, and pages a script would open on
// its own) is refused.
void AdManager::onLocationChanging(const std::string& url, bool& cancel) {
    if (!_adFile.empty() && url == rt::fs::FileUrl::fromPath(std::filesystem::absolute(_adFile))) return;
    cancel = true;
    if (rt::web::isWebAddress(url) && _webView && _webView->userGesture()) rt::web::openInBrowser(url);
}

void AdManager::reload() {
    if (_webView && !_adFile.empty() && std::filesystem::exists(_adFile)) _webView->loadFile(_adFile);
}

void AdManager::setAutoReloading(bool on) {
    if (on == autoReloading()) return;
    if (!on) {
        _timer.cancel();
        return;
    }
    auto* app = rt::app::Application::current();
    if (!app) return;
    _timer = app->setInterval(RELOAD_MS, [this] {
        if (_webView) _webView->reload();
    });
}
