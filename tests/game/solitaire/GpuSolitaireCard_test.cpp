/*
 * Builds real cards from the atlas pictures and compares their child objects, textures and pixels
 * with figures worked out from the card size. The fixture owns a 640 by 480 stage, and the tests
 * move time through that stage's harness before reading the card back. The frames of the selection
 * border are static state of GpuSolitaireCard, so a test that compares them calls
 * prepareSelectTextures before it loads a card, and the fixture releases them after each test.
 * Without prepared frames a card falls back on the select picture it was loaded with.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "game/solitaire/GpuSolitaireCard.h"
#include "game/ui/GpuButtonTesting.h"
#include "rt/gpu/ColorMatrixFilter.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "support/TestPaths.h"

namespace {

std::shared_ptr<rt::gpu::TextureAtlas> loadAtlas(const std::string& name) {
    const auto dir = testpaths::assetDir();
    return rt::gpu::TextureAtlas::fromFiles(dir / (name + ".png"), dir / (name + ".xml"));
}

class CardTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the stage still exists when the shared frames are
    // released; left in place, they would change the border texture that the Joker test expects.
    void TearDown() override { GpuSolitaireCard::releaseSelectTextures(); }

    std::shared_ptr<GpuSolitaireCard> make(int mark = 0, int number = 0) {
        auto card = std::make_shared<GpuSolitaireCard>(nullptr);
        card->loadFromTexture(small, mark, number, small->getTexture("card_back00"), small->getTexture("card_select"), 1);
        stage.root->addChild(card);
        return card;
    }

    // Members are built in this order, so the stage stands before the atlas is loaded, and it
    // outlives the atlas on the way down.
    widgettest::WidgetStage stage{640, 480};
    std::shared_ptr<rt::gpu::TextureAtlas> small = loadAtlas("texture_s");
};

TEST_F(CardTest, CornersSitByTheCardSizeInBothAtlases) {
    struct Case {
        std::string atlas;
        double w, h, ox, oy;
        int border;
    };
    // The border is a tenth of the width in whole pixels: 42 gives 4 and 64 gives 6.
    for (const Case& c : {Case{"texture_s", 42, 56, 3, 4, 4}, Case{"texture_m", 64, 86, 5, 6, 6}}) {
        SCOPED_TRACE(c.atlas);
        auto atlas = loadAtlas(c.atlas);
        GpuSolitaireCard::prepareSelectTextures({c.w, c.h});
        auto card = std::make_shared<GpuSolitaireCard>(nullptr);
        // With a null select picture the border can only come from the shared frames prepared
        // above. Number 9 counts from zero, hence the corner texture cardnob10 below.
        card->loadFromTexture(atlas, 2, 9, atlas->getTexture("card_back00"), nullptr, 1);
        // The card's origin is its centre, so a 42 by 56 card starts at -21, -28.
        const double left = -c.w / 2, top = -c.h / 2;
        ASSERT_EQ(card->image()->width(), c.w);
        EXPECT_EQ(card->image()->x(), left);
        EXPECT_EQ(card->image()->y(), top);
        auto parts = card->overlays();
        ASSERT_EQ(parts.size(), 4u);
        const double sw = atlas->getTexture("suite2")->width();
        EXPECT_EQ(parts[0]->x(), left + c.w - 2 - sw);
        EXPECT_EQ(parts[0]->y(), top + 3);
        // This mark is turned half round about its own origin and so extends left and up from it.
        // Adding its width puts its far side back at 2 pixels from the card's left edge.
        EXPECT_EQ(parts[1]->x(), left + 2 + sw);
        EXPECT_EQ(parts[1]->y(), top + c.h - 3);
        // A half turn may be held as plus or minus pi; both draw the same.
        EXPECT_NEAR(std::abs(parts[1]->rotation()), std::numbers::pi, 1e-9);
        EXPECT_EQ(parts[2]->x(), left + c.ox);
        EXPECT_EQ(parts[2]->y(), top + c.oy);
        EXPECT_EQ(parts[2]->texture(), atlas->getTexture("cardnob10"));
        EXPECT_EQ(parts[3]->x(), left + c.w - c.ox);
        EXPECT_EQ(parts[3]->y(), top + c.h - c.oy);
        // The border: a checker band as wide as a tenth of the card, clear inside.
        const auto& frame = GpuSolitaireCard::selectBitmaps()[0];
        EXPECT_EQ(frame.getPixel32(2, 0), 0x7FFF0000u);
        EXPECT_EQ(frame.getPixel32(0, 0), 0u);
        EXPECT_EQ(frame.getPixel32(0, 2), 0x7FFF0000u);
        // In a checker either pixel alone may be clear, so it is enough that one of these two near
        // the inner edge is coloured.
        EXPECT_NE(frame.getPixel32(c.border - 1, c.h / 2) | frame.getPixel32(c.border - 2, c.h / 2 + 1), 0u);
        for (int x = c.border; x < c.w - c.border; ++x) EXPECT_EQ(frame.getPixel32(x, c.border), 0u) << x;
        EXPECT_EQ(card->imageSelect()->texture(), GpuSolitaireCard::selectTextures()[0]);
        EXPECT_FALSE(card->selected());
        // Each frame is the tile shifted up by one row.
        const auto& next = GpuSolitaireCard::selectBitmaps()[1];
        // Row 1 of the next frame must equal row 2 of this one: x = 2 goes from red to clear, and
        // x = 0 becomes red as it is at (0, 2) above.
        EXPECT_EQ(frame.getPixel32(2, 1), 0x7FFF0000u);
        EXPECT_EQ(next.getPixel32(2, 1), 0u);
        EXPECT_EQ(next.getPixel32(0, 1), 0x7FFF0000u);
        card->finalize();
    }
}

// Mark 4 has a complete picture of its own, so no suit or number parts are laid over it. No frames
// were prepared here, which is why the border shows card_select.
TEST_F(CardTest, TheJokerIsOneFaceWithoutCorners) {
    auto card = make(4, 0);
    EXPECT_EQ(card->image()->texture(), small->getTexture("card4_0"));
    EXPECT_TRUE(card->overlays().empty());
    EXPECT_FALSE(card->selected());
    EXPECT_EQ(card->imageSelect()->texture(), small->getTexture("card_select"));
}

TEST_F(CardTest, AFaceDownCardStaysDownAcrossAReload) {
    auto card = make(0, 5);
    card->setBackside(true);
    EXPECT_EQ(card->image()->texture(), small->getTexture("card_back00"));
    // Reloading changes suit, number and back at once. The card must show the new back straight
    // away and keep the new corner parts hidden, or they would be drawn over it.
    card->loadFromTexture(small, 1, 11, small->getTexture("card_back03"), small->getTexture("card_select"), 1);
    EXPECT_TRUE(card->backside());
    EXPECT_EQ(card->image()->texture(), small->getTexture("card_back03"));
    for (const auto& part : card->overlays()) EXPECT_FALSE(part->visible());
    card->setBackside(true);
    EXPECT_EQ(card->image()->texture(), small->getTexture("card_back03"));
    card->setTextureBack(small->getTexture("card_back07"));
    EXPECT_EQ(card->image()->texture(), small->getTexture("card_back07"));
    card->setBackside(false);
    EXPECT_EQ(card->image()->texture(), small->getTexture("card"));
    for (const auto& part : card->overlays()) EXPECT_TRUE(part->visible());
}

TEST_F(CardTest, TheBorderCrawlsEveryHundredMillisecondsAndResumesWhereItStopped) {
    GpuSolitaireCard::prepareSelectTextures({42, 56});
    auto card = make();
    card->setSelected(true);
    card->setSelected(true);   // one timer, not two
    // A second running timer would have moved the index to 2 by now.
    stage.harness.step(100);
    EXPECT_EQ(card->selectTextureIndex(), 1);
    EXPECT_EQ(card->imageSelect()->texture(), GpuSolitaireCard::selectTextures()[1]);
    stage.harness.step(100, 2);
    EXPECT_EQ(card->selectTextureIndex(), 3);
    card->setSelected(false);
    EXPECT_FALSE(card->selected());
    // Time spent unselected must not move the border: the index stays at 3, and the next tick
    // after reselecting wraps it to 0, as there are four frames.
    stage.harness.step(100, 3);
    EXPECT_EQ(card->selectTextureIndex(), 3);
    card->setSelected(true);
    stage.harness.step(100);
    EXPECT_EQ(card->selectTextureIndex(), 0);
    EXPECT_TRUE(card->selected());
}

TEST_F(CardTest, ABlinkPulsesThreeTimesThenGoesAndRestartsFromClear) {
    auto card = make();
    card->blinkColor = 0xFF0000;
    card->setBlink(true);
    ASSERT_TRUE(card->blink());
    EXPECT_EQ(card->blinkQuad()->color(), 0xFF0000u);
    EXPECT_FALSE(card->blinkQuad()->touchable());
    // The veil rises evenly to 0.5 in half a second, so a quarter of a second gives 0.25.
    stage.harness.step(250);
    EXPECT_NEAR(card->blinkQuad()->alpha(), 0.25, 0.02);
    // Blinking again while a blink runs starts the pulse over instead of adding a second veil.
    card->setBlink(true);
    EXPECT_EQ(card->blinkQuad()->alpha(), 0);
    stage.harness.step(500);
    EXPECT_NEAR(card->blinkQuad()->alpha(), 0.5, 0.02);
    // Together with the 500 ms above this makes 3000 ms, three pulses of one second, after which
    // the veil is removed and only the usual six children remain.
    for (int i = 0; i < 5; ++i) stage.harness.step(500);
    EXPECT_FALSE(card->blink());
    EXPECT_EQ(stage.root->getChildIndex(card), 0);
    EXPECT_EQ(card->numChildren(), 6);   // face, four corners, border
}

TEST_F(CardTest, TheGreyVeilIsOneAndTheBoostAddsToEveryChannel) {
    auto card = make();
    card->setGray(true);
    card->setGray(true);
    // Six usual children and a single veil, although grey was set twice; index 6 puts the veil on
    // top of the face, corners and border.
    EXPECT_EQ(card->numChildren(), 7);
    EXPECT_EQ(card->grayQuad()->alpha(), 0.3);
    EXPECT_EQ(card->getChildIndex(card->grayQuad()), 6);
    card->setGray(false);
    EXPECT_EQ(card->numChildren(), 6);

    card->setBright(0);
    EXPECT_EQ(card->filter(), nullptr);
    card->setBright(0.5);
    auto filter = std::dynamic_pointer_cast<rt::gpu::ColorMatrixFilter>(card->filter());
    ASSERT_TRUE(filter);
    // A boost of 0.5 adds 0x80 to each colour channel, so 0x10 becomes 0x90, while alpha stays at
    // 0xFF.
    EXPECT_EQ(filter->transformPixel(0xFF102030), 0xFF90A0B0u);
    card->setBright(0);
    EXPECT_EQ(card->filter(), nullptr);
}

// A marker has no face, only a transparent body and the border, which setSelected shows and hides.
TEST_F(CardTest, TheDropMarkerIsAClearBodyWithAHiddenBorder) {
    GpuSolitaireCard::prepareSelectTextures({42, 56});
    auto marker = std::make_shared<GpuSolitaireCard>(nullptr);
    marker->prepareNullCard({42, 56});
    ASSERT_EQ(marker->numChildren(), 2);
    EXPECT_EQ(marker->getChildAt(0)->alpha(), 0);
    EXPECT_EQ(marker->imageSelect()->x(), -21);
    EXPECT_EQ(marker->imageSelect()->y(), -28);
    EXPECT_FALSE(marker->selected());
    marker->setSelected(true);
    EXPECT_TRUE(marker->selected());
    marker->setBlink(true);   // no face: nothing to veil
    marker->setGray(true);
    EXPECT_FALSE(marker->blink());
    EXPECT_FALSE(marker->gray());
    // prepareNullCard needs the shared frames, so once they are released it throws rather than
    // make a marker without a border.
    GpuSolitaireCard::releaseSelectTextures();
    EXPECT_THROW(std::make_shared<GpuSolitaireCard>(nullptr)->prepareNullCard({42, 56}), std::runtime_error);
}

// At the game's scale a card is one picture of its drawn size, copied to the screen pixel for
// pixel however its centre falls, face up and face down; its box stays the scaled card's.
TEST_F(CardTest, AScaledCardIsCopiedPixelForPixelFromOnePictureOfItsDrawnSize) {
    auto large = loadAtlas("texture_m");
    // About 1.023, so the 64 by 86 card becomes a picture of 65 by 88 whole pixels.
    const double scale = 720.0 / 11 / 64;   // a large portrait table at 720 x 1280
    auto card = std::make_shared<GpuSolitaireCard>(nullptr);
    card->loadFromTexture(large, 3, 11, large->getTexture("card_back05"), large->getTexture("card_select"), 1);
    card->setCardScale(scale);
    // Fractional centres on purpose: drawn unsnapped, the picture would be blended between
    // neighbouring pixels and differ from its source.
    card->setX(100.3);
    card->setY(200.6);
    stage.root->addChild(card);
    // Once pressed into the picture the corner parts must be gone or detached, else they would be
    // drawn twice.
    EXPECT_TRUE(card->overlays().empty() || !card->overlays()[0]->parent());
    EXPECT_NEAR(card->displayRect().width, 64 * scale, 1);
    for (bool down : {false, true}) {
        SCOPED_TRACE(down ? "face down" : "face up");
        card->setBackside(down);
        const auto& picture = card->image()->texture()->bitmapData();
        ASSERT_EQ(picture.width(), std::lround(64 * scale));
        ASSERT_EQ(picture.height(), std::lround(86 * scale));
        stage.frame();
        const auto shot = stage.harness.screenshot();
        // The expected corner is rounded down: 100.3 - 32.5 = 67.8 gives 67, and 200.6 - 44 =
        // 156.6 gives 156.
        const int left = int(std::floor(100.3 - picture.width() / 2.0)), top = int(std::floor(200.6 - picture.height() / 2.0));
        int opaque = 0, differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const uint32_t p = picture.getPixel32(x, y);
                // Pixels that are not fully opaque mix with the table behind them, so they cannot
                // be compared.
                if (p >> 24 != 0xFF) continue;
                ++opaque;
                differing += (shot.getPixel32(left + x, top + y) & 0xFFFFFF) != (p & 0xFFFFFF);
            }
        // Guards the next check, which would pass without comparing anything if the picture were
        // mostly transparent.
        EXPECT_GT(opaque, picture.width() * picture.height() / 2);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(CardTest, DisplayRectIsTheScaledBoxAroundTheCentre) {
    auto card = make();
    card->setScaleX(2);
    card->setScaleY(2);
    card->setX(100);
    card->setY(200);
    const auto r = card->displayRect();
    // Twice 42 by 56 is 84 by 112; half of that taken from the centre 100, 200 gives 58, 144.
    EXPECT_EQ(r.x, 58);
    EXPECT_EQ(r.y, 144);
    EXPECT_EQ(r.width, 84);
    EXPECT_EQ(r.height, 112);
}

}
