/*
 * Drives a modal sheet with a caption, radio rows and one or two buttons, from show() through its
 * slide-in to the CLOSED event. Tests wait 0.32 s for a slide to end, tap rows or buttons by their
 * bounds on the stage, and read the chosen row from the event's index once the slide-out is over.
 * An index of -1 stands both for a cancelled dialog and for OK with no row checked. Further tests
 * cover layout, resizing, the back key and row editing, and one follows the path from a toolbar
 * button to the chosen level.
 */
#include <gtest/gtest.h>

#include "game/ui/GpuButton.h"
#include "game/ui/GpuMenuSheetTesting.h"
#include "game/ui/GpuRadioDialog.h"
#include "game/ui/GpuToolbar.h"
#include "game/ui/ListPanel.h"
#include "game/ui/ListPanelItem.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/Texture.h"

namespace {

using sheettest::IndexLog;
using sheettest::LaterKeyListener;
using sheettest::SheetStage;

// A preselected value of -1 leaves the rows unchecked. Rows are added in order from 0 because
// setItemAt() rejects an index that would leave a gap.
std::shared_ptr<GpuRadioDialog> newGameDialog(int preselected = 0) {
    auto dialog = std::make_shared<GpuRadioDialog>(nullptr);
    dialog->setCaption("New Game");
    dialog->okText = "Play";
    dialog->cancelText = "Cancel";
    dialog->setItemAt(0, "1 suit");
    dialog->setItemAt(1, "2 suits");
    dialog->setItemAt(2, "4 suits");
    dialog->setSelectedIndex(preselected);
    return dialog;
}

// Taps a display object at a point given as fractions of its size.
void tapOn(SheetStage& stage, const rt::gpu::DisplayObject& target, double fx = 0.5, double fy = 0.5) {
    auto bounds = target.bounds(nullptr);
    stage.harness.tap(float(bounds.x + bounds.width * fx), float(bounds.y + bounds.height * fy));
}

// A radio-bar row's background, away from its label and check mark.
void tapRow(SheetStage& stage, const GpuRadioDialog& dialog, int n) {
    tapOn(stage, *dialog.list()->getItemAt(n), 0.6);
}

// Reads the state from the list's own rows, so a test compares what is displayed and not just a
// stored index.
std::vector<bool> checks(const GpuRadioDialog& dialog) {
    std::vector<bool> out;
    for (int i = 0; i < dialog.list()->length(); ++i) out.push_back(dialog.list()->getItemAt(i)->checked());
    return out;
}

class GpuRadioDialogTest : public ::testing::Test {
protected:
    void TearDown() override { dialog->dispose(); }
    void showAndWait() {
        dialog->show();
        // Longer than the slide, which ends between 0.25 and 0.31 s as the OK test shows. Before
        // that the sheet is still moving and its bounds would give wrong tap points.
        stage.seconds(0.32);
    }

