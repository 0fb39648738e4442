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

    testsupport::Harness harness{360, 640, "ja"};
    testsupport::FakeHttpServer server;
    std::atomic<int> scriptLoads = 0;
};

TEST_F(AdManagerWebViewTest, TappedLinkGoesToTheBrowserAndThePageStays) {
    GameScreen::setNativeStage(&harness.app());
    AdManager::screenSize = {360, 640};
    AdManager& ads = AdManager::curManager();
    ads.settings.loaderScript = server.url("/loader.js");
    ads.resetAdSize();
    ads.adFloatPosPortrait = rt::gpu::Point{-1, 0};
    ads.rebuildAd();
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

    ads.rebuildAd();   // unchanged: the script is not fetched again
    RealWebViews::pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(scriptLoads, 1);
}

}
