/*
 * Exercises a page that shows pictures in a scrolling grid and closes on a pick or on Cancel. The
 * fixture puts the page on a 640 by 960 stage; fill() adds numbered cells and steps the frame that
 * lays them out, and centreOf() turns a cell index into a stage point for the simulated finger.
 * Outcomes are read from two places: the log of CLOSED events, and selected(), which stays null
 * after a cancel. The cases cover layout figures, tap limits in time and distance, scroll limits
 * and texture release.
 */
#include <gtest/gtest.h>

#include "game/ui/GpuImageSelection.h"
#include "game/ui/GpuImageSelectionItem.h"
#include "game/ui/GpuMenuSheetTesting.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"

namespace {

using sheettest::IndexLog;
using sheettest::SheetStage;

rt::draw::BitmapData swatch(uint32_t argb) { return rt::draw::BitmapData(20, 20, true, argb); }

class GpuImageSelectionTest : public ::testing::Test {
protected:
    void SetUp() override { stage.root->addChild(page); }
    // Runs before the members are destroyed, so the page is disposed while its stage still exists.
    void TearDown() override { page->dispose(); }

    // Each cell's itemId is its index, which lets a test tell which cell was picked. Positions are
    // valid on return because the closing frame has done the layout.
    void fill(int count, double side = 100) {
        page->setItemSize({side, side});
        for (int i = 0; i < count; ++i) {
            auto cell = page->addItem();
            cell->loadFromBitmapData(swatch(0xFF000000 | uint32_t(i * 0x101010)));
            cell->itemId = i;
        }
        stage.frame();
    }
    rt::gpu::Point centreOf(int n) {
        auto cell = page->items()[n];
        // The point is in the cell's own coordinates, so it is the centre only for cells of side
        // 100, the default of fill().
        return cell->localToGlobal({50, 50});
    }

