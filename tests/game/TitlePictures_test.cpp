/*
 * Checks how the title background is built from a registry item, placed on the overlay and taken
 * off again. A test calls start to set up the stage, overlay and room, then build, which fills the
 * settings and has createItemPictures make one container with its pictures. Positions are read
 * back in stage coordinates, so they include the picture's zoom and the container's fit to a base
 * area of 622 by 478. The screen size sits in static GameScreen fields, which have to agree with
 * the stage before pictures are built or laid out again.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "FlipAnime.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/ScrBase.h"
#include "game/TitlePictures.h"
#include "item/AnimeBitmap.h"
#include "item/ItemBitmap.h"
#include "room/RoomViewer.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "support/Harness.h"
#include "support/ItemWriter.h"

namespace {

using testsupport::ItemWriter;

constexpr double PLAIN = 501;   // a 100 by 50 picture
constexpr double CHARA = 502;   // a character, 50 by 60, standing on its point (25, 60)

// The point (25, 60) is the middle of the bottom edge of the 50 by 60 frame. Item settings hold
// text, so the coordinates are written as strings.
ItemWriter::Item character() {
    auto item = ItemWriter::sample(50, 60, ItemBitmap::ICON_TYPE_CHARA);
    item.settings["CharaX"] = "25";
    item.settings["CharaY"] = "60";
    return item;
}

// The overlay on a running scene graph of the given size, with no system bar, and a room whose
// registry holds the two fixture items.
class TitlePicturesTest : public ::testing::Test {
protected:
    // Has to run before build, since the pictures go onto the overlay and take their items from
    // the room. A failed ASSERT in here leaves start but not the calling test, which then goes on
    // with a half-prepared room.
    void start(int width, int height) {
        harness = std::make_unique<testsupport::Harness>(width, height);
        scene = std::make_unique<rt::gpu::Scene>(harness->app());
        scene->start(root);
        overlay->resize(width, height);
        root->addChild(overlay);
        GameScreen::gpu = scene.get();
        GameScreen::setNativeStage(&harness->app());
        GameScreen::scrBase = overlay;
        GameScreen::scrWidth = width;
        GameScreen::scrHeight = height;
        ASSERT_EQ(room.loadItemFromString(ItemWriter::record(ItemWriter::sample(100, 50), PLAIN)), "");
        ASSERT_EQ(room.loadItemFromString(ItemWriter::record(character(), CHARA)), "");
    }
    void TearDown() override {
        pictures.finalTitle();
        root->removeChildren();
        scene.reset();
        GameScreen::reset();
    }
    void build(double id, bool tiled, double zoom = 1) {
        setting.titleBGImage = id;
        setting.titleBGTiled = tiled;
        setting.titleBGZoom = zoom;
        pictures.createItemPictures(setting, room.itemBmps);
    }
    // A picture's drawn image on the screen: x, y, width, height.
    std::array<double, 4> onScreen(const AnimeBitmap& picture) const {
        // Measuring in the stage's space applies the scales and offsets of the parents: at zoom
        // 1.5 and fit scale 2 the 100 wide picture reports 300.
        const auto r = picture.curBitmap->bounds(scene->stage().get());
        return {r.x, r.y, r.width, r.height};
    }
    // Whether some tile's image covers the screen point.
    bool covered(double x, double y) const {
        for (const auto& picture : pictures.pictures()) {
            const auto [left, top, width, height] = onScreen(*picture);
            // Left and top edges count as inside, right and bottom edges do not, so neighbouring
            // tiles share no point: a tile from -89 to 11 leaves x = 11 to the next one.
            if (x >= left && x < left + width && y >= top && y < top + height) return true;
        }
        return false;
    }

    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<rt::gpu::Scene> scene;
    std::shared_ptr<rt::gpu::Sprite> root = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<ScrBase> overlay = std::make_shared<ScrBase>();
    RoomViewer room;
    GameSetting setting;
    TitlePictures pictures;
};

TEST_F(TitlePicturesTest, NoTitleItemMakesNothingAndAnUnknownOneAnEmptyScaledContainer) {
    start(360, 640);
    build(0, true);
    EXPECT_FALSE(pictures.container());
    build(999, false);
    ASSERT_TRUE(pictures.container());
    EXPECT_TRUE(pictures.pictures().empty());
    EXPECT_EQ(pictures.container()->parent().get(), static_cast<rt::gpu::DisplayObjectContainer*>(overlay.get()));
    // The smaller ratio is taken so that the base area fits: 360 / 622 is about 0.579, 640 / 478
    // about 1.339.
    EXPECT_DOUBLE_EQ(pictures.container()->scaleX(), 360 / 622.0);
    EXPECT_DOUBLE_EQ(pictures.container()->x(), 0);
    EXPECT_DOUBLE_EQ(pictures.container()->y(), 0) << "left unplaced";
    build(0, true);
    EXPECT_FALSE(pictures.container()) << "building again removes the earlier container";
}

TEST_F(TitlePicturesTest, APictureIsCentredInTheBandAndACharacterStandsOnItsPoint) {
    start(622, 478);
    build(PLAIN, false);
    ASSERT_EQ(pictures.pictures().size(), 1u);
    EXPECT_TRUE(pictures.pictures()[0]->playing());
    // (622 - 100) / 2 = 261 and (478 - 50) / 2 = 214; at the base size the fit scale is 1, so
    // container and screen units agree.
    EXPECT_EQ(onScreen(*pictures.pictures()[0]), (std::array<double, 4>{261, 214, 100, 50}));
    build(CHARA, false);
    ASSERT_EQ(pictures.pictures().size(), 1u);
    // Its frame's top-left lies 25 left of and 60 above the spot; the drawn box starts 2 in.
    EXPECT_EQ(onScreen(*pictures.pictures()[0]), (std::array<double, 4>{311 - 25 + 2, 348 - 60 + 2, 46, 56}));
}

TEST_F(TitlePicturesTest, ZoomAndTheFitScaleBothScaleAPicture) {
    start(1244, 956);
    EXPECT_DOUBLE_EQ(TitlePictures::fitScale(), 2);
    build(PLAIN, false, 1.5);
    EXPECT_DOUBLE_EQ(pictures.container()->x(), 0);
    EXPECT_DOUBLE_EQ(pictures.container()->y(), 0);
    const auto [x, y, width, height] = onScreen(*pictures.pictures()[0]);
    EXPECT_DOUBLE_EQ(width, 300);
    EXPECT_DOUBLE_EQ(x + width / 2, 622) << "centred across";
}

// At the base size the first tile of a row starts at (622 mod 100) / 2 - 100 = -89, the first row
// at (478 mod 50) / 2 - 50 = -36.
TEST_F(TitlePicturesTest, TilesStartHalfARemainderBeforeTheEdgeAndCoverTheScreen) {
    start(622, 478);
    build(PLAIN, true);
    // Eight columns step from -89 to 611 and end at 711, past 622; eleven rows step from -36 to
    // 464 and end at 514, past 478. Tiles are stored row by row, so index 7 closes the first row.
    ASSERT_EQ(pictures.pictures().size(), 8u * 11u);
    EXPECT_EQ(onScreen(*pictures.pictures()[0]), (std::array<double, 4>{-89, -36, 100, 50}));
    EXPECT_EQ(onScreen(*pictures.pictures()[7]), (std::array<double, 4>{611, -36, 100, 50}));
    EXPECT_EQ(onScreen(*pictures.pictures().back()), (std::array<double, 4>{611, 464, 100, 50}));
    for (const auto& picture : pictures.pictures()) EXPECT_TRUE(picture->playing());
}

// The container is scaled and centred for a screen of another shape; the tiles still cover it
// edge to edge at the scaled size, also after the screen turns.
TEST_F(TitlePicturesTest, TilesCoverAPhoneScreenInBothOrientations) {
    start(360, 640);
    build(PLAIN, true);
    const double s = 360 / 622.0;
    EXPECT_NEAR(onScreen(*pictures.pictures()[0])[2], 100 * s, 1e-9);
    // At this scale the base height fills about 277 of the 640 pixels, so the rows have to reach
    // well beyond the base area to cover the corners.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {359, 0}, {0, 639}, {359, 639}, {180, 320}})
        EXPECT_TRUE(covered(x, y)) << x << "," << y;
    harness->resize(640, 360);
    // The fields change before relayout, whose new scale follows the turned size: the height is
    // now the tighter fit, since 640 / 622 is above 1.
    GameScreen::scrWidth = 640;
    GameScreen::scrHeight = 360;
    pictures.relayout();
    EXPECT_NEAR(pictures.container()->scaleX(), 360 / 478.0, 1e-9);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {639, 0}, {0, 359}, {639, 359}})
        EXPECT_TRUE(covered(x, y)) << x << "," << y;
}

TEST_F(TitlePicturesTest, LeavingTheTitleTakesEveryPictureOffTheOverlay) {
    start(360, 640);
    build(PLAIN, true);
    auto anime = std::make_shared<FlipAnime>();
    auto box = std::make_shared<rt::gpu::Sprite>();
    pictures.setTitleAnime(anime);
    pictures.setTitleContainer(box);
    overlay->addChild(box);
    // The flip book was handed over but not added to the overlay, so two children are expected to
    // go: the background container and the box.
    const int before = overlay->numChildren();
    pictures.finalTitle();
    EXPECT_FALSE(pictures.container());
    EXPECT_TRUE(pictures.pictures().empty());
    EXPECT_FALSE(pictures.titleAnime());
    EXPECT_FALSE(box->parent());
    EXPECT_EQ(overlay->numChildren(), before - 2);
    pictures.finalTitle();   // nothing left to remove
}

TEST_F(TitlePicturesTest, WaitingForTheTitleCentresItsContainerOrShowsItsFlipBookAboveTheBackground) {
    start(360, 640);
    overlay->setBgColor(0x123456);
    ASSERT_TRUE(overlay->bgColorShape);
    EXPECT_TRUE(pictures.waitLoadTitle()) << "nothing to wait for";
    auto anime = std::make_shared<FlipAnime>();
    pictures.setTitleAnime(anime);
    ASSERT_TRUE(pictures.waitLoadTitle());
    EXPECT_EQ(overlay->getChildIndex(anime), overlay->getChildIndex(overlay->bgColorShape) + 1);
    EXPECT_DOUBLE_EQ(anime->x(), 180);
    EXPECT_DOUBLE_EQ(anime->y(), 320);
    auto box = std::make_shared<rt::gpu::Sprite>();
    box->addChild(std::make_shared<rt::gpu::Quad>(100, 40, 0xFFFFFF));
    pictures.setTitleContainer(box);
    ASSERT_TRUE(pictures.waitLoadTitle());
    // (360 - 100) / 2 = 130 and (640 - 40) / 2 = 300: the box is centred by its measured size,
    // while the flip book above has its origin put on the middle, (180, 320).
    EXPECT_DOUBLE_EQ(box->x(), 130);
    EXPECT_DOUBLE_EQ(box->y(), 300);
    box->setVisible(false);
    anime->setVisible(false);
    pictures.backTitle();
    EXPECT_TRUE(box->visible());
    EXPECT_TRUE(anime->visible());
}

}
