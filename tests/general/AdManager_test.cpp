/*
 * Checks which ad a device gets, where it stands and what its page contains. Most tests set up a
 * device, give the banner a float point, call rebuildAd() and read the result from the manager,
 * the written page or the fake web view. English uses the extension's banner, while Japanese
 * writes an HTML page to disk and loads it in a web view. The manager is one shared object, so
 * device() starts each device with a new one.
 */
#include "general/AdManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "general/AdManagerTesting.h"
#include "rt/ads/AdBanner.h"
#include "rt/fs/FileUrl.h"
#include "support/Harness.h"

namespace {

using rt::ads::AdBanner;

// One device and the banner expected on it. The size and placement are compared for English rows
// alone. The space and the shown banner can differ: the 800 px tablet keeps 640 × 100 free and
// shows 468 × 60.
struct Row {
    const char* name;
    int width, height;
    double dpi;
    const char* lang;
    std::optional<rt::gpu::Point> floatPoint;   // for the current orientation
    AdManager::Placed space;                     // the banner's space: the game lays out under it
    // English: the extension's banner as shown; Japanese: the web view's viewport.
    AdBanner::Size size;
    AdBanner::Placement placement;
    AdManager::Placed shown;
};

class AdManagerTest : public AdFixture {
protected:
    // A manager for a device of this size, density and language, sized as the shell sizes it.
    std::unique_ptr<testsupport::Harness> device(int width, int height, double dpi, const std::string& lang) {
        // Drops the previous device's manager, so its sizes and settings do not carry over to this
        // one.
        AdManager::disposeManager();
        auto harness = std::make_unique<testsupport::Harness>(width, height, lang, dpi);
        GameScreen::setNativeStage(&harness->app());
        GameScreen::lang = lang == "en" ? "en" : "";
        GameScreen::isPortrait = width < height;
        AdManager::screenSize = {double(width), double(height)};
        // Comes last, when this device's screen, language and orientation are in place.
        AdManager::curManager().resetAdSize();
        return harness;
    }
    static AdManager& ads() { return AdManager::curManager(); }
    // Fills both orientations, so a test gets its point whichever way the device is turned.
    static void floatAt(double x, double y) {
        ads().adFloatPosPortrait = rt::gpu::Point{x, y};
        ads().adFloatPosLandscape = rt::gpu::Point{x, y};
    }
    // Reads the file on disk that the view is told to load, so it needs a rebuildAd() before it.
    std::string page() const {
        std::ifstream in(ads().adFile());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

const auto STD = AdBanner::Size::Standard;
const auto IAB = AdBanner::Size::IabFullSize;
const auto TOP = AdBanner::Placement::TopCentre;
const auto ABS = AdBanner::Placement::Absolute;

// An x of −1 centres the space: at 320 DPI, 320 × 50 doubles to 640 × 100, and (720 − 640) / 2
// gives 40. On the 768 px tablet the 468 px banner is centred at 150, though its space starts at
// 0. At 319 px, one short of the banner's width, both rectangles are empty.
TEST_F(AdManagerTest, BannerSizesAndPlacesForScreensAndDensities) {
    const Row rows[] = {
        {"phone 320 mdpi", 320, 480, 160, "en", rt::gpu::Point{-1, 0}, {0, 0, 320, 50}, STD, TOP, {0, 0, 320, 50}},
        {"phone 360 mdpi", 360, 640, 160, "en", rt::gpu::Point{-1, 0}, {20, 0, 320, 50}, STD, ABS, {20, 0, 320, 50}},
        {"phone 720 xhdpi", 720, 1280, 320, "en", rt::gpu::Point{-1, 0}, {40, 0, 640, 100}, STD, ABS, {40, 0, 640, 100}},
        {"phone 1080 xxhdpi", 1080, 1920, 480, "en", rt::gpu::Point{-1, 0}, {60, 0, 960, 150}, STD, ABS, {60, 0, 960, 150}},
        {"phone 1080 below a bar", 1080, 1920, 480, "en", rt::gpu::Point{0, 200}, {0, 200, 960, 150}, STD, ABS, {0, 200, 960, 150}},
        {"tablet 800 mdpi", 800, 1280, 160, "en", rt::gpu::Point{-1, 0}, {80, 0, 640, 100}, IAB, ABS, {80, 0, 468, 60}},
        {"tablet 768 mdpi at the origin", 768, 1024, 160, "en", rt::gpu::Point{0, 0}, {0, 0, 640, 100}, IAB, TOP, {150, 0, 468, 60}},
        {"landscape 640 mdpi", 640, 360, 160, "en", rt::gpu::Point{-1, 0}, {160, 0, 320, 50}, STD, ABS, {160, 0, 320, 50}},
        {"too narrow", 319, 480, 160, "ja", rt::gpu::Point{0, 0}, {0, 0, 0, 0}, STD, TOP, {0, 0, 0, 0}},
        {"phone page 360", 360, 640, 160, "ja", rt::gpu::Point{-1, 0}, {20, 0, 320, 50}, STD, TOP, {20, 0, 320, 50}},
        {"phone page 720", 720, 1280, 320, "ja", rt::gpu::Point{-1, 48}, {40, 48, 640, 100}, STD, TOP, {40, 48, 640, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto harness = device(row.width, row.height, row.dpi, row.lang);
        floatAt(row.floatPoint->x, row.floatPoint->y);
        ads().rebuildAd();
        ASSERT_TRUE(ads().placed());
        EXPECT_EQ(*ads().placed(), row.space);
        EXPECT_EQ(ads().curAdSize()->x, row.space.width);
        EXPECT_EQ(ads().curAdSize()->y, row.space.height);
        if (std::string(row.lang) == "en") {
            ASSERT_TRUE(ads().admob());
            EXPECT_TRUE(ads().admob()->visible());
            EXPECT_EQ(ads().admob()->size(), row.size);
            EXPECT_EQ(ads().admob()->placement(), row.placement);
            const auto r = ads().admob()->rect();
            EXPECT_EQ((AdManager::Placed{r.x, r.y, r.width, r.height}), row.shown);
            EXPECT_LE(r.x + r.width, row.width);   // never past the screen
            // The views are not cleared between rows, so English rows must stay ahead of Japanese
            // ones, or an earlier page's view would fail this check.
            EXPECT_TRUE(views.empty());
        } else {
            EXPECT_FALSE(ads().admob());
            const auto v = view().viewport();
            EXPECT_EQ((AdManager::Placed{v.x, v.y, v.width, v.height}), row.shown);
        }
    }
}

TEST_F(AdManagerTest, NothingShowsWithoutAFloatPointForTheOrientation) {
    auto harness = device(640, 360, 160, "en");
    // The device is landscape, so a portrait point alone places nothing.
    ads().adFloatPosPortrait = rt::gpu::Point{0, 0};
    ads().rebuildAd();
    EXPECT_FALSE(ads().placed());
    EXPECT_FALSE(ads().admob()->visible());

    ads().adFloatPosLandscape = rt::gpu::Point{-1, 0};
    ads().rebuildAd();
    EXPECT_TRUE(ads().admob()->visible());
    // The banner is removed first because turning adVisible off does not take down one that is
    // already showing. The rebuild then leaves it hidden until adVisible is true again.
    ads().removeAd();
    ads().adVisible = false;
    ads().rebuildAd();
    EXPECT_FALSE(ads().admob()->visible());
    ads().adVisible = true;
    ads().rebuildAd();
    EXPECT_TRUE(ads().admob()->visible());

    ads().adPosLandscape = "";
    ads().rebuildAd();
    EXPECT_FALSE(ads().admob()->visible());
}

TEST_F(AdManagerTest, VisibleBannerStaysWhileTurnedOff) {
    auto harness = device(360, 640, 160, "en");
    floatAt(-1, 0);
    ads().rebuildAd();
    ads().adVisible = false;
    ads().rebuildAd();
    EXPECT_TRUE(ads().admob()->visible());   // callers remove it first
}

// The 360 px page at 160 DPI names its width and has no jQuery. The 720 px page at 320 DPI takes
// the device width and scales by the window's width over the ad's, 320 or 728.
TEST_F(AdManagerTest, PagesDeclareTheirViewportByWidth) {
    auto harness = device(360, 640, 160, "ja");
    floatAt(-1, 0);
    ads().rebuildAd();
    EXPECT_EQ(ads().adFile().filename(), "appbank_android.html");
    EXPECT_EQ(ads().adFile().parent_path(), rt::fs::Directories::current().temporaryDirectory().root());
    EXPECT_NE(page().find("content=\"width=360,target-densitydpi=device-dpi\""), std::string::npos);
    EXPECT_EQ(page().find("jquery"), std::string::npos);
    EXPECT_EQ(view().loads(), std::vector<std::string>{rt::fs::FileUrl::fromPath(ads().adFile())});

    // Assigning alone would run device() first and destroy the old harness afterwards, with both
    // alive in between.
    harness.reset();
    harness = device(720, 1280, 320, "ja");
    floatAt(-1, 0);
    ads().rebuildAd();
    EXPECT_NE(page().find("width=device-width, initial-scale=1,maximum-scale=1"), std::string::npos);
    EXPECT_NE(page().find("jquery-2.1.4.min.js"), std::string::npos);
    EXPECT_NE(page().find("windowWidth() / 320"), std::string::npos);

    ads().adType = AdManager::CMTYPE_ICON_PORTRAIT;
    ads().rebuildAd();
    EXPECT_EQ(ads().adFile().filename(), "asta.html");
    EXPECT_NE(page().find("size=73x75&amp;acCount=10"), std::string::npos);
    ads().adType = AdManager::CMTYPE_728x90;
    ads().rebuildAd();
    EXPECT_EQ(ads().adFile().filename(), "appbank_android_tablet.html");
    EXPECT_NE(page().find("windowWidth() / 728"), std::string::npos);
}

TEST_F(AdManagerTest, SettingValuesCannotAddMarkupOrScript) {
    auto harness = device(360, 640, 160, "ja");
    ads().settings.media = "1\"};alert(1);</script><script>x={a:\"";
    ads().settings.loaderScript = "https://ads.example.invalid/l.js\"><script src=\"https://evil.invalid/x.js";
    floatAt(-1, 0);
    ads().rebuildAd();
    EXPECT_EQ(page().find("</script><script>x"), std::string::npos);
    EXPECT_EQ(page().find("<script src=\"https://evil"), std::string::npos);
    EXPECT_NE(page().find("&quot;&gt;&lt;script"), std::string::npos);
    EXPECT_NE(page().find("\\u0022"), std::string::npos);
}

TEST_F(AdManagerTest, EveryRebuildWritesThePageAndLoadsItAgain) {
    auto harness = device(360, 640, 160, "ja");
    floatAt(-1, 0);
    ads().rebuildAd();
    EXPECT_TRUE(view().hiddenWhileEmpty());   // no network answers: an empty page draws nothing
    ads().rebuildAd();   // nothing changed: loaded again all the same
    EXPECT_EQ(views.size(), 1u);
    ASSERT_EQ(view().loads().size(), 2u);
    EXPECT_EQ(view().loads()[1], view().loads()[0]);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // rebuild overwrites it.
    std::ofstream(ads().adFile()) << "stale";
    ads().rebuildAd();
    EXPECT_EQ(view().loads().size(), 3u);
    EXPECT_NE(page(), "stale");

    ads().removeAd();   // a new view gets the page again
    ads().rebuildAd();
    // From here view() means the second view, whose own count starts again at one load.
    EXPECT_EQ(views.size(), 2u);
    EXPECT_TRUE(views.front()->closed());
    EXPECT_EQ(view().loads().size(), 1u);
}

// Only the page itself stays in the view; a web address goes to the system browser when the
// player tapped it, and nothing else leaves or loads.
TEST_F(AdManagerTest, LinkInterception) {
    auto harness = device(360, 640, 160, "ja");
    floatAt(-1, 0);
    ads().rebuildAd();
    const std::string self = rt::fs::FileUrl::fromPath(ads().adFile());
    EXPECT_TRUE(view().navigate(self, false));
    struct Case {
        const char* url;
        bool tap;
        bool opens;
    };
    // The upper-case scheme must match and httpx must not, so comparing only the first four
    // letters would not do. A tap is needed but not enough: the tapped file, javascript, intent
    // and data addresses go nowhere.
    const Case cases[] = {
        {"https://example.invalid/landing", true, true},
        {"HTTP://example.invalid/upper", true, true},
        {"https://example.invalid/by-script", false, false},
        {"file:///etc/passwd", true, false},
        {"javascript:alert(1)", true, false},
        {"intent://market/#Intent;end", true, false},
        {"data:text/html,<b>x</b>", true, false},
        {"httpx://example.invalid/", true, false},
    };
    for (const Case& c : cases) {
        opened.clear();
        // The view refuses the address even when the browser opens it, so the ad page stays in
        // place.
        EXPECT_FALSE(view().navigate(c.url, c.tap)) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        if (c.opens) {
            EXPECT_EQ(opened.front(), c.url);
        }
        EXPECT_EQ(view().location(), self);
    }
}

TEST_F(AdManagerTest, ReloadsEverySixtySecondsAndOnRequest) {
    auto harness = device(360, 640, 160, "ja");
    // Turned on twice, which must not start a second timer: that would show as two reloads at 60
    // seconds.
    ads().setAutoReloading(true);
    ads().setAutoReloading(true);
    EXPECT_TRUE(ads().autoReloading());
    // The minute runs from setAutoReloading(), not from the first page: 30 seconds without a view
    // and 29 with one make 59 and no reload, and the next second brings the first.
    harness->step(1000, 30);
    floatAt(-1, 0);
    ads().rebuildAd();
    harness->step(1000, 29);
    EXPECT_EQ(view().reloads(), 0);
    harness->step(1000, 1);
    EXPECT_EQ(view().reloads(), 1);
    harness->step(1000, 60);
    EXPECT_EQ(view().reloads(), 2);

    // A requested reload loads the address anew and counts in loads(), while the timer's counts in
    // reloads(). The two loads are the rebuild and this call.
    ads().reload();
    EXPECT_EQ(view().loads().size(), 2u);
    std::filesystem::remove(ads().adFile());
    ads().reload();   // without the file on disk nothing loads
    EXPECT_EQ(view().loads().size(), 2u);

    ads().setAutoReloading(false);
    harness->step(1000, 60);
    EXPECT_EQ(view().reloads(), 2);
}

}