    SheetStage stage;   // 640 × 960 at 160 DPI
    std::shared_ptr<GpuImageSelection> page = GpuImageSelection::create("Wallpaper");
    IndexLog closes{*page, QuorvaneGpuEvent::CLOSED};
};

TEST_F(GpuImageSelectionTest, TheTitleBarSizesFromTheShortSide) {
    EXPECT_EQ(page->title()->fontSize(), 32);
    EXPECT_EQ(page->title()->height(), 48);
    EXPECT_EQ(page->title()->y(), 12);
    EXPECT_DOUBLE_EQ(page->title()->x(), (640 - page->title()->width()) / 2);
    // The title's 48 plus its 12 px offset above and the same again below make 72. The grid then
    // starts at 1.2 times that, 86.4.
    EXPECT_EQ(page->titleBar()->height(), 72);
    EXPECT_DOUBLE_EQ(page->gridTop(), 86.4);
    EXPECT_EQ(GpuImageSelection::scrollEdge(), 128);
    EXPECT_EQ(GpuImageSelection::tapDistance(), 31);   // 5 mm at 160 DPI, 31.5 cut
    EXPECT_EQ(page->cancel()->text(), "< Cancel");
    EXPECT_EQ(page->cancel()->x(), 8);
}

TEST_F(GpuImageSelectionTest, CellsLayOutInRowsOnTheNextFrame) {
    page->setPadding(4);
    fill(10);
    // Four columns put cell 9 in column 1 of row 2, and each step is 100 plus 4 of padding: x is
    // 104 and y is 208 below the grid's top.
    EXPECT_EQ(page->items()[9]->x(), 104);
    EXPECT_DOUBLE_EQ(page->items()[9]->y(), page->gridTop() + 208);
    // Three rows of 104 make 312, so the padding after the last row counts as well.
    EXPECT_DOUBLE_EQ(page->touchBacking()->localHeight(), page->gridTop() + 312);
    EXPECT_EQ(page->touchBacking()->localWidth(), 640);

    page->setColumns(5);
    EXPECT_EQ(page->items()[9]->x(), 104);   // not before the next frame
    stage.frame();
    // With five columns cell 9 is the last of row 1: 4 × 104 = 416.
    EXPECT_EQ(page->items()[9]->x(), 416);
    EXPECT_THROW(page->setColumns(0), std::invalid_argument);
}

TEST_F(GpuImageSelectionTest, ANewCellSizeRestretchesEveryPicture) {
    fill(2);
    page->setItemSize({60, 40});
    // No frame is stepped first: unlike the layout, the stretching happens within setItemSize().
    // The cell's own scale stays 1, as only its picture is resized.
    EXPECT_EQ(page->items()[0]->image()->width(), 60);
    EXPECT_EQ(page->items()[0]->image()->height(), 40);
    EXPECT_EQ(page->items()[0]->scaleX(), 1);
}

struct Tap {
    const char* name;
    // Whole time from touch to release, with any moves included.
    int holdMs;
    float moveX, moveY;   // away and back again before the release
    bool picks;
};

class GpuImageSelectionTapTest : public GpuImageSelectionTest, public ::testing::WithParamInterface<Tap> {};

TEST_P(GpuImageSelectionTapTest, OnlyAQuickStillTapPicks) {
    const Tap& tap = GetParam();
    fill(10);
    const auto at = centreOf(5);
    const float x = float(at.x), y = float(at.y);
    auto& h = stage.harness;
    h.touchBegin(0, x, y);   // each input is one 16 ms frame
    int held = 0;
    if (tap.moveX != 0 || tap.moveY != 0) {
        h.touchMove(0, x + tap.moveX, y + tap.moveY);
        h.touchMove(0, x, y);
        held = 2 * testsupport::Harness::FRAME_MS;
    }
    // The moves have used up held, and the release takes a frame of its own. For 250 ms with moves
    // this steps 250 - 32 - 16 = 202, so the finger lifts exactly 250 ms after it came down.
    h.step(tap.holdMs - held - testsupport::Harness::FRAME_MS);
    h.touchEnd(0, x, y);

    if (tap.picks) {
        EXPECT_EQ(closes.indices.size(), 1u);
        ASSERT_TRUE(page->selected());
        EXPECT_EQ(page->selected()->itemId, 5);
        // A pick also shuts the page to touches, so a second tap cannot close it again.
        EXPECT_FALSE(page->touchable());
    } else {
        EXPECT_TRUE(closes.indices.empty());
        EXPECT_FALSE(page->selected());
    }
}

const float D = 31;
// Both limits are inclusive: 300 ms and 31 px still pick, while 32 px does not. The finger is back
// at its start before each release, so a stray is remembered once it has happened.
INSTANTIATE_TEST_SUITE_P(Taps, GpuImageSelectionTapTest,
                         ::testing::Values(Tap{"Quick", 250, 0, 0, true}, Tap{"AtTheLimit", 300, 0, 0, true},
                                           Tap{"TooLong", 350, 0, 0, false},
                                           Tap{"MovedExactlyTheDistance", 250, D, 0, true},
                                           Tap{"StrayedAcross", 250, D + 1, 0, false},
                                           Tap{"StrayedDown", 250, 0, -(D + 1), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GpuImageSelectionTest, ADragThatStartsOnACellScrollsAndPicksNothing) {
    fill(40);   // ten rows, far taller than the screen
    const auto at = centreOf(4);
    stage.harness.drag({float(at.x), float(at.y) + 300}, {float(at.x), float(at.y)}, 10);
    // The finger travels 300 px up; the margin leaves room for movement spent before scrolling
    // sets in.
    EXPECT_LT(page->scrollingLayer()->y(), -200);
    stage.seconds(2);   // coasts, then comes to rest inside its limits
    // At this y the grid's bottom edge meets the bottom of the 960 px screen, so a resting layer
    // lies between it and 0.
    const double lowest = 960 - page->scrollingLayer()->height();
    EXPECT_LE(page->scrollingLayer()->y(), 0);
    EXPECT_GE(page->scrollingLayer()->y(), lowest - 1e-6);
    EXPECT_TRUE(closes.indices.empty());
}

// A pull that has already gone beyond the rubber-band distance holds there rather than pushing
// the grid back against the finger.
TEST_F(GpuImageSelectionTest, PullingBeyondTheRubberBandHoldsTheGridStill) {
    fill(40);
    page->scrollingLayer()->setY(200);   // past the 128 px edge distance
    stage.harness.touchBegin(0, 320, 500);
    stage.harness.touchMove(0, 320, 530);
    stage.harness.touchMove(0, 320, 560);
    EXPECT_EQ(page->scrollingLayer()->y(), 200);
    stage.harness.touchEnd(0, 320, 560);
}

TEST_F(GpuImageSelectionTest, AShortGridDoesNotMoveAndThePageBelowItHoldsTouches) {
    auto beneath = std::make_shared<rt::gpu::Quad>(640, 960);
    stage.root->addChildAt(beneath, 0);
    int touched = 0;
    beneath->addEventListener(rt::gpu::Event::TOUCH, [&](rt::gpu::Event&) { ++touched; });
    // Eight cells make two rows, which end far above the screen's bottom, so there is nothing to
    // scroll.
    fill(8);
    const auto at = centreOf(6);
    stage.harness.drag({float(at.x), float(at.y)}, {float(at.x), float(at.y) + 300});
    stage.seconds(0.5);
    EXPECT_EQ(page->scrollingLayer()->y(), 0);
    stage.harness.tap(320, 900);   // below the grid
    // Covers the drag as well as the tap: neither reached the quad that lies under the page.
    EXPECT_EQ(touched, 0);
    EXPECT_TRUE(closes.indices.empty());
}

TEST_F(GpuImageSelectionTest, CancelActsAsTheFingerComesDownAndThenNothingAnswers) {
    fill(4);
    const auto cancel = page->cancel()->localToGlobal({10, 20});
    stage.harness.touchBegin(0, float(cancel.x), float(cancel.y));
    // The finger is still down here, so the close came from the touch beginning and not from a
    // release.
    EXPECT_EQ(closes.indices.size(), 1u);
    EXPECT_FALSE(page->selected());
    stage.harness.touchEnd(0, float(cancel.x), float(cancel.y));

    // Once closed, the page ignores both a cell and a second Cancel, so the log keeps its single
    // entry.
    const auto at = centreOf(1);
    stage.harness.tap(float(at.x), float(at.y));
    stage.harness.touchBegin(0, float(cancel.x), float(cancel.y));
    stage.harness.touchEnd(0, float(cancel.x), float(cancel.y));
    EXPECT_EQ(closes.indices.size(), 1u);
    EXPECT_FALSE(page->selected());
}

TEST_F(GpuImageSelectionTest, ACellReleasesItsAtlasRegionAndLeavesTheAtlas) {
    auto atlas = rt::gpu::Texture::fromBitmapData(rt::draw::BitmapData(64, 64, true, 0xFF336699));
    auto region = rt::gpu::Texture::fromTexture(atlas, {0, 0, 32, 32});
    auto cell = page->addItem();
    cell->loadFromTexture(region);
    EXPECT_EQ(cell->image()->width(), 80);   // the default cell size
    cell->loadFromBitmapData(swatch(0xFFFFFFFF));
    // Only the local reference is left, so the cell dropped the region when it took the new
    // picture.
    EXPECT_EQ(region.use_count(), 1);
    // An empty bitmap is an error for a cell, whereas GpuImage takes one to mean no picture.
    EXPECT_THROW(cell->loadFromBitmapData({}), std::runtime_error);
}

class GpuImageSelectionLookTest : public ::testing::TestWithParam<std::string> {};

// Saved for looking at: a wallpaper-like grid spanning the width, scrolled a little so cells pass
// under the translucent title bar.
TEST_P(GpuImageSelectionLookTest, WallpaperGrid) {
    SheetStage stage(640, 960, GetParam());
    auto page = GpuImageSelection::create(stage.english() ? "Wallpaper" : "壁紙");
    stage.root->addChild(page);
    const int columns = int(640 / (200 * 1.05));
    page->setColumns(columns);
    page->setItemSize({200, 200});
    // 640 / 210 cuts to 3 columns, leaving 40 px for two gaps of 20, so the grid fills the width
    // exactly.
    page->setPadding((640 - 200.0 * columns) / (columns - 1));
    for (int i = 0; i < 20; ++i) {
        rt::draw::BitmapData pixels(100, 100, false, 0xFF000000);
        // One strip per pixel row gives a vertical gradient. Red reaches 19 × 12 = 228, green
        // stays within 21 to 120 and blue ends at 198, so no channel spills into the next.
        for (int y = 0; y < 100; ++y)
            pixels.fillRect({0, double(y), 100, 1}, 0xFF000000 | uint32_t((i * 12) << 16 | (120 - y) << 8 | (y * 2)));
        page->addItem()->loadFromBitmapData(std::move(pixels));
    }
    stage.frame();
    stage.harness.drag({320, 600}, {320, 480}, 4);
    stage.seconds(1);
    stage.shoot("GpuImageSelection", "wallpaper_" + GetParam());
    EXPECT_LT(page->scrollingLayer()->y(), 0);
    page->dispose();
}

INSTANTIATE_TEST_SUITE_P(Languages, GpuImageSelectionLookTest, ::testing::Values("en", "ja"));

}
