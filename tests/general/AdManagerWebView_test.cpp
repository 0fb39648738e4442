#include "general/AdManager.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "general/AdManagerTesting.h"
#include "rt/fs/FileUrl.h"
#include "support/FakeHttpServer.h"
#include "support/Harness.h"
#include "support/RealWebViews.h"

// The ad page in a real web view: a network script served from loopback writes a banner link
// into the page; a script's own click on it goes nowhere, the player's tap hands it to the
// system browser, and the view keeps showing the page.
namespace {

const char* const NETWORK_SCRIPT = R"(
document.write('<a id="ad" href="https://example.invalid/landing" style="display:block;height:50px;color:#fff">AD</a>');
window.addEventListener("load", function () {
  document.getElementById("ad").click();
  document.title = "ready";
});
)";

class AdManagerWebViewTest : public AdFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        if (!rt::web::WebViewHost::instance().available()) GTEST_SKIP() << rt::web::WebViewHost::instance().failure();
        useRealViews();
        server.server().Get("/loader.js", [this](const httplib::Request&, httplib::Response& response) {
            ++scriptLoads;
            response.set_content(NETWORK_SCRIPT, "text/javascript");
        });
        server.start();
    }
    void TearDown() override {
        AdManager::disposeManager();
        rt::web::WebViewHost::instance().pump();
    }

    // The banner of a 360 x 640 phone, its page loading the network script from this path.
    AdManager& showBanner(const std::string& loaderPath) {
        GameScreen::setNativeStage(&harness.app());
        AdManager::screenSize = {360, 640};
        AdManager& ads = AdManager::curManager();
        ads.settings.loaderScript = server.url(loaderPath);
        ads.resetAdSize();
        ads.adFloatPosPortrait = rt::gpu::Point{-1, 0};
        ads.rebuildAd();
        return ads;
    }

    testsupport::Harness harness{360, 640, "ja"};
    testsupport::FakeHttpServer server;
    std::atomic<int> scriptLoads = 0;
};

TEST_F(AdManagerWebViewTest, TappedLinkGoesToTheBrowserAndThePageStays) {
    AdManager& ads = showBanner("/loader.js");
    ASSERT_TRUE(ads.webView());
    const std::string self = rt::fs::FileUrl::fromPath(ads.adFile());

    ASSERT_TRUE(RealWebViews::pumpUntil([&] { return scriptLoads > 0 && ads.webView()->location() == self; }));
    RealWebViews::pumpFor(std::chrono::milliseconds(500));   // the script's own click has been refused
    EXPECT_TRUE(opened.empty());

    RealWebViews::tapShownViews(20, 20);
    ASSERT_TRUE(RealWebViews::pumpUntil([&] { return !opened.empty(); })) << "the tap never reached the browser";
    RealWebViews::pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/landing"});
    EXPECT_EQ(ads.webView()->location(), self);

    ads.rebuildAd();   // the page is loaded anew, its script with it
    EXPECT_TRUE(RealWebViews::pumpUntil([&] { return scriptLoads == 2; }));
}

// Without an ad network the banner's page has nothing to show: its view draws nothing, not even
// the page's black, and the banner keeps its size and place.
TEST_F(AdManagerWebViewTest, PageWithoutItsNetworkDrawsNothing) {
    AdManager& ads = showBanner("/unserved.js");
    ASSERT_TRUE(ads.webView());
    int completed = 0;
    ads.webView()->onComplete([&] { ++completed; });
    ASSERT_TRUE(RealWebViews::pumpUntil([&] { return completed > 0; }));
    const bool shown = RealWebViews::pumpUntil([] { return RealWebViews::shownPage() != nullptr; }, std::chrono::milliseconds(800));
    EXPECT_FALSE(shown) << "an empty banner box is on the screen";
    EXPECT_EQ(ads.placed(), (AdManager::Placed{20, 0, 320, 50}));
    EXPECT_EQ(ads.webView()->viewport(), (rt::web::Viewport{20, 0, 320, 50}));
}

}
