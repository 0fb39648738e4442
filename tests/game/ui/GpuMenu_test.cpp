/*
 * Drives a menu sheet that slides up from the bottom of the stage over an invisible backing, and
 * checks its sizes, choices, closing and response to a resized screen. A choice, by touch or by
 * Back, sends CLICK at once and CLOSED with the same index when the slide out has ended; hide()
 * sends only CLOSED, with -1. Tests therefore step the clock between an action and its result,
 * with 0.32 s taken as enough for a slide. Rows exist only after build() or show(), so they cannot
 * be fetched earlier.
 */
#include <gtest/gtest.h>

#include "game/ui/GpuMenu.h"
#include "game/ui/GpuMenuItem.h"
#include "game/ui/GpuMenuSheetTesting.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Stage.h"

namespace {

using sheettest::IndexLog;
using sheettest::LaterKeyListener;
using sheettest::SheetStage;

const std::vector<std::string> SIX = {"Retry Game", "My Records", "World Ranking", "Help", "Apps", "Cancel"};

std::shared_ptr<GpuMenu> makeMenu(const std::vector<std::string>& texts, const std::string& caption = "") {
    auto menu = std::make_shared<GpuMenu>();
    // This only stores the texts; the rows are made later, by build() or show().
    menu->setItems(texts);
    if (!caption.empty()) menu->setCaption(caption);
    return menu;
}

// The stage child right below the sheet: its modal backing.
std::shared_ptr<rt::gpu::Quad> backingUnder(const GpuMenu& menu) {
    auto stage = rt::gpu::Scene::current()->stage();
    const int at = stage->getChildIndex(&menu);
    // Null stands for no backing: either nothing lies below the menu on the stage, or what does is
    // not a quad.
    return at > 0 ? std::dynamic_pointer_cast<rt::gpu::Quad>(stage->getChildAt(at - 1)) : nullptr;
}

// A stage size followed by the figures the menu should arrive at on it.
struct Size {
    int width, height;
    double fontSize, captionFontSize, rowHeight, sheetWidth, sheetHeight;
};

class GpuMenuSizeTest : public ::testing::TestWithParam<Size> {};

TEST_P(GpuMenuSizeTest, SixRowsSizeFromTheShortSideAndLandFlushWithTheBottom) {
    const Size& s = GetParam();
    SheetStage stage(s.width, s.height);
    auto menu = makeMenu(SIX);
    // The text sizes are known before the menu is shown, while the row and sheet sizes are read
    // after the slide.
    EXPECT_EQ(menu->fontSize(), s.fontSize);
    EXPECT_EQ(menu->captionFontSize(), s.captionFontSize);

    menu->show();
    stage.seconds(0.32);
    EXPECT_TRUE(menu->shown());
    // Without a caption the rows start at 0, so the second row's y is one row height.
    EXPECT_EQ(menu->getButtonAt(1)->y(), s.rowHeight);
    EXPECT_EQ(menu->getButtonAt(1)->height(), s.rowHeight);
    EXPECT_EQ(menu->width(), s.sheetWidth);
    EXPECT_EQ(menu->height(), s.sheetHeight);
    EXPECT_EQ(menu->x(), (s.width - s.sheetWidth) / 2);
    EXPECT_EQ(menu->y(), s.height - s.sheetHeight);
    auto backing = backingUnder(*menu);
    ASSERT_TRUE(backing);
    EXPECT_EQ(backing->localWidth(), s.width);
    EXPECT_EQ(backing->localHeight(), s.height);
    // The backing cannot be seen, yet it covers the full stage so that it can hold touches.
    EXPECT_EQ(backing->alpha(), 0);
    menu->dispose();
}

// Rows are 2.5 times the rounded font size, 2.5 × 68 = 170 and 2.5 × 36 = 90, and six of them make
// 1020 and 540. The unrounded 67.5 would give 168.75.
INSTANTIATE_TEST_SUITE_P(ShortSides, GpuMenuSizeTest,
                         ::testing::Values(Size{1920, 1200, 68, 53, 170, 1200, 1020},   // 67.5 and 52.5 round up
                                           Size{640, 960, 36, 28, 90, 640, 540}));

TEST(GpuMenuItemsTest, TagsRunningShortAreEmptyAndBadIndicesThrow) {
    SheetStage stage;
    auto menu = makeMenu({"a", "b", "c"});
    // Sets the same texts again with a single tag, so the second and third items have none of
    // their own.
    menu->setItems({"a", "b", "c"}, {"tag"});
    EXPECT_EQ(menu->getTagAt(0), "tag");
    EXPECT_EQ(menu->getTagAt(1), "");
    EXPECT_EQ(menu->getTagAt(2), "");
    EXPECT_TRUE(menu->getVisibleAt(2));
    EXPECT_THROW(menu->getTagAt(3), std::out_of_range);
    EXPECT_THROW(menu->setVisibleAt(-1, false), std::out_of_range);
    // Tags and visibility already answer from the stored items, although no row has been made.
    EXPECT_EQ(menu->length(), 0);   // rows come with the build
    menu->build();
    EXPECT_EQ(menu->length(), 3);
    EXPECT_EQ(menu->getTextAt(1), "b");
    // A bad index gives null here, where getTagAt() throws, so callers have to check the result.
    EXPECT_EQ(menu->getButtonAt(3), nullptr);
}

class GpuMenuTest : public ::testing::Test {
protected:
    // Disposes the menu while the stage member still exists, so tests on this fixture need not do
    // it themselves.
    void TearDown() override { menu->dispose(); }
    // A row's centre on the stage, once the sheet is up.
    rt::gpu::Point rowCentre(int n) {
        // Null before the rows are built, so call this only after showAndWait().
        auto row = menu->getButtonAt(n);
        return row->localToGlobal({row->width() / 2, row->height() / 2});
    }
    void showAndWait() {
        menu->show();
        stage.seconds(0.32);
    }

