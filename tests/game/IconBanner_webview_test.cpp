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
#include "support/TestPaths.h"

namespace {

constexpr std::uint32_t AD_COLOUR = 0xcc3333;

bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        rt::web::WebViewHost::instance().pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void pumpFor(std::chrono::milliseconds time) { pumpUntil([] { return false; }, time); }

GtkWidget* shownPage() {
    GtkWidget* page = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        if (gtk_widget_get_visible(GTK_WIDGET(item->data))) page = gtk_bin_get_child(GTK_BIN(item->data));
    }
    g_list_free(windows);
    return page;
}

// A press and release of the first button at a point of the page, as a finger's tap arrives.
void tap(GtkWidget* page, double x, double y) {
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(page)));
        event->button.x = x;
        event->button.y = y;
        event->button.button = 1;
        event->button.time = GDK_CURRENT_TIME;
        gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
        gtk_widget_event(page, event);
        gdk_event_free(event);
    }
}

std::uint32_t pixelAt(GtkWidget* page, int x, int y) {
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(page), x, y, 1, 1);
    if (!shot) return 0xffffffff;
    const guchar* p = gdk_pixbuf_get_pixels(shot);
    const std::uint32_t rgb = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    g_object_unref(shot);
    return rgb;
}

// The banner page in a real web view, its ad served from a fake network on loopback: the tag
// script writes one link that covers the whole strip.
class IconBannerWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        if (!rt::web::WebViewHost::instance().available()) GTEST_SKIP() << rt::web::WebViewHost::instance().failure();
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("bannerview")));
        previousOpener = rt::web::setBrowserOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        rt::app::setTraceSink([](const std::string&) {});
        network.server().Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mutex);
                requested.push_back(request.path);
            }
            if (request.path == "/icon.css") {
                response.set_content("#ad { position: fixed; left: 0; top: 0; width: 100%; height: 100%; display: block; background: #cc3333; }",
                                     "text/css");
            } else if (request.path.rfind("/tag/", 0) == 0) {
                std::string href;
                for (const char c : linkTarget) href += c == '\'' ? std::string("\\'") : std::string(1, c);
                response.set_content("document.write('<a id=\"ad\" href=\"" + href + "\">ad</a>');", "text/javascript");
            } else {
                response.set_content("landing", "text/plain");
            }
        });
        network.start();
        AdNetworkSetting::loadSiteSettings();
        AdNetworkSetting::iconStylesheet = network.url("/icon.css");
        AdNetworkSetting::tagScript = network.url("/tag/");
        GameScreen::screenRect = {0, 0, 320, 480};
    }
    void TearDown() override {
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
        const bool drawn = pumpUntil([&] {
            page = shownPage();
            return page && wasRequested("/tag/spidersolitaire") && pixelAt(page, 160, 45) == AD_COLOUR;
        });
        EXPECT_TRUE(drawn) << "the ad never showed in the banner";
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
    EXPECT_EQ(pixelAt(page, 2, 2), AD_COLOUR);

    pumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(opened.empty()) << "nothing leaves before a tap";
    tap(page, 160, 45);
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); })) << "the tap never reached the browser";
    pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(opened, std::vector<std::string>{network.url("/landing")});
    EXPECT_EQ(list.webView()->location(), address);   // the banner stays on its page
    EXPECT_FALSE(wasRequested("/landing"));
}

TEST_F(IconBannerWebViewTest, ATappedScriptOrFileLinkGoesNowhere) {
    for (const std::string& target : {std::string("javascript:location.href='") + network.url("/ran") + "'", std::string("file:///etc/passwd")}) {
        linkTarget = target;
        GtkWidget* page = showBanner();
        ASSERT_TRUE(page) << target;
        const std::string address = list.webView()->location();
        tap(page, 160, 45);
        pumpFor(std::chrono::milliseconds(800));
        EXPECT_TRUE(opened.empty()) << target << " opened " << (opened.empty() ? "" : opened.front());
        EXPECT_EQ(list.webView()->location(), address) << target;
        EXPECT_FALSE(wasRequested("/ran")) << target;
        list.deleteIconBanner();
        pumpFor(std::chrono::milliseconds(100));
        opened.clear();
        std::lock_guard lock(mutex);
        requested.clear();
    }
}

}
