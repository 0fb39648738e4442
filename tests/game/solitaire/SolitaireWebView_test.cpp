/*
 * Checks the game's web page view from opening to closing against fake native views that record
 * what they are told. Text given to showHtml is written to the temporary folder with its pictures
 * and opened from there, while a web address is loaded directly. Once open, each address the view
 * wants to visit is either loaded, passed to the browser, refused, or taken as a request to close.
 * The close button, the Back key and a close address all end in the same state: no header, no open
 * view and one closed event.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "SolitaireTesting.h"
#include "game/QuorvaneEvent.h"
#include "game/solitaire/SolitaireWebView.h"
#include "rt/fs/Directories.h"
#include "rt/fs/Folder.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Stage.h"
#include "support/FakeWeb.h"

namespace {

using rt::web::Viewport;

// The game's web view on a 360 by 640 stage with fake native views, its temporary folder in the
// build tree, and a count of the "closed" events the game sends.
class SolitaireWebViewTest : public ::testing::Test {
protected:
    // The trace sink and the current folders are global, so they are set for each test, and
    // TearDown takes the sink out again.
    void SetUp() override {
        rt::app::setTraceSink([](const std::string&) {});
        rt::fs::Directories::setCurrent(
            rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("solitaire_webview")));
        stage.game->addEventListener(QuorvaneEvent::WEBCLOSE,
                                     rt::gpu::EventDispatcher::makeListener([this](rt::gpu::Event&) { ++closes; }));
    }
    void TearDown() override { rt::app::setTraceSink(nullptr); }

    const SolitaireWebView& page() const { return stage.game->webPage(); }
    rt::fs::Folder temp() const { return rt::fs::Directories::current().temporaryDirectory(); }
    // Pictures and names are paired by position. The second picture holds a zero byte and 0xFF,
    // which would not survive being handled as text.
    void showHelp() {
        stage.game->showHtml("<html><body>Help <a href='https://example.com/more'>more</a></body></html>",
                             {{1, 2, 3}, {0x89, 'P', 'N', 'G', 0, 0xFF}}, {"close.png", "suit0.png"});
    }

    // Declared before the stage, so the fake views are in place when the game is built and still
    // there when it is destroyed.
    testsupport::FakeWeb web;
    solitairetest::SolitaireStage stage;
    int closes = 0;
};

TEST_F(SolitaireWebViewTest, AWrittenPageOpensFromTheTemporaryFolderWithItsPicturesBesideIt) {
    showHelp();
    ASSERT_TRUE(page().isOpen());
    EXPECT_EQ(temp().readText("help.html").substr(0, 12), "<html><body>");
    EXPECT_EQ(temp().readBytes("close.png"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(temp().readBytes("suit0.png"), (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0, 0xFF}));
    // The page itself counts as a written file beside the two pictures.
    EXPECT_EQ(page().webFiles().size(), 3u);
    ASSERT_EQ(web.view().loads().size(), 1u);
    EXPECT_EQ(web.view().loads()[0], temp().url("help.html"));
    EXPECT_EQ(page().webViewUrl(), temp().url("help.html"));
}

TEST_F(SolitaireWebViewTest, ThePortraitHeaderIsABlackStripAlongTheTopWithTheButtonInItsCorner) {
    showHelp();
    const auto& button = *page().closeButton().button;
    const auto& bar = *page().headerBar();
    // The margin is a quarter of the button's height on both sides, so the bar is one and a half
    // buttons thick.
    const double m = button.height() * 0.25;
    EXPECT_DOUBLE_EQ(button.x(), m);
    EXPECT_DOUBLE_EQ(button.y(), m);
    EXPECT_DOUBLE_EQ(bar.width(), 360);
    EXPECT_DOUBLE_EQ(bar.height(), button.height() + 2 * m);
    EXPECT_EQ(bar.color(), 0x000000u);
    EXPECT_EQ(page().header()->parent().get(), static_cast<rt::gpu::DisplayObjectContainer*>(stage.scene->stage().get())) << "above both display layers";
    // The viewport takes whole pixels, so the bar's height is rounded once and used for both the
    // top and the remaining height; the two then add up to exactly 640.
    const int h = int(std::lround(bar.height()));
    EXPECT_EQ(web.view().viewport(), (Viewport{0, h, 360, 640 - h}));
}

TEST_F(SolitaireWebViewTest, TurningTheScreenMovesTheBarToTheLeftEdgeAndBack) {
    showHelp();
    const auto& button = *page().closeButton().button;
    // Copied before the turn: the height of the portrait bar has to come back as the width of the
    // landscape one.
    const double thickness = page().headerBar()->height();
    stage.harness.resize(640, 360);
    stage.frame();
    EXPECT_DOUBLE_EQ(page().headerBar()->width(), thickness);
    EXPECT_DOUBLE_EQ(page().headerBar()->height(), 360);
    EXPECT_DOUBLE_EQ(button.x(), button.height() * 0.25);
    const int w = int(std::lround(thickness));
    EXPECT_EQ(web.view().viewport(), (Viewport{w, 0, 640 - w, 360}));
    stage.harness.resize(360, 640);
    stage.frame();
    EXPECT_DOUBLE_EQ(page().headerBar()->width(), 360);
    EXPECT_EQ(web.view().viewport(), (Viewport{0, w, 360, 640 - w}));
}

// The written page names no host, so every web link leaves for the browser; other schemes and
// other local files never load, not even in the browser.
TEST_F(SolitaireWebViewTest, TheHelpPageFollowsNoLinkAndOpensWebLinksInTheBrowser) {
    showHelp();
    auto& view = web.view();
    ASSERT_TRUE(view.navigate(temp().url("help.html"), false)) << "its own page loads";
    EXPECT_FALSE(view.navigate("https://example.com/more"));
    EXPECT_FALSE(view.navigate("http://example.com/"));
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,hi", "ftp://example.com/x"})
        EXPECT_FALSE(view.navigate(refused)) << refused;
    // The whole list is compared, so a refused address that reached the browser would show up here
    // as an extra entry.
    EXPECT_EQ(web.opened, (std::vector<std::string>{"https://example.com/more", "http://example.com/"}));
    EXPECT_EQ(view.location(), temp().url("help.html"));
    EXPECT_TRUE(page().isOpen());
    EXPECT_EQ(closes, 0);
}

TEST_F(SolitaireWebViewTest, APortalPageKeepsItsOwnHostAndSendsOthersToTheBrowser) {
    stage.game->showHtml("https://portal.example/gamerank.php?game=1");
    auto& view = web.view();
    ASSERT_EQ(view.loads(), (std::vector<std::string>{"https://portal.example/gamerank.php?game=1"}));
    EXPECT_TRUE(page().webFiles().empty()) << "an address writes nothing";
    EXPECT_TRUE(view.navigate("https://portal.example/player.php?id=2"));
    // This host begins with the page's own host name but is a different one, so hosts must be
    // compared whole, not by their first characters.
    EXPECT_FALSE(view.navigate("https://portal.example.evil/x"));
    EXPECT_EQ(web.opened, (std::vector<std::string>{"https://portal.example.evil/x"}));
}

TEST_F(SolitaireWebViewTest, ACloseAddressClosesTheViewOnceAndTakesItsHeaderAway) {
    stage.game->showHtml("https://portal.example/gamerank.php");
    auto& view = web.view();
    // The close address is never loaded: navigate answers false, and the view is closed instead.
    EXPECT_FALSE(view.navigate("https://portal.example/gamerank.php?closewin"));
    EXPECT_TRUE(view.closed());
    EXPECT_FALSE(page().isOpen());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(page().header());
    EXPECT_EQ(page().webViewUrl(), "https://portal.example/gamerank.php") << "kept after closing";
    // Removing a view that is already closed must not send a second event, as listeners would then
    // handle one closing twice.
    stage.game->removeWebView();
    EXPECT_EQ(closes, 1) << "nothing to close";
}

TEST_F(SolitaireWebViewTest, BackClosesTheViewKeepingItsFilesAndASecondBackIsLeftToOthers) {
    showHelp();
    int later = 0;
    // Added after the view has opened, this listener counts the keys that get past it: none while
    // the view is open, one once it is closed.
    auto subscription = stage.harness.app().onKeyDown([&](rt::app::KeyEvent& event) {
        ++later;
        event.preventDefault();   // keeps the application running for the second key
    });
    stage.harness.back();
    EXPECT_FALSE(page().isOpen());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(later, 0) << "the Back that closed the view goes no further";
    EXPECT_TRUE(temp().exists("help.html")) << "the written page stays for the next showing";
    EXPECT_TRUE(temp().exists("close.png"));
    stage.harness.back();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(closes, 1);
}

TEST_F(SolitaireWebViewTest, TappingTheCloseButtonClosesTheView) {
    showHelp();
    const auto& button = *page().closeButton().button;
    // The button's x and y are its top left corner, so half its size is added to hit the middle.
    stage.harness.tap(float(button.x() + button.width() / 2), float(button.y() + button.height() / 2));
    EXPECT_FALSE(page().isOpen());
    EXPECT_TRUE(web.view().closed());
    EXPECT_EQ(closes, 1);
    showHelp();
    EXPECT_TRUE(page().isOpen()) << "opens again after closing";
    // The closed view stays in the fake's list, and the second showing creates a new one rather
    // than reviving it.
    EXPECT_EQ(web.views.size(), 2u);
}

TEST_F(SolitaireWebViewTest, APictureThatCannotBeWrittenIsSkippedAndThePageStillOpens) {
    // The first name leads out of the temporary folder and the last is empty. Each is skipped on
    // its own, so the picture between them is still written.
    stage.game->showHtml("<p>x</p>", {{1}, {2}, {3}}, {"../outside.png", "joker.png", ""});
    EXPECT_TRUE(page().isOpen());
    EXPECT_TRUE(temp().exists("joker.png"));
    EXPECT_FALSE(std::filesystem::exists(temp().root().parent_path() / "outside.png"));
    EXPECT_EQ(page().webFiles().size(), 2u) << "the page and joker.png";
}

TEST_F(SolitaireWebViewTest, WithoutACommandListNoViewOpensAndNothingStaysOnTheTable) {
    // Without a command list there is nothing to open the view on. The header and the files must
    // go too, and no closed event is sent because nothing was open.
    SolitaireWebView alone(nullptr, [this] { ++closes; });
    alone.showHtml("<p>x</p>", {{1}}, {"joker.png"});
    EXPECT_FALSE(alone.isOpen());
    EXPECT_FALSE(alone.header()) << "no header without its page";
    EXPECT_TRUE(alone.webFiles().empty());
    EXPECT_FALSE(temp().exists("help.html"));
    EXPECT_EQ(closes, 0);
}

TEST(SolitaireWebViewOrigin, TheOriginRunsToTheFirstSlashAfterTheDoubleSlash) {
    EXPECT_EQ(SolitaireWebView::originOf("https://a.example:8080/x/y?z"), "a.example:8080");
    EXPECT_EQ(SolitaireWebView::originOf("http://a.example"), "a.example");
    EXPECT_EQ(SolitaireWebView::originOf("file:///tmp/help.html"), "");
    EXPECT_EQ(SolitaireWebView::originOf("about:blank"), "");
}

}