    SheetStage stage;   // 640 × 960
    std::shared_ptr<GpuRadioDialog> dialog = newGameDialog(1);
    IndexLog closes{*dialog, QuorvaneGpuEvent::CLOSED};
};

TEST_F(GpuRadioDialogTest, SizesFollowTheShortSide) {
    showAndWait();
    // On a stage 640 wide the sheet takes 0.9 × 640 = 576, which leaves (640 - 576) / 2 = 32 on
    // either side.
    EXPECT_EQ(dialog->width(), 576);
    EXPECT_EQ(dialog->x(), 32);
    EXPECT_DOUBLE_EQ(dialog->list()->y(), 96);                 // caption bar
    EXPECT_DOUBLE_EQ(dialog->list()->fontSize(), 38.4);
    EXPECT_DOUBLE_EQ(dialog->list()->getItemAt(0)->height(), 96);
    const double listHeight = dialog->list()->height();
    EXPECT_DOUBLE_EQ(listHeight, dialog->list()->fullHeight());
    // Caption bar, list and button bar are stacked, the two bars 96 high each. The sheet's lower
    // edge rests on the bottom of the stage.
    EXPECT_DOUBLE_EQ(dialog->height(), 96 + listHeight + 96);
    EXPECT_DOUBLE_EQ(dialog->y(), 960 - dialog->height());
    // An ASSERT, because the lines below index both entries. Cancel comes first and OK second, the
    // order the other tests rely on.
    ASSERT_EQ(dialog->buttons().size(), 2u);
    const auto& cancel = *dialog->buttons()[0];
    const auto& ok = *dialog->buttons()[1];
    // Set to 230.4 × 61.44; the painted look is cut to whole pixels, and placing goes by it.
    EXPECT_NEAR(ok.width(), 230, 1e-9);
    EXPECT_EQ(ok.height(), 61);
    EXPECT_DOUBLE_EQ(ok.fontSize(), 38.4);
    EXPECT_LT(cancel.x(), ok.x());
    EXPECT_DOUBLE_EQ(ok.x() - (cancel.x() + cancel.width()), 57.6);   // a tenth of the sheet between them
    // The two buttons and their gap are centred: 576 - 460 - 57.6 leaves 58.4, so 29.2 on the
    // left.
    EXPECT_NEAR(cancel.x(), (576 - 2 * 230 - 57.6) / 2, 1e-9);
    EXPECT_DOUBLE_EQ(ok.y(), 96 + listHeight + (96 - 61) / 2.0);
}

TEST_F(GpuRadioDialogTest, AListTooLongForTheScreenStopsAt90PercentAndScrolls) {
    // Starts at 3, the next free index after the three rows already set.
    for (int i = 3; i < 12; ++i) dialog->setItemAt(i, "row " + std::to_string(i));
    showAndWait();
    EXPECT_DOUBLE_EQ(dialog->list()->height(), 672);   // 0.9 × 960 − 5 × 38.4
    // 0.9 × 960 = 864 is the limit; taking off the two bars of 96 leaves the 672 for the list.
    // Twelve rows of 96 would need 1152, so the rest is clipped.
    EXPECT_DOUBLE_EQ(dialog->height(), 864);
    EXPECT_TRUE(dialog->list()->clipRect().has_value());
}

TEST_F(GpuRadioDialogTest, OkTakesTheCheckedRowAfterTheSlideOut) {
    showAndWait();
    EXPECT_EQ(checks(*dialog), (std::vector<bool>{false, true, false}));
    tapRow(stage, *dialog, 2);
    stage.frame(2);
    EXPECT_EQ(checks(*dialog), (std::vector<bool>{false, false, true}));
    tapOn(stage, *dialog->buttons()[1]);
    // shown() turns false at once, while CLOSED waits for the end of the slide-out: nothing at
    // 0.25 s, the event by 0.31 s. Code that acts on the choice must wait for the event.
    EXPECT_FALSE(dialog->shown());
    stage.seconds(0.25);
    EXPECT_TRUE(closes.indices.empty());
    stage.seconds(0.06);
    EXPECT_EQ(closes.indices, std::vector<int>{2});
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(stage.scene->stage()->numChildren(), 1);   // the backing went with it
}

// Stands outside the fixture because that one preselects row 1. The result equals that of Cancel,
// so a listener cannot tell the two apart by the index.
TEST(GpuRadioDialogEmptyTest, OkWithNothingCheckedGivesMinusOne) {
    SheetStage stage;
    auto dialog = newGameDialog(-1);
    IndexLog closes(*dialog, QuorvaneGpuEvent::CLOSED);
    dialog->show();
    stage.seconds(0.32);
    tapOn(stage, *dialog->buttons()[1]);
    stage.seconds(0.32);
    EXPECT_EQ(closes.indices, std::vector<int>{-1});
    dialog->dispose();
}

// Row 1 is checked here, yet Cancel must report -1 and not that row.
TEST_F(GpuRadioDialogTest, CancelGivesMinusOne) {
    showAndWait();
    tapOn(stage, *dialog->buttons()[0]);
    stage.seconds(0.32);
    EXPECT_EQ(closes.indices, std::vector<int>{-1});
}

TEST_F(GpuRadioDialogTest, BackCancelsAndGoesNoFurther) {
    showAndWait();
    // Added after the dialog is shown, so it comes later in line for the key. Receiving nothing
    // proves that the dialog stopped the event, and the app must not exit on it either.
    LaterKeyListener later(stage.harness.app());
    stage.harness.back();
    stage.seconds(0.32);
    EXPECT_EQ(closes.indices, std::vector<int>{-1});
    EXPECT_EQ(later.received, 0);
    EXPECT_FALSE(stage.harness.app().exiting());
}

TEST_F(GpuRadioDialogTest, ADialogThatCannotBeCancelledHasOkAloneAndLeavesBack) {
    // Set before show(), so that the sheet is built without a Cancel button. OK then moves to
    // index 0 and stands in the middle, at (576 - 230) / 2 = 173.
    dialog->cancelable = false;
    showAndWait();
    ASSERT_EQ(dialog->buttons().size(), 1u);
    EXPECT_NEAR(dialog->buttons()[0]->x(), (576 - 230) / 2, 1e-9);
    LaterKeyListener later(stage.harness.app());
    stage.harness.back();
    stage.seconds(0.32);
    // The key passes through to the later listener and the dialog stays open without sending
    // CLOSED.
    EXPECT_EQ(later.received, 1);
    EXPECT_TRUE(closes.indices.empty());
    EXPECT_TRUE(dialog->shown());
}

TEST_F(GpuRadioDialogTest, HideDuringTheSlideInClosesFromWhereItIs) {
    dialog->show();
    stage.seconds(0.1);
    const double partWay = dialog->y();
    // The sheet comes up from below, so a y greater than its resting place means it has not
    // arrived yet.
    EXPECT_GT(partWay, 960 - dialog->height());
    dialog->hide();
    stage.frame();
    // The slide-out starts from the current height. Had the sheet first jumped to its resting
    // place, y would be smaller than partWay here.
    EXPECT_GT(dialog->y(), partWay);
    stage.seconds(0.32);
    // Unlike Cancel, hide() reports the checked row, and the interrupted slide-in adds no second
    // event.
    EXPECT_EQ(closes.indices, std::vector<int>{1});   // the preselected row stands
}

TEST_F(GpuRadioDialogTest, AResizeRebuildsAndKeepsTheCheckedRow) {
    showAndWait();
    tapRow(stage, *dialog, 0);
    stage.frame(2);
    // Turning the stage keeps the short side at 640, so the width stays 576 while x becomes (960 -
    // 576) / 2 = 192.
    stage.harness.resize(960, 640);
    stage.frame();
    EXPECT_EQ(dialog->width(), 576);   // 0.9 × the short side, still 640
    EXPECT_EQ(dialog->x(), 192);
    EXPECT_DOUBLE_EQ(dialog->y(), 640 - dialog->height());
    EXPECT_EQ(checks(*dialog), (std::vector<bool>{true, false, false}));
    // Child 0 was on the stage before the dialog; the backing follows it and must grow to the new
    // stage size to go on blocking touches.
    auto backing = std::dynamic_pointer_cast<rt::gpu::Quad>(stage.scene->stage()->getChildAt(1));
    ASSERT_TRUE(backing);
    EXPECT_EQ(backing->localWidth(), 960);
    EXPECT_EQ(backing->localHeight(), 640);
    // The button is fetched anew after the resize, so the tap goes by the rebuilt layout.
    tapOn(stage, *dialog->buttons()[1]);
    stage.seconds(0.32);
    EXPECT_EQ(closes.indices, std::vector<int>{0});
}

TEST_F(GpuRadioDialogTest, TouchesOutsideTheSheetReachNothingBeneath) {
    auto beneath = std::make_shared<rt::gpu::Quad>(640, 960);
    stage.root->addChild(beneath);
    int touched = 0;
    beneath->addEventListener(rt::gpu::Event::TOUCH, [&](rt::gpu::Event&) { ++touched; });
    showAndWait();
    // The sheet is at most 864 high and so starts no higher than y = 96; a tap at 50 lands on the
    // backing. It neither reaches the quad nor closes the dialog.
    stage.harness.tap(320, 50);
    EXPECT_EQ(touched, 0);
    EXPECT_TRUE(dialog->shown());
}

TEST(GpuRadioDialogRowsTest, RowsAreSetFromZeroUpward) {
    SheetStage stage;
    GpuRadioDialog dialog(nullptr);
    dialog.setItemAt(0, "a", "icon_a");
    dialog.setItemAt(1, "b");
    dialog.setItemAt(0, "A");
    EXPECT_EQ(dialog.getTextAt(0), "A");
    // Setting an existing row replaces it whole: leaving out the icon clears the earlier one.
    EXPECT_EQ(dialog.getIconNameAt(0), "");
    // With two rows, index 2 would be the next to append; 3 leaves a gap and throws.
    EXPECT_THROW(dialog.setItemAt(3, "gap"), std::out_of_range);
    dialog.removeItem(0);
    EXPECT_EQ(dialog.getTextAt(0), "b");
    // Removing row 0 moved the second row down to 0, so index 1 is now past the end.
    EXPECT_THROW(dialog.removeItem(1), std::out_of_range);
}

// The worked example: the toolbar's fourth button opens the New Game dialog at the current level;
// the player checks another row and plays.
TEST(GpuRadioDialogFlowTest, TheToolbarsNewButtonLeadsToADealAtTheCheckedLevel) {
    SheetStage stage;
    auto bar = GpuToolbar::create();
    stage.root->addChild(bar);
    for (int i = 0; i < 6; ++i)
        bar->addButton(rt::gpu::Texture::fromBitmapData(rt::draw::BitmapData(64, 64, true, 0xFFFFFFFF)));
    bar->setAlign(GpuToolbar::ALIGN_BOTTOM);
    bar->setScreenSize({640, 960});
    bar->rebuild();

    const int level = 2;
    // Declared outside the click handler, which captures it by reference; a local in the handler
    // would drop this owner as soon as the handler returned.
    std::shared_ptr<GpuRadioDialog> dialog;
    std::vector<int> dealt;
    bar->addEventListener(QuorvaneGpuEvent::CLICK, [&](rt::gpu::Event& e) {
        if (static_cast<QuorvaneGpuEvent&>(e).nValue != 3) return;
        // Levels count from 1 and rows from 0: level 2 checks row 1. The max keeps a level of 0 on
        // the first row instead of passing -1, which would check none.
        dialog = newGameDialog(std::max(level - 1, 0));
        dialog->addEventListener(QuorvaneGpuEvent::CLOSED, [&](rt::gpu::Event& closed) {
            dealt.push_back(static_cast<QuorvaneGpuEvent&>(closed).index);
        });
        dialog->show();
    });

    tapOn(stage, *bar->getItem(3));
    ASSERT_TRUE(dialog);
    stage.seconds(0.32);
    EXPECT_EQ(checks(*dialog), (std::vector<bool>{false, true, false}));
    tapRow(stage, *dialog, 2);
    stage.frame(2);
    tapOn(stage, *dialog->buttons()[1]);
    stage.seconds(0.25);
    EXPECT_TRUE(dealt.empty());
    stage.seconds(0.06);
    EXPECT_EQ(dealt, std::vector<int>{2});
    dialog->dispose();
}

class GpuRadioDialogLookTest : public ::testing::TestWithParam<std::string> {};

// Saved for looking at: the New Game dialog at the second level, over a table-coloured stage.
TEST_P(GpuRadioDialogLookTest, NewGame) {
    // The test parameter is the language code; it picks the stage's language and through english()
    // the texts below, and it ends the picture's name.
    SheetStage stage(640, 960, GetParam());
    auto dialog = std::make_shared<GpuRadioDialog>(nullptr);
    const bool en = stage.english();
    dialog->setCaption(en ? "New Game" : "新しいゲーム");
    dialog->okText = en ? "Play" : "スタート";
    dialog->cancelText = en ? "Cancel" : "キャンセル";
    const char* rows[2][3] = {{"1 suit", "2 suits", "4 suits"}, {"1スート", "2スート", "4スート"}};
    for (int i = 0; i < 3; ++i) dialog->setItemAt(i, rows[en ? 0 : 1][i]);
    dialog->setSelectedIndex(1);
    dialog->show();
    stage.seconds(0.32);
    stage.shoot("GpuRadioDialog", "newgame_" + GetParam());
    EXPECT_TRUE(dialog->shown());
    dialog->dispose();
}

INSTANTIATE_TEST_SUITE_P(Languages, GpuRadioDialogLookTest, ::testing::Values("en", "ja"));

}
