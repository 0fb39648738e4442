/*
 * Runs the recommendation grid against a local HTTP server and a replaced browser opener, so
 * neither pictures nor taps reach the outside. Tiles go in through addItem, their downloads
 * advance only while pollUntil polls the shared client, and onLoaded counts how often the grid
 * reports a finished set. Layout, title cutting, taps and closing are then read from the grid and
 * its tiles. Juggler, GameScreen and the browser opener are shared by the whole process, so
 * TearDown puts them back after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/GameScreen.h"
#include "game/RecommendView.h"
#include "game/RecommendViewList.h"
#include "rt/app/DisplayState.h"
#include "rt/draw/BitmapData.h"
#include "rt/draw/ImageCodec.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/net/HttpClient.h"
#include "rt/tween/Juggler.h"
#include "rt/web/Browser.h"
#include "support/FakeHttpServer.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

// Produces real PNG bytes by saving a one-colour square and reading the file back. Binary mode
// matters, since a text-mode stream may translate line endings and spoil the picture.
std::string pngOf(uint32_t colour, int side) {
    const auto file = testpaths::scratchDir("recommend") / "tile.png";
    rt::draw::ImageCodec::savePng(rt::draw::BitmapData(side, side, false, colour), file);
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The grid on an 800 × 640 stage, its pictures served by a fake portal: /red.png arrives,
// /slow.png only once the test releases it, /missing.png fails.
class RecommendViewListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handlers capture this string by value because they run for requests made long after
        // SetUp has returned.
        const std::string red = pngOf(0xFFCC2222, 120);
        server.server().Get("/red.png", [red](const httplib::Request&, httplib::Response& res) { res.set_content(red, "image/png"); });
        server.server().Get("/slow.png", [this, red](const httplib::Request&, httplib::Response& res) {
            server.hold(std::chrono::seconds(10));
            res.set_content(red, "image/png");
        });
        // Answers successfully and claims to be a PNG, so only decoding can find the fault.
        // /missing.png has no handler at all and fails as an HTTP error instead.
        server.server().Get("/junk.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("no picture", "image/png"); });
        server.start();
        scene.start(root);
        GameScreen::lang = "en";
        GameScreen::fontFace = "_arial";
        grid = std::make_shared<RecommendViewList>();
        // Records addresses instead of opening them and reports success. The earlier opener is
        // kept for TearDown, because this one holds a pointer to the fixture and must not outlive
        // it.
        previousOpener = rt::web::setBrowserOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        grid->onLoaded = [this] { ++loaded; };
        grid->addToStage(scene);
    }
    void TearDown() override {
        // Needs a grid that is not null, so a test that gives its grid away has to put another one
        // in its place.
        grid->dispose();
        rt::web::setBrowserOpener(previousOpener);
        rt::tween::Juggler::main().purge();
        GameScreen::reset();
    }

    // Alternates polling the network with stepping a frame until the condition holds, because a
    // download's result has to be collected by poll() before the grid can act on it. It gives up
    // after ten seconds and returns false, so callers wrap it in ASSERT_TRUE rather than hang.
    bool pollUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            rt::net::HttpClient::shared().poll();
            harness.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    testsupport::Harness harness{800, 640};
    testsupport::FakeHttpServer server;
    rt::gpu::Scene scene{harness.app()};
    std::shared_ptr<rt::gpu::Sprite> root = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<RecommendViewList> grid;
    rt::web::BrowserOpener previousOpener;
    std::vector<std::string> opened;
    int loaded = 0;
};

TEST_F(RecommendViewListTest, ShowsOnlyOnceEveryPictureHasArrivedOrFailedThenFadesIn) {
    auto first = grid->addItem(1, "First", "https://games.example/1", server.url("/red.png"));
    auto slow = grid->addItem(2, "Slow", "https://games.example/2", server.url("/slow.png"));
    auto missing = grid->addItem(3, "Missing", "https://games.example/3", server.url("/missing.png"));
    auto junk = grid->addItem(4, "Junk", "https://games.example/4", server.url("/junk.png"));
    // Failed downloads leave the count as well: of four tiles, the red, missing and junk ones are
    // settled and only the slow one remains.
    ASSERT_TRUE(pollUntil([&] { return grid->loadingCount() == 1; }));
    EXPECT_EQ(loaded, 0);
    // Enough frames for a whole fade, as the shorter step(16, 25) below completes one. An alpha of
    // 0 afterwards means the fade has not begun.
    harness.step(16, 30);
    EXPECT_EQ(grid->alpha(), 0) << "invisible while the slowest picture is on its way";

    server.release();
    ASSERT_TRUE(pollUntil([&] { return loaded == 1; }));
    EXPECT_TRUE(first->hasPicture());
    EXPECT_TRUE(slow->hasPicture());
    EXPECT_FALSE(missing->hasPicture()) << "a failed download leaves the white square";
    EXPECT_FALSE(junk->hasPicture()) << "bytes that are no picture leave the white square";
    harness.step(16, 25);
    EXPECT_EQ(grid->alpha(), 1);
    // Still one after further frames: the set is reported once, not once per tile or frame.
    EXPECT_EQ(loaded, 1);

    // The grid lies above everything on the stage, picture and white square where the tiles are.
    ASSERT_TRUE(grid->image());
    EXPECT_EQ(scene.stage()->getChildIndex(grid->image()), scene.stage()->numChildren() - 1);
    const auto shot = harness.screenshot();
    // A tile's x and y are its centre, so the sum with the grid's position is the centre on the
    // stage.
    const int cx = static_cast<int>(grid->x() + first->x());
    const int cy = static_cast<int>(grid->y() + first->y());
    EXPECT_EQ(shot.getPixel32(cx, cy - 20) & 0xFFFFFF, 0xCC2222u) << "the picture at the tile's centre";
    // The picture is 120 wide and reaches 60 from the centre, so 75 out on both axes lands on the
    // white square around it.
    EXPECT_EQ(shot.getPixel32(cx - 75, cy - 75) & 0xFFFFFF, 0xFFFFFFu) << "the white border round it";
    const int mx = static_cast<int>(grid->x() + missing->x());
    const int my = static_cast<int>(grid->y() + missing->y());
    EXPECT_EQ(shot.getPixel32(mx, my - 20) & 0xFFFFFF, 0xFFFFFFu) << "a failed tile stays white";
    harness.saveScreenshot(testpaths::scratchDir("recommend-look") / "grid.png");
}

TEST_F(RecommendViewListTest, TilesFillRowsOfThreeBelowTheCentredCaption) {
    for (int i = 0; i < 7; ++i) grid->addItem(i, "Game", "https://games.example/", "file:///etc/hostname");
    // These addresses fail without a download, yet nothing is reported inside addItem. Otherwise
    // the first tile alone would count as a finished set; waiting for the next frame lets all
    // seven join.
    EXPECT_EQ(loaded, 0);
    harness.step();
    EXPECT_EQ(loaded, 1) << "a picture address that is not on the web fails, once all tiles are in";
    const double top = grid->caption().height() * 1.5 + 80;
    const auto& tiles = grid->tiles();
    // Column centres are 208 apart starting at 80, and 80 + 2 × 208 + 80 gives the grid width of
    // 576 used below.
    EXPECT_DOUBLE_EQ(tiles[2]->x(), 80 + 2 * 208);
    // Index 5 is in row 5 / 3 = 1, one row step of 200 below the first.
    EXPECT_DOUBLE_EQ(tiles[5]->y(), top + 200);
    EXPECT_DOUBLE_EQ(tiles[6]->x(), 80);
    EXPECT_DOUBLE_EQ(tiles[6]->y(), top + 400) << "a seventh tile opens a third row at the left";
    EXPECT_DOUBLE_EQ(grid->caption().x(), (576 - grid->caption().width()) / 2);
    EXPECT_DOUBLE_EQ(grid->x(), (800 - 576) / 2.0);
    // 640 × 16 / 478 is about 21.4, and the grid sits on the whole unit.
    EXPECT_DOUBLE_EQ(grid->y(), 21) << "16 of every 478 units below the top";
}

TEST_F(RecommendViewListTest, ALongTitleIsCutToTheLongestPrefixThatFitsAndAnyTitleEnds) {
    const std::string longTitle = "A Very Long Title For A Recommended Game That Never Fits";
    auto tile = grid->addItem(1, longTitle, "https://games.example/", "");
    const std::string shown = tile->titleField().text();
    EXPECT_LE(tile->titleField().width(), RecommendView::SQUARE_SIDE);
    ASSERT_TRUE(shown.ends_with("..."));
    const std::string kept = shown.substr(0, shown.size() - 3);
    EXPECT_TRUE(longTitle.starts_with(kept));
    // Adding one byte is adding one character here because this title is plain ASCII; the Japanese
    // one below takes several bytes per character.
    const std::string longer = longTitle.substr(0, kept.size() + 1) + "...";
    // Loads the candidate as a title of its own. Had it fitted, it would be shown unchanged, so a
    // different text proves that the first cut was the longest possible.
    tile->load(1, longer, "", "");
    EXPECT_NE(tile->titleField().text(), longer) << "one character more would not fit";

    auto japanese = grid->addItem(2, "とても長いゲームの名前がここに入りますとても長いゲームの名前", "", "");
    EXPECT_LE(japanese->titleField().width(), RecommendView::SQUARE_SIDE) << "cut between characters, never inside one";
    EXPECT_TRUE(japanese->titleField().text().ends_with("..."));
}

TEST_F(RecommendViewListTest, ATapOnATileOpensItsWebAddressAndGrowsItMeanwhile) {
    auto web = grid->addItem(1, "Web", "https://games.example/web", "");
    auto script = grid->addItem(2, "Script", "javascript:alert(1)", "");
    // Lets the fade-in finish before the grid is touched.
    harness.step(16, 25);
    const float wx = static_cast<float>(grid->x() + web->x());
    const float wy = static_cast<float>(grid->y() + web->y());
    harness.touchBegin(0, wx, wy);
    // Keeps the finger down while the growth runs, so the scale can be read at its final value
    // before the release.
    harness.step(16, 25);
    EXPECT_TRUE(web->zoomed());
    EXPECT_NEAR(web->scaleX(), RecommendView::ZOOMED_SCALE, 1e-6);
    harness.touchEnd(0, wx, wy);
    EXPECT_FALSE(web->zoomed());
    EXPECT_EQ(opened, std::vector<std::string>{"https://games.example/web"});

    harness.tap(static_cast<float>(grid->x() + script->x()), static_cast<float>(grid->y() + script->y()));
    EXPECT_EQ(opened.size(), 1u) << "an address that is not http or https never leaves";
    // Tile centres are at 80 and 288, so 184 is halfway between the first two.
    harness.tap(static_cast<float>(grid->x() + 184), static_cast<float>(grid->y() + web->y()));
    EXPECT_EQ(opened.size(), 1u) << "between the tiles nothing opens";
}

TEST_F(RecommendViewListTest, ATapInFullScreenFirstReturnsToTheWindow) {
    int resized = 0;
    grid->onResized = [&] { ++resized; };
    auto web = grid->addItem(1, "Web", "https://games.example/web", "");
    ASSERT_TRUE(rt::app::DisplayState::set(harness.app(), rt::app::DisplayState::FULL_SCREEN));
    // The new stage size reaches the grid during these frames. The tap position below has to be
    // worked out afterwards, from the grid's moved x and y.
    harness.step(16, 25);
    EXPECT_EQ(resized, 1);
    EXPECT_DOUBLE_EQ(grid->x(), (harness.app().stageWidth() - grid->gridWidth()) / 2) << "the grid follows the stage";
    harness.tap(static_cast<float>(grid->x() + web->x()), static_cast<float>(grid->y() + web->y()));
    EXPECT_EQ(rt::app::DisplayState::get(harness.app()), rt::app::DisplayState::NORMAL);
    EXPECT_EQ(opened, std::vector<std::string>{"https://games.example/web"});
}

TEST_F(RecommendViewListTest, CloseFadesOutAndLeavesTheStage) {
    grid->addItem(1, "One", "https://games.example/", "");
    harness.step(16, 25);
    // A weak pointer watches the closing grid without keeping it alive, while the image is held
    // strongly so its parent can be checked after the grid is gone.
    const std::weak_ptr<RecommendViewList> closing = grid;
    const auto image = grid->image();
    grid->close();
    // Drops the last pointer held by the test, so whatever keeps the old grid alive from here is
    // the fade itself. The new grid also gives TearDown something to dispose.
    grid = std::make_shared<RecommendViewList>();   // the owner lets go at once
    harness.step(16, 10);
    ASSERT_FALSE(closing.expired()) << "still fading";
    EXPECT_GT(closing.lock()->alpha(), 0);
    EXPECT_TRUE(image->parent());
    harness.step(16, 20);
    EXPECT_TRUE(closing.expired()) << "released at the end of the fade";
    EXPECT_FALSE(image->parent()) << "and gone from the stage";
}

}
