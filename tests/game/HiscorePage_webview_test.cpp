/*
 * Opens the high-score page in a real web view against a local fake portal and checks the request
 * it sends and the way it closes. The served page clicks its own close link on load; the view
 * reports this as the back action, and the callback removes the page. Requests are handled on the
 * server's thread, so what they record is shared with the test under a mutex.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/HiscorePage.h"
#include "game/ScrBase.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/web/WebView.h"
#include "rt/web/WebViewHost.h"
#include "support/FakeHttpServer.h"
#include "ScrBaseTesting.h"
#include "support/Harness.h"
#include "support/RealWebViews.h"

namespace {

// The portal's high-score page in a real web view, served by a fake portal whose page follows its
// own close link once it has loaded.
class HiscorePageWebViewTest : public ScrBaseSceneFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        if (!rt::web::WebViewHost::instance().available()) GTEST_SKIP() << rt::web::WebViewHost::instance().failure();
        rt::app::setTraceSink([](const std::string&) {});
        portal.server().Get("/gamerank.php", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            ++pages;
            mobileid = request.get_param_value("mobileid");
            close = request.get_param_value("close");
            response.set_content("<html><body onload=\"document.getElementById('close').click()\">"
                                 "<a id='close' href='gamerank.php?closewin'>Close</a></body></html>",
                                 "text/html");
        });
        portal.start();
        GameSetting::serverURL = portal.url("/");
        GameScreen::scrBase = overlay;
        GameScreen::screenRect = {0, 0, 360, 640};
    }
    // Runs after a skip in SetUp too, so each step has to cope with no page and a portal that was
    // never started. After a timeout the page is still open and is removed here. The portal stops
    // before the members are destroyed, because its handler uses them.
    void TearDown() override {
        list.removeHiscore();
        rt::web::WebViewHost::instance().pump();
        portal.stop();
        GameSetting::serverURL.clear();
        GameScreen::reset();
        rt::app::setTraceSink(nullptr);
    }

    testsupport::FakeHttpServer portal;
    std::shared_ptr<ScrBase>& overlay = layer;
    CommandList list;
    std::mutex mutex;
    int pages = 0;
    std::string mobileid;
    std::string close;
};

TEST_F(HiscorePageWebViewTest, ThePageGetsTheDeviceIdWholeAndClosesItselfThroughTheBackAction) {
    GameScreen::mobileid = "a1&close=0 b";
    int backs = 0;
    list.createHiscore([&] {
        // Counted before the removal, since the page is taken down from within its own callback.
        ++backs;
        list.removeHiscore();
    }, true, true);
    ASSERT_TRUE(RealWebViews::pumpUntil([&] { return backs > 0; }, std::chrono::seconds(15))) << "the page never asked to close";
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(list.hiscorePage());
    std::lock_guard lock(mutex);
    // The closing address has the same path as the page, so opening it would have reached the same
    // handler and made this 2.
    EXPECT_EQ(pages, 1) << "the closing address never opened";
    // Unescaped, the id would break at its ampersand: mobileid would arrive as "a1", with a stray
    // close=0 beside it.
    EXPECT_EQ(mobileid, "a1&close=0 b") << "the server's id arrives as one value";
    EXPECT_EQ(close, "1");
}

}
