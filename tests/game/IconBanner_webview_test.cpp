/*
 * Loads the banner page into a real web view and taps its ad, to see that a web link reaches the
 * browser opener while script and file links go nowhere. A test sets the link target, shows the
 * banner, pumps the event loop until the ad's colour is on the screen, and then looks at three
 * records: addresses opened, paths requested from the server and the view's own location. The
 * server's handler and the tests share the list of requested paths, so both sides take the mutex.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/AdNetworkSetting.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "rt/app/Application.h"
#include "rt/fs/Directories.h"
#include "rt/web/Browser.h"
#include "rt/web/WebViewHost.h"
#include "support/FakeHttpServer.h"
#include "support/RealWebViews.h"
#include "support/TestPaths.h"

namespace {

// Must equal the background in the stylesheet served below, or showBanner() waits in vain for its
// pixel.
constexpr std::uint32_t AD_COLOUR = 0xcc3333;

// The banner page in a real web view, its ad served from a fake network on loopback: the tag
// script writes one link that covers the whole strip.
class IconBannerWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The display is checked first, so the web view host is not even asked for without one. A
        // skip leaves SetUp at once and the test body is not run.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        if (!rt::web::WebViewHost::instance().available()) GTEST_SKIP() << rt::web::WebViewHost::instance().failure();
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("bannerview")));
        // The opener that was set before is kept, so that TearDown can put it back.
        previousOpener = rt::web::setBrowserOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        rt::app::setTraceSink([](const std::string&) {});
        network.server().Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            {
                // Held only while the path is noted, not while the answer is put together.
                std::lock_guard lock(mutex);
                requested.push_back(request.path);
            }
            if (request.path == "/icon.css") {
                response.set_content("#ad { position: fixed; left: 0; top: 0; width: 100%; height: 100%; display: block; background: #cc3333; }",
                                     "text/css");
            } else if (request.path.rfind("/unserved/", 0) == 0) {
                response.status = 404;
            } else if (request.path.rfind("/tag/", 0) == 0) {
                std::string href;
                // The link is written inside a single-quoted script string, which a bare quote in
                // the target would end. So ' is sent as \', and the javascript: target with its
                // quoted address arrives whole.
                for (const char c : linkTarget) href += c == '\'' ? std::string("\\'") : std::string(1, c);
                response.set_content("document.write('<a id=\"ad\" href=\"" + href + "\">ad</a>');", "text/javascript");
            } else {
                response.set_content("landing", "text/plain");
            }
        });
        network.start();
        AdNetworkSetting::loadSiteSettings();
        // These addresses are set after the site settings are loaded, so that the test's own
        // values are the ones in force.
        AdNetworkSetting::iconStylesheet = network.url("/icon.css");
        AdNetworkSetting::tagScript = network.url("/tag/");
        GameScreen::screenRect = {0, 0, 320, 480};
    }
    void TearDown() override {
        // The banner goes first and the loop is pumped once, while the server it loads from is
        // still running. The opener refers to this fixture and must be replaced before the fixture
        // is destroyed.
        list.deleteIconBanner();
        rt::web::WebViewHost::instance().pump();
        network.stop();
        rt::web::setBrowserOpener(previousOpener);
        rt::app::setTraceSink(nullptr);
    }

    bool wasRequested(const std::string& path) {
        std::lock_guard lock(mutex);
        return std::find(requested.begin(), requested.end(), path) != requested.end();
    }

    // Shows the banner and waits until its ad is drawn.
    GtkWidget* showBanner() {
        EXPECT_TRUE(list.createIconBanner());
        GtkWidget* page = nullptr;
        const bool drawn = RealWebViews::pumpUntil([&] {
            // Asked for afresh on each round, because there may be no page on show yet; the pixel
            // is read only once there is one. On this screen the strip is 320 by 90, so (160, 45)
            // is its middle.
            page = RealWebViews::shownPage();
            return page && wasRequested("/tag/spidersolitaire") && RealWebViews::pixelAt(page, 160, 45) == AD_COLOUR;
        });
        EXPECT_TRUE(drawn) << "the ad never showed in the banner";
        // Null tells the caller that the ad never came, and each caller asserts on it before
        // tapping.
        return drawn ? page : nullptr;
    }

    testsupport::FakeHttpServer network;
    std::mutex mutex;
    std::vector<std::string> requested;
    std::string linkTarget;
    std::vector<std::string> opened;
    rt::web::BrowserOpener previousOpener;
    CommandList list;
};

TEST_F(IconBannerWebViewTest, ATappedWebLinkOpensInTheSystemBrowser) {
    linkTarget = network.url("/landing");
    GtkWidget* page = showBanner();
    ASSERT_TRUE(page);
    const std::string address = list.webView()->location();
    // A pixel near the corner shows that the link fills the strip, not just its middle.
    EXPECT_EQ(RealWebViews::pixelAt(page, 2, 2), AD_COLOUR);

    RealWebViews::pumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(opened.empty()) << "nothing leaves before a tap";
    RealWebViews::tap(page, 160, 45);
    ASSERT_TRUE(RealWebViews::pumpUntil([&] { return !opened.empty(); })) << "the tap never reached the browser";
    // A further wait, so that a second opening from the same tap would be caught by the comparison
    // below.
    RealWebViews::pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(opened, std::vector<std::string>{network.url("/landing")});
    EXPECT_EQ(list.webView()->location(), address);   // the banner stays on its page
    // The opener only records the address, so a request here would mean that the banner itself had
    // followed the link.
    EXPECT_FALSE(wasRequested("/landing"));
}

TEST_F(IconBannerWebViewTest, ATappedScriptOrFileLinkGoesNowhere) {
    // If the script ran it would ask the server for /ran, which is how its running would be
    // noticed.
    for (const std::string& target : {std::string("javascript:location.href='") + network.url("/ran") + "'", std::string("file:///etc/passwd")}) {
        linkTarget = target;
        GtkWidget* page = showBanner();
        ASSERT_TRUE(page) << target;
        const std::string address = list.webView()->location();
        RealWebViews::tap(page, 160, 45);
        // Nothing signals that a tap led nowhere, so a fixed time is allowed for something to
        // happen.
        RealWebViews::pumpFor(std::chrono::milliseconds(800));
        EXPECT_TRUE(opened.empty()) << target << " opened " << (opened.empty() ? "" : opened.front());
        EXPECT_EQ(list.webView()->location(), address) << target;
        EXPECT_FALSE(wasRequested("/ran")) << target;
        list.deleteIconBanner();
        RealWebViews::pumpFor(std::chrono::milliseconds(100));
        opened.clear();
        std::lock_guard lock(mutex);
        // Without this the next round would find the old tag request and stop waiting for its own.
        // The lock is taken after the pumping, so the server's handler is not held up meanwhile.
        requested.clear();
    }
}

// With no ad to serve, the score screen's banner draws nothing, not even its black page, and
// keeps its place for the screen's layout.
TEST_F(IconBannerWebViewTest, ABannerWithNoAdDrawsNothing) {
    AdNetworkSetting::tagScript = network.url("/unserved/");
    int completed = 0;
    ASSERT_TRUE(list.createIconBannerY({0, 0, 320, 50}, true));
    list.webView()->onComplete([&] { ++completed; });
    // Waiting for the load to finish gives the check below its meaning: the page is done and still
    // is not shown.
    ASSERT_TRUE(RealWebViews::pumpUntil([&] { return completed > 0; }));
    EXPECT_TRUE(wasRequested("/unserved/spidersolitaire"));
    // Expected to run out, so a passing test spends the full 800 milliseconds here.
    const bool shown = RealWebViews::pumpUntil([] { return RealWebViews::shownPage() != nullptr; }, std::chrono::milliseconds(800));
    EXPECT_FALSE(shown) << "an empty banner box is on the screen";
    EXPECT_EQ(list.webViewRect(), (rt::web::Viewport{0, 0, 320, 50}));
}

}
