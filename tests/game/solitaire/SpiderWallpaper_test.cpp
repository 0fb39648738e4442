/*
 * Checks which wallpaper lies behind the Spider table for a given number, from name and tile
 * arithmetic up to the running game. Numbers 0 to 62 stand for embedded pictures that are tiled,
 * -1 to -8 for gradients drawn as one quad, and numbers outside both ranges draw nothing. The
 * layer tests call setPicture before build, because build cuts its tiles from the picture already
 * set. The game tests pass the number through the static SettingManager::statusWallpaper or a
 * stored record. That setting and the shared card textures outlive a test, so the game tests reset
 * them at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "SolitaireTesting.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SpiderWallpaper.h"
#include "game/solitaire/spider/SettingManager.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Texture.h"
#include "rt/store/LocalStore.h"
#include "rt/xml/Document.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

TEST(SpiderWallpaperTest, PictureNames) {
    struct Case {
        const char* name;
        int number;   // -1: none
    };
    // A name counts only with its directory, exactly two digits and a single .png or .jpg ending;
    // the highest number is 62, so bg63 is refused though its form is right.
    const std::vector<Case> cases = {
        {"spidersolitaire/bg00.png", 0}, {"spidersolitaire/bg62.jpg", 62}, {"spidersolitaire/bg07.jpg", 7},
        {"spidersolitaire/bg63.png", -1}, {"spidersolitaire/bg7.png", -1}, {"bg12.png", -1},
        {"spidersolitaire/bg12.gif", -1}, {"spidersolitaire/bg-1.png", -1}, {"spidersolitaire/bg1a.png", -1},
        {"spidersolitaire/bg12.png.png", -1}, {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto number = SpiderWallpaper::pictureNumber(c.name);
        // An empty optional becomes -1 here, so one comparison serves both the accepted and the
        // refused names.
        EXPECT_EQ(number.value_or(-1), c.number);
    }
    // The tile name is padded to two digits and ends in .png, even for 62, whose thumbnail is a
    // .jpg.
    EXPECT_EQ(SpiderWallpaper::tileName(5), "spidersolitaire/bg05.png");
    EXPECT_EQ(SpiderWallpaper::tileName(62), "spidersolitaire/bg62.png");
}

TEST(SpiderWallpaperTest, TheEmbeddedPicturesAreHandedOutByName) {
    const auto thumbnail = SpiderWallpaper::loadPicture("spidersolitaire/bg62.jpg");
    ASSERT_TRUE(thumbnail);
    EXPECT_GT(thumbnail->width(), 0);
    const auto tile = SpiderWallpaper::loadPicture("spidersolitaire/bg00.png");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->width(), 129);
    // The last column repeats the first, so tiles laid one pixel over each other join seamlessly.
    EXPECT_EQ(tile->getPixel32(128, 40), tile->getPixel32(0, 40));
    // A name outside the accepted range gives no picture, so callers have to test the result
    // before using it.
    EXPECT_FALSE(SpiderWallpaper::loadPicture("spidersolitaire/bg63.png"));
}

// The arguments are tile size, zoom and the length to cover. The step is size times zoom minus
// one: 64 at zoom 2 gives 127, hence 0, 127, 254 for a length of 300. A start equal to the length
// is left out, so a 129-pixel tile covers 128 alone, and a length of 0 needs no tile.
TEST(SpiderWallpaperTest, TilesOverlapByOnePixel) {
    EXPECT_EQ(SpiderWallpaper::tileStarts(64, 1, 200), (std::vector<int>{0, 63, 126, 189}));
    EXPECT_EQ(SpiderWallpaper::tileStarts(64, 2, 300), (std::vector<int>{0, 127, 254}));
    EXPECT_EQ(SpiderWallpaper::tileStarts(129, 1, 128), (std::vector<int>{0}));
    EXPECT_TRUE(SpiderWallpaper::tileStarts(64, 1, 0).empty());
}

// The counter is a child the wallpaper did not add. It shows that tiles and quads go in below
// existing children and that clearing them leaves those children in place.
class WallpaperLayerTest : public ::testing::Test {
protected:
    std::shared_ptr<rt::gpu::Sprite> layer = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<rt::gpu::Quad> counter = std::make_shared<rt::gpu::Quad>(10, 10);
    SpiderWallpaper wallpaper;
    void SetUp() override { layer->addChild(counter); }
    static rt::draw::BitmapData picture(int size) { return rt::draw::BitmapData(size, size, false, 0xFF336699); }
};

TEST_F(WallpaperLayerTest, PicturesAreTiledUnderEverythingAtTheLayoutsZoom) {
    wallpaper.setPicture(picture(64));
    wallpaper.build(layer, 3, 200, 130, 1);
    ASSERT_EQ(wallpaper.bgImages().size(), 4u * 3u);   // x 0 63 126 189, y 0 63 126
    EXPECT_EQ(layer->getChildIndex(counter), layer->numChildren() - 1) << "below the counters";
    const auto& last = wallpaper.bgImages().back();
    EXPECT_EQ(last->x(), 189);
    EXPECT_EQ(last->y(), 126);
    EXPECT_EQ(last->texture(), wallpaper.bgTexture());
    EXPECT_TRUE(last->touchable());

    wallpaper.build(layer, 3, 300, 300, 2);   // a large layout
    ASSERT_EQ(wallpaper.bgImages().size(), 9u);
    // The second tile is the next one along x, since tiles are made row by row; 127 is 64 doubled,
    // less the one-pixel overlap.
    EXPECT_EQ(wallpaper.bgImages()[1]->x(), 127);
    EXPECT_EQ(wallpaper.bgImages()[1]->width(), 128);
    EXPECT_EQ(layer->numChildren(), 10) << "the old tiles are gone";
}

TEST_F(WallpaperLayerTest, GradientsAndNothingAtAll) {
    wallpaper.setPicture(picture(64));
    wallpaper.build(layer, 3, 100, 100, 1);
    // This extra reference keeps the texture alive, so its use count can later show whether
    // anything else still holds it.
    const auto texture = wallpaper.bgTexture();
    // Changing to a gradient frees the picture and leaves no tile behind.
    wallpaper.setPicture(std::nullopt);
    EXPECT_FALSE(wallpaper.bgTexture());
    wallpaper.build(layer, -8, 320, 480, 1);
    EXPECT_TRUE(wallpaper.bgImages().empty());
    // Only the local reference is left, so neither the wallpaper nor a removed tile keeps the old
    // texture in memory.
    EXPECT_EQ(texture.use_count(), 1);
    const auto& quad = wallpaper.bgQuad();
    ASSERT_TRUE(quad);
    EXPECT_EQ(layer->numChildren(), 2);
    EXPECT_EQ(layer->getChildIndex(quad), 0);
    EXPECT_EQ(quad->width(), 320);
    // Both top corners share one colour and the bottom is darker, so the gradient runs straight
    // down.
    EXPECT_EQ(quad->vertexColor(rt::gpu::Quad::TOP_LEFT), 0x007800u);
    EXPECT_EQ(quad->vertexColor(rt::gpu::Quad::TOP_RIGHT), 0x007800u);
    EXPECT_EQ(quad->vertexColor(rt::gpu::Quad::BOTTOM_RIGHT), 0x000700u);
    wallpaper.build(layer, -1, 320, 480, 1);
    EXPECT_EQ(wallpaper.bgQuad()->vertexColor(rt::gpu::Quad::TOP_LEFT), 0x363636u);
    EXPECT_EQ(wallpaper.bgQuad()->vertexColor(rt::gpu::Quad::BOTTOM_LEFT), 0x000000u);
    // Below the gradients (or past the pictures, with none fetched) nothing is drawn.
    for (int number : {-9, -100, 63}) {
        // Each build first removes what the last one drew: the quad of -1 goes on the first pass,
        // leaving just the counter.
        wallpaper.build(layer, number, 320, 480, 1);
        EXPECT_FALSE(wallpaper.bgQuad());
        EXPECT_EQ(layer->numChildren(), 1);
    }
    // And back to a picture: the tiles come from the new one.
    wallpaper.setPicture(picture(32));
    wallpaper.build(layer, 5, 40, 40, 1);
    // A 32-pixel tile steps by 31, so a length of 40 takes starts 0 and 31, two each way.
    EXPECT_EQ(wallpaper.bgImages().size(), 4u);
    wallpaper.dispose();
    EXPECT_EQ(layer->numChildren(), 1);
    EXPECT_FALSE(wallpaper.bgTexture());
    EXPECT_FALSE(wallpaper.bgBitmap());
}

// The real game started over a stored "setting" record.
class WallpaperStartTest : public ::testing::Test {
protected:
    void TearDown() override {
        ComSpiderSolitaire::releaseAtlas();
        GpuSolitaireCard::releaseSelectTextures();
        SettingManager::statusWallpaper = SettingManager::DEFAULT_WALLPAPER;
    }
    // Runs to the idle table and reports the wallpaper it shows.
    void startWith(const std::string& wallpaper, int width = 360, int height = 640) {
        const auto home = testpaths::scratchDir("wallpaper_start");
        // The scratch directory has to be current before the record is written and Main is built,
        // so that the game starts from this record and not from a user's own.
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, home));
        rt::store::LocalStore store(rt::fs::Directories::current().userDirectory().root());
        ASSERT_TRUE(store.setItem("setting", std::string(rt::xml::Document::DECLARATION) + "<data><wallpaper>" +
                                                 wallpaper + "</wallpaper></data>"));
        harness = std::make_unique<testsupport::Harness>(width, height);
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 13);
        spider = std::dynamic_pointer_cast<ComSpiderSolitaire>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
        ASSERT_EQ(spider->currentStep(), ComSpiderSolitaire::STEP_IDLE) << "start-up never hangs on the wallpaper";
        EXPECT_TRUE(GameScreen::commands->scrSizeChangeable);
    }
    // Members are destroyed in reverse order, so the harness, whose app Main was built on, goes
    // last.
    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<ComSpiderSolitaire> spider;
};

TEST_F(WallpaperStartTest, AStoredPictureIsFetchedAndTiledOverTheScreen) {
    startWith("12");
    ASSERT_TRUE(spider->wallpaper().bgTexture());
    // Starts run 0, 128, 256 across and 0 to 512 down; 640 equals the height and gets no tile.
    EXPECT_EQ(spider->wallpaper().bgImages().size(), 3u * 5u);   // 129-pixel tiles every 128 over 360 x 640
    EXPECT_EQ(spider->wallpaper().bgImages().front()->parent().get(), spider->baseUI().get());
    // The last tile built is the bottom child, so the whole wallpaper stays under the rest of the
    // base UI.
    EXPECT_EQ(spider->baseUI()->getChildIndex(spider->wallpaper().bgImages().back()), 0);
}

TEST_F(WallpaperStartTest, ALargeLayoutDrawsEachTileAtTwiceItsSize) {
    startWith("3", 640, 960);
    ASSERT_FALSE(spider->wallpaper().bgImages().empty());
    // 129 doubled is 258, and the next tile starts one pixel earlier, at 257.
    EXPECT_EQ(spider->wallpaper().bgImages().front()->width(), 258);
    EXPECT_EQ(spider->wallpaper().bgImages()[1]->x(), 257);
}

TEST_F(WallpaperStartTest, APictureNumberPastTheLastFallsBackToTheDefaultGradient) {
    startWith("63");
    // The setting itself is overwritten, not just the drawing; a number below the gradients, as in
    // the next test, is kept.
    EXPECT_EQ(SettingManager::statusWallpaper, SettingManager::DEFAULT_WALLPAPER);
    ASSERT_TRUE(spider->wallpaper().bgQuad());
    EXPECT_EQ(spider->wallpaper().bgQuad()->vertexColor(rt::gpu::Quad::TOP_LEFT), 0x007800u);
}

TEST_F(WallpaperStartTest, ANumberBelowTheGradientsLeavesTheTableBlack) {
    startWith("-9");
    EXPECT_EQ(SettingManager::statusWallpaper, -9);
    EXPECT_FALSE(spider->wallpaper().bgQuad());
    EXPECT_TRUE(spider->wallpaper().bgImages().empty());
    const auto shot = harness->screenshot();
    // The mask drops the alpha byte, so only the colour has to be black.
    EXPECT_EQ(shot.getPixel32(180, 400) & 0xFFFFFF, 0x000000u);
}

// A Spider command whose test can send it to the wallpaper change as the settings screen does.
class SpiderProbe : public ComSpiderSolitaire {
public:
    using ComSpiderSolitaire::ComSpiderSolitaire;
    // Takes effect at the next update(), which finds the change step; _nextStep holds the step to
    // return to once the wallpaper is built.
    void changeWallpaper(int backTo) {
        _nextStep = backTo;
        step = STEP_CHANGEWALLPAPER;
    }
};

TEST(WallpaperChangeTest, ANewWallpaperIsFetchedAndThePlayGoesBackToItsStep) {
    solitairetest::SolitaireStage stage;
    SettingManager::statusWallpaper = 12;
    {
        SpiderProbe spider(&stage.list);
        // The bound of ten updates turns a start-up that never gets to idle into a failure instead
        // of an endless loop.
        for (int i = 0; i < 10 && spider.currentStep() != ComSpiderSolitaire::STEP_IDLE; ++i) spider.update();
        ASSERT_EQ(spider.currentStep(), ComSpiderSolitaire::STEP_IDLE) << "the table stands, waiting for a game";
        const auto first = spider.wallpaper().bgTexture();
        ASSERT_TRUE(first);

        // The new number goes in the setting, since changeWallpaper carries only the step to
        // return to.
        SettingManager::statusWallpaper = 40;
        spider.changeWallpaper(ComSpiderSolitaire::STEP_IDLE);
        spider.update();
        EXPECT_EQ(spider.currentStep(), ComSpiderSolitaire::STEP_CHANGEWALLPAPER2) << "an embedded picture needs no wait";
        spider.update();
        EXPECT_EQ(spider.currentStep(), ComSpiderSolitaire::STEP_IDLE);
        EXPECT_EQ(spider.storedStep(), -1) << "a later tween end leaves the step alone";
        EXPECT_EQ(first.use_count(), 1);
        ASSERT_TRUE(spider.wallpaper().bgTexture());
        EXPECT_FALSE(spider.wallpaper().bgImages().empty());

        SettingManager::statusWallpaper = -5;
        spider.changeWallpaper(ComSpiderSolitaire::STEP_IDLE);
        spider.update();
        spider.update();
        EXPECT_EQ(spider.currentStep(), ComSpiderSolitaire::STEP_IDLE);
        EXPECT_TRUE(spider.wallpaper().bgImages().empty());
        EXPECT_FALSE(spider.wallpaper().bgTexture());
        ASSERT_TRUE(spider.wallpaper().bgQuad());
        EXPECT_EQ(spider.wallpaper().bgQuad()->vertexColor(rt::gpu::Quad::TOP_LEFT), 0x6D4399u);
    }
    // The shared textures are released after the block above has destroyed the command that drew
    // with them.
    ComSpiderSolitaire::releaseAtlas();
    GpuSolitaireCard::releaseSelectTextures();
    SettingManager::statusWallpaper = SettingManager::DEFAULT_WALLPAPER;
}

}
