#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "general/AdSettings.h"
#include "rt/app/Application.h"
#include "rt/gpu/Point.h"

namespace rt::ads {
class AdBanner;
}
namespace rt::web {
class WebView;
struct Viewport;
}

// The application's one banner ad. It sizes the banner from the screen's short side, places it
// by a position name for the current orientation, and shows it through the ad extension for
// English players, else as an HTML page written to the temporary folder and shown in a web view
// floating over the scene. The page is reloaded every 60 s and on activation; a web link that
// the player taps in it opens in the system browser, and nothing else leaves the page file.
class AdManager {
public:
    static constexpr int CMTYPE_320x50 = 0;
    static constexpr int CMTYPE_728x90 = 1;
    static constexpr int CMTYPE_ICON_PORTRAIT = 2;
    static constexpr int RELOAD_MS = 60000;
    static constexpr int UNIT_WIDTH = 320;
    static constexpr int UNIT_HEIGHT = 50;

    // The one manager, made on first use (it reads the language then).
    static AdManager& curManager();
    // Hides the banner, stops the timer and forgets the manager; the next use makes a new one.
    static void disposeManager();

    static inline std::optional<rt::gpu::Point> portraitSize;
    static inline std::optional<rt::gpu::Point> landscapeSize;
    static inline std::optional<rt::gpu::Point> bottomSize;
    static inline rt::gpu::Point screenSize{320, 480};

    AdManager();
    ~AdManager();
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    std::string curAdPos() const;
    std::optional<rt::gpu::Point> curAdSize() const;

    void resetAdSize();
    void rebuildAd();
    void removeAd();
    void removeWebView();
    std::shared_ptr<rt::web::WebView> createWebView();
    void reload();
    bool autoReloading() const { return _timer.active(); }
    void setAutoReloading(bool on);
    void initializeAd();

    // Where rebuildAd last placed the banner's space, in device pixels.
    struct Placed {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Placed&) const = default;
    };
    const std::optional<Placed>& placed() const { return _placed; }
    rt::ads::AdBanner* admob() const { return _admob.get(); }
    const std::shared_ptr<rt::web::WebView>& webView() const { return _webView; }
    const std::filesystem::path& adFile() const { return _adFile; }

    int adType = CMTYPE_320x50;
    std::string adPosPortrait = "top";
    std::string adPosLandscape = "right";
    std::optional<rt::gpu::Point> adFloatPosPortrait;
    std::optional<rt::gpu::Point> adFloatPosLandscape;
    bool adVisible = true;
    rt::gpu::Point scale{1, 1};
    AdSettings settings = AdSettings::fromEnvironment();

private:
    static std::unique_ptr<AdManager>& instance();
    std::optional<Placed> place(const std::string& position) const;
    void showExtension(const Placed& rect);
    void showPage(const Placed& rect);
    std::optional<std::filesystem::path> writePage(const std::string& kind, const rt::web::Viewport& view);
    void onLocationChanging(const std::string& url, bool& cancel);
    std::pair<int, int> nativeScreen() const;

    rt::app::Subscription _timer;
    bool _useExtension;
    std::unique_ptr<rt::ads::AdBanner> _admob;
    std::filesystem::path _adFile;
    std::shared_ptr<rt::web::WebView> _webView;
    std::optional<Placed> _placed;
};