    SheetStage stage;
    std::shared_ptr<GpuMenu> menu = makeMenu({"No", "Yes"});
    IndexLog clicks{*menu, QuorvaneGpuEvent::CLICK};
    IndexLog closes{*menu, QuorvaneGpuEvent::CLOSED};
};

TEST_F(GpuMenuTest, APressReportsTheRowAtOnceAndClosesAfterTheSlide) {
    showAndWait();
    const auto at = rowCentre(1);
    stage.harness.touchBegin(0, float(at.x), float(at.y));
    EXPECT_TRUE(menu->getButtonAt(1)->selected());
    stage.harness.touchEnd(0, float(at.x), float(at.y));
    EXPECT_EQ(clicks.indices, std::vector<int>{1});
    EXPECT_TRUE(closes.indices.empty());
    // The menu counts as no longer shown from the moment of the choice, while it is still sliding
    // out.
    EXPECT_FALSE(menu->shown());

    // At 16 ms a frame, 0.25 s rounds up to 16 frames or 256 ms, and the 0.06 s below to 4 more,
    // 320 ms in all. The close must fall between the two.
    stage.seconds(0.25);
    EXPECT_TRUE(closes.indices.empty());
    stage.seconds(0.06);
    EXPECT_EQ(closes.indices, std::vector<int>{1});
    EXPECT_FALSE(menu->visible());
    EXPECT_EQ(backingUnder(*menu), nullptr);
}

TEST_F(GpuMenuTest, APressThatStraysFiveMillimetresSendsNothing) {
    showAndWait();
    const auto at = rowCentre(0);
    const float t = float(GpuMenuItem::pressThreshold());
    stage.harness.touchBegin(0, float(at.x), float(at.y));
    // A move of exactly the threshold already cancels, whereas the picture grid still accepts a
    // tap at its own limit.
    stage.harness.touchMove(0, float(at.x) + t, float(at.y));
    EXPECT_FALSE(menu->getButtonAt(0)->selected());
    stage.harness.touchMove(0, float(at.x), float(at.y));
    stage.harness.touchEnd(0, float(at.x), float(at.y));
    // Longer than a slide, so a late CLOSED event would show up too.
    stage.seconds(0.4);
    EXPECT_TRUE(clicks.indices.empty());
    EXPECT_TRUE(closes.indices.empty());
    EXPECT_TRUE(menu->shown());
}

TEST_F(GpuMenuTest, BackChoosesTheCancelRowAndGoesNoFurther) {
    menu->setCancelId(0);
    showAndWait();
    // Added after the menu is up, so it comes behind the menu's own listener and hears only what
    // that one lets through.
    LaterKeyListener later(stage.harness.app());
    stage.harness.back();
    EXPECT_EQ(clicks.indices, std::vector<int>{0});
    stage.seconds(0.32);
    EXPECT_EQ(closes.indices, std::vector<int>{0});
    EXPECT_EQ(later.received, 0);
    EXPECT_FALSE(stage.harness.app().exiting());

    // Closed, the menu no longer listens for Back.
    stage.harness.back();
    // With the menu closed the key gets through to this listener, which prevents the default so
    // the application does not leave the foreground.
    EXPECT_EQ(later.received, 1);
    EXPECT_EQ(clicks.indices.size(), 1u);
}

TEST_F(GpuMenuTest, BackWithoutACancelRowPassesOn) {
    showAndWait();
    LaterKeyListener later(stage.harness.app());
    stage.harness.back();
    stage.seconds(0.4);
    // No cancel row was set, so the menu leaves the key alone and stays open.
    EXPECT_EQ(later.received, 1);
    EXPECT_TRUE(clicks.indices.empty());
    EXPECT_TRUE(closes.indices.empty());
    EXPECT_TRUE(menu->shown());
}

TEST_F(GpuMenuTest, HideDuringTheSlideInClosesWithoutAChoice) {
    menu->show();
    // About a third of the way through the slide in.
    stage.seconds(0.1);
    menu->hide();
    stage.seconds(0.5);
    EXPECT_FALSE(menu->shown());
    // A single entry: the interrupted slide in reports nothing of its own.
    EXPECT_EQ(closes.indices, std::vector<int>{-1});
    // The stage is 960 high, so the sheet's top rests on the bottom edge and the whole sheet is
    // out of sight.
    EXPECT_EQ(menu->y(), 960);

    // A closed menu can be shown again, and its rows answer.
    showAndWait();
    const auto at = rowCentre(0);
    stage.harness.tap(float(at.x), float(at.y));
    EXPECT_EQ(clicks.indices, std::vector<int>{0});
}

TEST_F(GpuMenuTest, TouchesOutsideTheSheetReachNothingBeneath) {
    auto beneath = std::make_shared<rt::gpu::Quad>(640, 960);
    stage.root->addChild(beneath);
    int touched = 0;
    beneath->addEventListener(rt::gpu::Event::TOUCH, [&](rt::gpu::Event&) { ++touched; });
    showAndWait();
    // Two rows of 90 put the sheet's top at 780, so this tap lands on the backing. It is swallowed
    // without closing the menu.
    stage.harness.tap(320, 100);
    stage.seconds(0.4);
    EXPECT_EQ(touched, 0);
    EXPECT_TRUE(clicks.indices.empty());
    EXPECT_TRUE(menu->shown());
}

TEST_F(GpuMenuTest, AResizeRebuildsTheSheetFlushWithTheNewBottom) {
    showAndWait();
    stage.harness.resize(960, 640);
    stage.frame();
    EXPECT_EQ(menu->width(), 640);   // the short side; text sizes stay those of the start
    EXPECT_EQ(menu->getButtonAt(0)->height(), 90);
    // The sheet stays 640 wide on a stage now 960 wide, so it is centred at (960 - 640) / 2 = 160.
    EXPECT_EQ(menu->x(), 160);
    EXPECT_EQ(menu->y(), 640 - 180);
    auto backing = backingUnder(*menu);
    ASSERT_TRUE(backing);
    EXPECT_EQ(backing->localWidth(), 960);
    EXPECT_EQ(backing->localHeight(), 640);
}

TEST_F(GpuMenuTest, AResizeDuringASlideLandsOnTheNewEdges) {
    menu->show();
    stage.seconds(0.1);
    stage.harness.resize(960, 640);
    stage.seconds(0.4);
    // The slide was begun for a bottom at 960, where the sheet would rest at 780. It has to be
    // aimed again while under way to end at 460.
    EXPECT_EQ(menu->y(), 640 - 180);   // not the old stage's bottom
    EXPECT_TRUE(menu->shown());

    menu->hide();
    stage.seconds(0.1);
    // The same check for the way out: the sheet must go down to 960, as stopping at the old 640
    // would leave it in view.
    stage.harness.resize(640, 960);
    stage.seconds(0.4);
    EXPECT_EQ(menu->y(), 960);
    EXPECT_EQ(closes.indices, std::vector<int>{-1});
    EXPECT_FALSE(menu->getButtonAt(0)->touchable());
}

TEST(GpuMenuLayoutTest, VisibilityChangesKeepTheRowsBelowTheCaption) {
    SheetStage stage;
    auto menu = makeMenu({"Retry Game", "My Records", "Cancel"}, "Are you sure you want to retry this game?");
    // Set before any row exists, so the choice has to be kept until show() makes them.
    menu->setVisibleAt(0, false);
    menu->show();
    stage.seconds(0.32);
    // The hidden first row takes up no space, so the second row's y is the height of the caption
    // area above the rows.
    const double bar = menu->getButtonAt(1)->y();
    EXPECT_GT(bar, 0);
    EXPECT_EQ(menu->height(), bar + 2 * 90);
    EXPECT_FALSE(menu->getButtonAt(0)->visible());

    menu->hide();
    stage.seconds(0.32);
    // Changed while the menu is closed; the next show() must lay the rows out again, with three of
    // them starting at the same height.
    menu->setVisibleAt(0, true);
    menu->show();
    stage.seconds(0.32);
    EXPECT_TRUE(menu->getButtonAt(0)->visible());
    EXPECT_EQ(menu->getButtonAt(0)->y(), bar);
    EXPECT_EQ(menu->getButtonAt(2)->y(), bar + 2 * 90);
    EXPECT_EQ(menu->height(), bar + 3 * 90);
    EXPECT_EQ(menu->y(), 960 - menu->height());

    // Created only now, so the log holds nothing but the tap below.
    IndexLog clicks(*menu, QuorvaneGpuEvent::CLICK);
    auto row = menu->getButtonAt(0);
    const auto at = row->localToGlobal({row->width() / 2, row->height() / 2});
    stage.harness.tap(float(at.x), float(at.y));
    EXPECT_EQ(clicks.indices, std::vector<int>{0});
    // Lets the slide that the tap set off finish before the menu is disposed.
    stage.seconds(0.32);
    menu->dispose();
}

class GpuMenuLookTest : public ::testing::TestWithParam<std::string> {};

// Saved for looking at: the main menu and a Yes/No confirmation with its caption.
TEST_P(GpuMenuLookTest, MainMenuAndConfirmation) {
    SheetStage stage(640, 960, GetParam());
    const bool en = stage.english();
    auto menu = makeMenu(en ? SIX
                            : std::vector<std::string>{"同じゲームをリトライ", "マイレコード", "ワールドランキング", "ヘルプ",
                                                       "アプリ", "キャンセル"});
    menu->show();
    stage.seconds(0.32);
    stage.shoot("GpuMenu", "main_" + GetParam());
    menu->hide();
    stage.seconds(0.32);
    menu->dispose();

    auto confirm = makeMenu(en ? std::vector<std::string>{"No", "Yes"} : std::vector<std::string>{"いいえ", "はい"},
                            en ? "Are you sure you want to retry this game?" : "現在のゲームを最初から始めますか？");
    confirm->show();
    stage.seconds(0.32);
    // The centre of a row 640 wide and 90 high, given in the row's own coordinates.
    const auto at = confirm->getButtonAt(1)->localToGlobal({320, 45});
    stage.harness.touchBegin(0, float(at.x), float(at.y));   // pressed, for the highlight
    stage.shoot("GpuMenu", "confirm_" + GetParam());
    EXPECT_TRUE(confirm->getButtonAt(1)->selected());
    confirm->dispose();
}

INSTANTIATE_TEST_SUITE_P(Languages, GpuMenuLookTest, ::testing::Values("en", "ja"));

}
