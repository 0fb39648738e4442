/*
 * Shows the help page in a real GTK web view over the running game and checks by pixels where it
 * lands, in portrait and then turned to landscape. The native page lives in its own window, so a
 * picture is made by laying that window's pixels over the game's screenshot. Loading and painting
 * take real time while the game runs on stepped frames, so waits go through one polling loop that
 * advances both. Without a display or a usable web view the tests are skipped.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SolitaireWebView.h"
#include "rt/draw/ImageCodec.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Quad.h"
#include "rt/web/Browser.h"
#include "rt/web/WebViewHost.h"
#include "../RealGameRun.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

// Held as 24-bit RGB, so pixels are masked with 0xffffff before they are compared with it.
constexpr uint32_t PAGE_BACKGROUND = 0xf4f1ea;   // the help pages' body colour

// The visible native window of that size, the page's own.
GtkWidget* shownPage(int width, int height) {
    // Size is the only mark looked for, so the caller must pass the web view's current viewport
    // size. The result is the window's child, not the window itself, and stays null when nothing
    // visible fits.
    GtkWidget* page = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (gtk_widget_get_visible(window) && gtk_widget_get_allocated_width(window) == width &&
            gtk_widget_get_allocated_height(window) == height)
            page = gtk_bin_get_child(GTK_BIN(window));
    }
    // Frees only the list; the windows in it still belong to GTK.
    g_list_free(windows);
    return page;
}

// The help page in a real web view over the real game, under Xvfb.
class SpiderHelpWebViewTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // A skip here leaves the test body unrun, but TearDown still follows, with the game
        // pointers still null.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        if (!rt::web::WebViewHost::instance().available()) GTEST_SKIP() << rt::web::WebViewHost::instance().failure();
        solitairetest::startRealGame(harness, main, spider, "spider_help_view", 360, 640, GetParam());
        ASSERT_TRUE(spider) << "the game never came into play";
    }
    void TearDown() override {
        solitairetest::endRealGame(spider, main, harness);
        rt::web::setBrowserOpener(previousOpener);
    }

    // Frames on the game's clock while the native view loads on real time.
    bool runUntil(const std::function<bool()>& condition) {
        // The limit is 15 seconds of real time, since stepped frames say nothing about how long
        // the web process needs. The condition is tested before the clock, so one that already
        // holds succeeds at once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            harness->step();
            // The short sleep gives the web process time to work between frames instead of
            // spinning through them.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Opens help and waits for the page to be drawn; returns its native window.
    GtkWidget* openAndShow() {
        if (!spider->openHelp(ComSpiderSolitaire::STEP_MAIN)) return nullptr;
        bool loaded = false;
        // The callback only sets a flag; the polling below keeps the frames going until it has
        // fired.
        spider->webPage().webView()->onComplete([&] { loaded = true; });
        if (!runUntil([&] { return loaded; })) return nullptr;
        const auto rc = spider->webPage().webView()->viewport();
        GtkWidget* page = nullptr;
        // The assignment inside the condition keeps the window that was found. A timeout leaves
        // page null, which the callers assert on.
        runUntil([&] { return (page = shownPage(rc.width, rc.height)) != nullptr; });
        // A few more frames of real time for the first paint.
        const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
        // Waits through runUntil rather than with one long sleep, so the game keeps stepping
        // during these 700 milliseconds.
        runUntil([&] { return std::chrono::steady_clock::now() > settle; });
        return page;
    }

    // The game's last frame with the page's window laid over it where it floats.
    rt::draw::BitmapData composite(GtkWidget* page) {
        auto shot = harness->screenshot();
        const auto rc = spider->webPage().webView()->viewport();
        GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gtk_widget_get_window(page), 0, 0, rc.width, rc.height);
        // With no pixels to be had from the window the game's frame is returned alone, and the
        // colour checks then fail instead of the test crashing.
        if (!pixbuf) return shot;
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        for (int y = 0; y < rc.height; ++y) {
            for (int x = 0; x < rc.width; ++x) {
                // Rows are found by the stride, as a pixbuf row may be padded, and pixels by the
                // channel count, which is 3 or 4 depending on alpha.
                const guchar* p = pixels + y * stride + x * channels;
                // The alpha is forced to opaque and the bytes packed as ARGB: f4, f1, ea becomes
                // 0xfff4f1ea. The viewport's offset moves the page to its place on the game's
                // screen.
                shot.setPixel32(rc.x + x, rc.y + y, 0xff000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
            }
        }
        g_object_unref(pixbuf);
        return shot;
    }
    void save(const rt::draw::BitmapData& shot, const std::string& name) {
        const auto dir = std::filesystem::path(TEST_BINARY_DIR) / "scratch" / "help";
        std::filesystem::create_directories(dir);
        rt::draw::ImageCodec::savePng(shot, dir / (name + ".png"));
    }

    rt::web::BrowserOpener previousOpener;
    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<ComSpiderSolitaire> spider;
};

TEST_P(SpiderHelpWebViewTest, TheHelpPageShowsBelowTheBlackHeaderAndClosesByItsButtonAndByBack) {
    GtkWidget* page = openAndShow();
    ASSERT_TRUE(page) << "the help page never showed";
    const auto rc = spider->webPage().webView()->viewport();
    const auto& button = *spider->webPage().closeButton().button;
    // As turned below: the first paint comes when the web process gets to it.
    rt::draw::BitmapData shot = composite(page);
    // Takes a new picture each time until two opposite corners of the page show its colour. The
    // result is not asserted here: after a timeout the last picture is still saved, and the checks
    // below say which corner was wrong.
    runUntil([&] {
        shot = composite(page);
        return (shot.getPixel32(3, rc.y + 3) & 0xffffff) == PAGE_BACKGROUND &&
               (shot.getPixel32(356, 636) & 0xffffff) == PAGE_BACKGROUND;
    });
    save(shot, "help_" + GetParam());
    // The page has to start exactly where the bar ends, with the bar's height rounded to whole
    // pixels.
    EXPECT_EQ(rc.y, int(std::lround(spider->webPage().headerBar()->height())));
    EXPECT_EQ(shot.getPixel32(350, 2) & 0xffffff, 0x000000u) << "the header bar at the top right";
    EXPECT_NE(shot.getPixel32(int(button.x() + button.width() / 2), int(button.y() + button.height() / 2)) & 0xffffff, 0x000000u)
        << "the close button is drawn on the bar";
    EXPECT_EQ(shot.getPixel32(3, rc.y + 3) & 0xffffff, PAGE_BACKGROUND) << "the page, not an error page";
    EXPECT_EQ(shot.getPixel32(356, 636) & 0xffffff, PAGE_BACKGROUND) << "the page reaches the bottom right";
    harness->tap(float(button.x() + button.width() / 2), float(button.y() + button.height() / 2));
    EXPECT_FALSE(spider->webPage().isOpen());
    EXPECT_EQ(spider->playing(), ComSpiderSolitaire::PLAYING_PLAY);
    // The native window may outlast the tap by some frames, so its going is waited for before it
    // is checked.
    runUntil([&] { return !shownPage(rc.width, rc.height); });
    EXPECT_FALSE(shownPage(rc.width, rc.height)) << "the native page is gone";

    ASSERT_TRUE(openAndShow()) << "the page opens again";
    // Turned, the bar runs down the left edge and the page fills the rest.
    harness->resize(640, 360);
    // Read again after the resize, because the portrait viewport no longer describes where the
    // page is or how large its window should be.
    const auto turned = spider->webPage().webView()->viewport();
    GtkWidget* wide = nullptr;
    ASSERT_TRUE(runUntil([&] { return (wide = shownPage(turned.width, turned.height)) != nullptr; }));
    // The page repaints at its new size when the web process gets to it, later on a loaded machine.
    rt::draw::BitmapData landscape = composite(wide);
    runUntil([&] {
        landscape = composite(wide);
        return (landscape.getPixel32(636, 356) & 0xffffff) == PAGE_BACKGROUND &&
               (landscape.getPixel32(turned.x + 3, 3) & 0xffffff) == PAGE_BACKGROUND;
    });
    save(landscape, "help_" + GetParam() + "_landscape");
    EXPECT_EQ(turned.x, int(std::lround(spider->webPage().headerBar()->width())));
    // The screen is now 640 by 360, so (2, 350) lies near the bottom of the left edge, where
    // portrait had only page.
    EXPECT_EQ(landscape.getPixel32(2, 350) & 0xffffff, 0x000000u) << "the bar at the bottom left";
    EXPECT_EQ(landscape.getPixel32(turned.x + 3, 3) & 0xffffff, PAGE_BACKGROUND);
    EXPECT_EQ(landscape.getPixel32(636, 356) & 0xffffff, PAGE_BACKGROUND);
    harness->back();
    EXPECT_FALSE(spider->webPage().isOpen());
    EXPECT_EQ(spider->playing(), ComSpiderSolitaire::PLAYING_PLAY);
    EXPECT_EQ(spider->currentStep(), ComSpiderSolitaire::STEP_MAIN);
    harness->step(16, 2);
    EXPECT_EQ(spider->currentStep(), ComSpiderSolitaire::STEP_MAIN) << "the game runs on after Back";
}

INSTANTIATE_TEST_SUITE_P(Languages, SpiderHelpWebViewTest, ::testing::Values("en", "ja"));

}
