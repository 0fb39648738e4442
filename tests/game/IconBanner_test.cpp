/*
 * Drives the command list's ad banner over fake views and checks where it is placed, which page
 * text it writes to disk and which links it lets out. Each test calls the list, then reads the
 * outcome from the fake views, from the addresses handed to the browser and from the trace lines.
 * The page file lies under the directories set when the fixture is built, so paths and addresses
 * must be asked for after that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/IconBannerPage.h"
#include "rt/app/Application.h"
#include "rt/fs/Directories.h"
#include "rt/fs/FileUrl.h"
#include "rt/web/Browser.h"
#include "rt/web/FakeWebView.h"
#include "rt/web/WebViewHost.h"
#include "support/FakeWeb.h"
#include "support/TestPaths.h"

namespace {

// The command list's banner over fake views, a recording browser and a scratch home.
class IconBannerTest : public ::testing::Test {
protected:
    IconBannerTest() : home(testpaths::scratchDir("iconbanner")) {
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, home));
        // The sink keeps a pointer to this fixture, so it has to be removed before the fixture
        // goes.
        rt::app::setTraceSink([this](const std::string& line) { traced.push_back(line); });
        GameScreen::screenRect = {0, 0, 640, 960};
    }
    ~IconBannerTest() override {
        // The sink and the device id are shared by the whole process. Left in place, a later trace
        // line would be pushed into a destroyed vector.
        rt::app::setTraceSink(nullptr);
        GameScreen::mobileid.clear();
    }

    std::filesystem::path pageFile() const {
        return rt::fs::Directories::current().temporaryDirectory().root() / IconBannerPage::FILE_NAME;
    }
    std::string pageAddress() const { return rt::fs::FileUrl::fromPath(pageFile()); }
    rt::web::FakeWebView& view() const { return web.view(); }

    std::filesystem::path home;
    testsupport::FakeWeb web;
    // These references are bound to members of web, which must therefore stay declared above them.
    std::vector<std::string>& opened = web.opened;
    std::vector<std::shared_ptr<rt::web::FakeWebView>>& views = web.views;
    std::vector<std::string> traced;
    CommandList list;
};

// The strip's top follows from its end: 380 x 2 = 760, less the height of 180, is 580. The page's
// DPI is 160 / 2 = 80.
TEST_F(IconBannerTest, ShowsThePageWrittenToTheTemporaryFolder) {
    ASSERT_TRUE(list.createIconBanner());
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(pageFile(), home / "com.quorvane.spider" / "tmp" / "com.quorvane.spider" / "gmcm.html");
    EXPECT_EQ(view().loads(), std::vector<std::string>{pageAddress()});
    EXPECT_EQ(list.webView(), views.back());
    // 640 by 960 against 320 by 480: the strip ends at 380 x 2 and is 180 high.
    EXPECT_EQ(list.webViewRect(), (rt::web::Viewport{0, 580, 640, 180}));
    std::ifstream in(pageFile(), std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 160 DPI before the application runs; the strip's page zoom is min(2, 2).
    EXPECT_EQ(page, IconBannerPage::text(80, false));
    EXPECT_NE(std::find(traced.begin(), traced.end(), "createIconBanner"), traced.end());
    EXPECT_NE(std::find(traced.begin(), traced.end(), pageAddress()), traced.end());
}

TEST_F(IconBannerTest, HalfFormAtTheGivenRectangle) {
    ASSERT_TRUE(list.createIconBannerY({0, 0, 640, 100}, true));
    // The given rectangle comes back unscaled, although this screen is twice the 320 by 480 grid.
    EXPECT_EQ(list.webViewRect(), (rt::web::Viewport{0, 0, 640, 100}));
    std::ifstream in(pageFile(), std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The quotient is about 144.14, and the page takes the whole number.
    EXPECT_EQ(page, IconBannerPage::text(144, true));   // 160 / 1.11
}

TEST_F(IconBannerTest, OnlyThePageLoadsAndOnlyWebLinksLeaveForTheBrowser) {
    ASSERT_TRUE(list.createIconBanner());
    EXPECT_TRUE(view().navigate(pageAddress()));
    struct Case {
        std::string url;
        bool toBrowser;
    };
    // The scheme is matched whatever its case, and the browser gets the address as written. A
    // matching prefix is not enough, as httpx: shows, nor is http: with nothing after it. Even the
    // page's own address is refused once a fragment is added.
    const Case cases[] = {
        {"https://ads.example.invalid/landing?id=1", true},
        {"http://ads.example.invalid/", true},
        {"HTTP://ADS.EXAMPLE.INVALID/", true},
        {"HtTpS://ads.example.invalid/", true},
        {"javascript:alert(document.cookie)", false},
        {"JavaScript:alert(1)", false},
        {" javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd", false},
        {pageAddress() + "#top", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"about:blank", false},
        {"ftp://ads.example.invalid/", false},
        {"httpx://ads.example.invalid/", false},
        {"http:", false},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the comparison below sees only what this address opened.
        opened.clear();
        EXPECT_FALSE(view().navigate(c.url)) << c.url;
        EXPECT_EQ(view().location(), pageAddress()) << c.url;
        EXPECT_EQ(opened, c.toBrowser ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
    }
}

TEST_F(IconBannerTest, TracedLocationsCarryNoDeviceId) {
    GameScreen::mobileid = "dev-4711";
    ASSERT_TRUE(list.createIconBanner());
    // The id stands in the path, the query and the fragment. In the trace the path segment becomes
    // "..." and the other two are cut off.
    view().navigate("https://ads.example.invalid/click/dev-4711/go?uid=dev-4711#dev-4711");
    for (const auto& line : traced) EXPECT_EQ(line.find("dev-4711"), std::string::npos) << line;
    EXPECT_NE(std::find(traced.begin(), traced.end(), "icon banner location https://ads.example.invalid/click/.../go"), traced.end());
}

TEST_F(IconBannerTest, DeletingForgetsTheBannerAndClosesItsView) {
    list.deleteIconBanner();   // nothing to delete
    EXPECT_FALSE(list.webViewRect());
    ASSERT_TRUE(list.createIconBanner());
    // A shared pointer of the test's own, so the view can still be questioned after the list has
    // let go of it.
    const auto shown = views.back();
    list.deleteIconBanner();
    EXPECT_TRUE(shown->closed());
    EXPECT_FALSE(list.webView());
    EXPECT_FALSE(list.webViewRect());
    EXPECT_TRUE(std::filesystem::exists(pageFile()));   // the page stays
    // A live banner would hand this address to the browser; a closed view passes nothing on.
    EXPECT_FALSE(shown->navigate("https://ads.example.invalid/"));
    EXPECT_TRUE(opened.empty());

    // Showing again while one is up never leaves the first on screen.
    ASSERT_TRUE(list.createIconBanner());
    ASSERT_TRUE(list.createIconBanner(300));
    // views[0] is the banner deleted above, so the two shown here are at 1 and 2.
    EXPECT_TRUE(views[1]->closed());
    EXPECT_FALSE(views[2]->closed());
}

TEST_F(IconBannerTest, APageThatCannotBeWrittenLeavesNoView) {
    // A plain file where the temporary folder would be.
    std::filesystem::create_directories(home / "com.quorvane.spider");
    // The temporary stream is closed at the end of this statement, so the file is in place before
    // the banner is asked for.
    std::ofstream(home / "com.quorvane.spider" / "tmp") << "in the way";
    EXPECT_FALSE(list.createIconBanner());
    EXPECT_TRUE(views.empty());
    EXPECT_FALSE(list.webView());
    EXPECT_FALSE(list.webViewRect());
    EXPECT_TRUE(std::any_of(traced.begin(), traced.end(), [](const std::string& l) { return l.rfind("error:", 0) == 0; }));
}

TEST_F(IconBannerTest, WebViewsForCallersAreInsetByTheirMargins) {
    GameScreen::screenRect = {0, 0, 720, 1280};
    // Margins are scaled per axis from 320 by 480: 10 x 2.25 = 22.5 becomes 23 and 10 x 2.67
    // becomes 27. Taken from both sides that leaves 720 - 46 = 674 by 1280 - 54 = 1226.
    const WebViewRecord record = list.createWebView(10, 10, 10, 10);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(record.webView, views.back());
    EXPECT_EQ(view().viewports(), std::vector<rt::web::Viewport>{(rt::web::Viewport{23, 27, 674, 1226})});
    EXPECT_TRUE(view().loads().empty());
    EXPECT_NEAR(record.dpi, 160 / (720.0 / 310), 1e-9);

    // A scale of 1 leaves the margins as they are: 720 - 10 - 0 = 710 wide and 1280 - 20 - 5 =
    // 1255 high.
    const WebViewRecord zoomed = list.createWebView(10, 20, 0, 5.9, rt::gpu::Point{1, 1});
    EXPECT_EQ(zoomed.webView->viewport(), (rt::web::Viewport{10, 20, 710, 1255}));   // 5.9 comes in as 5
    const WebViewRecord placed = list.createWebViewRect({4, 5, 300, 200});
    EXPECT_EQ(placed.webView->viewport(), (rt::web::Viewport{4, 5, 300, 200}));
    EXPECT_FALSE(list.webView());   // none of these is the banner
}

}
