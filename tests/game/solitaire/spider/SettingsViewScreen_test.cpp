/*
 * Drives the settings screen on a bare test stage, without a game behind it. The fixture opens the
 * screen with a card-size function and a closing callback, and the tests tap, drag or press Back,
 * let the slides run out, and then read SettingManager, the picker or the reported changes.
 * Parameterised fixtures repeat the visual checks over stage sizes and languages, down to
 * measuring the ink of each caption. The settings, the atlas and the main juggler are shared by
 * the whole run, so the fixture cleans them up after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/QuorvaneGpuEvent.h"
#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/SettingsView.h"
#include "game/ui/GpuButtonBar.h"
#include "game/ui/GpuImage.h"
#include "game/ui/GpuImageSelection.h"
#include "game/ui/GpuImageSelectionItem.h"
#include "game/ui/GpuMenuSheetTesting.h"
#include "game/ui/GpuSlider.h"
#include "game/ui/GpuToggleSwitch.h"
#include "game/ui/ListPanel.h"
#include "game/ui/ListPanelItem.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/tween/Juggler.h"
#include "support/TestPaths.h"
#include "ScreenTesting.h"
#include "SettingTesting.h"

namespace {

using sheettest::LaterKeyListener;
using sheettest::SheetStage;

using screentest::GameAtlas;
using screentest::Look;

using settingtest::defaults;

class SettingsViewScreenTest : public ::testing::Test {
protected:
    // The atlas and the default settings have to be in place before open(), because the screen
    // builds its rows and pictures from them.
    explicit SettingsViewScreenTest(int width = 360, int height = 640, std::string language = "en")
        : stage(width, height, language) {
        GameAtlas::use();
        defaults();
    }
    // Runs while the stage member still exists. The view goes first, since its pictures come from
    // the atlas released further down, and the purge removes tweens that would otherwise run on
    // into the next test.
    ~SettingsViewScreenTest() override {
        if (view) view->dispose();
        rt::tween::Juggler::main().purge();
        ComMobileSolitaire::releaseAtlas();
        defaults();
    }

    // The row indices in SettingsView are set by opening, so tests read them after this call. The
    // wait lets the slide-in finish, as the screen leaves Back to others until then.
    void open(bool toolbarEveryVisible = false) {
        view = SettingsView::open(stage.root, toolbarEveryVisible, cardSize, [this](const SettingsView::Changes& c) {
            ++closedCalls;
            changes = c;
        });
        stage.seconds(0.32);
    }
    ListPanelItem& row(int n) { return *view->list()->getItemAt(n); }
    // fx is the share of the width at which the tap lands: 0.25 hits the left one of two buttons
    // standing side by side.
    void tapOn(const rt::gpu::DisplayObject& target, double fx = 0.5) {
        auto b = target.bounds(nullptr);
        stage.harness.tap(float(b.x + b.width * fx), float(b.y + b.height / 2));
        stage.frame(2);
    }
    void scrollToEnd() {
        // The base moves up by the part that does not fit: a list 500 high with 700 of rows gets y
        // = -200. When the rows fit, the difference is positive and min holds the list at 0.
        view->list()->base()->setY(std::min(0.0, view->list()->height() - view->list()->fullHeight()));
        stage.frame(2);
    }
    // n is the cell's position in the picker, not the value it stands for; the two differ for
    // wallpapers.
    void pickCell(int n) {
        const auto& picker = view->picker();
        ASSERT_NE(picker, nullptr);
        tapOn(*picker->items()[std::size_t(n)]);
        stage.seconds(0.32);
    }

    SheetStage stage;
    rt::gpu::Point tableCard{52, 70};
    // A function instead of a fixed size, so that the screen can ask again after the table has
    // changed. It returns whatever tableCard holds at the time of the call.
    SettingsView::CardSize cardSize = [this] { return tableCard; };
    std::shared_ptr<SettingsView> view;
    int closedCalls = 0;
    SettingsView::Changes changes;
};

TEST_F(SettingsViewScreenTest, TheRowsFollowTheLayoutsToolbar) {
    open(false);
    EXPECT_EQ(view->list()->length(), 9);
    EXPECT_EQ(SettingsView::ITEMINDEX_SHOWHIDETOOLBARBYTOUCHSCREEN, 4);
    EXPECT_EQ(row(4).text(), "Show/Hide Toolbar By Touch Screen");
    EXPECT_EQ(row(SettingsView::ITEMINDEX_SEVOLUME).text(), "SFX Volume");
    view->dispose();
    // With the toolbar in sight at all times its row is left out: the index becomes -1 and the
    // rows below move up by one, so the wallpaper takes over index 4.
    open(true);
    EXPECT_EQ(view->list()->length(), 8);
    EXPECT_EQ(SettingsView::ITEMINDEX_SHOWHIDETOOLBARBYTOUCHSCREEN, -1);
    EXPECT_EQ(SettingsView::ITEMINDEX_WALLPAPER, 4);
    EXPECT_EQ(SettingsView::ITEMINDEX_SEVOLUME, 7);
    EXPECT_EQ(row(4).text(), "Wallpaper");
}

TEST_F(SettingsViewScreenTest, EachControlWritesItsSetting) {
    SettingManager::statusLayout = 7;   // damaged: shown clamped and stored clamped at the next read
    open();
    EXPECT_EQ(row(SettingsView::ITEMINDEX_LAYOUT).buttonBar()->selectedIndex(), 1);
    // Attached before a control is touched, so the empty lists further down prove that none of the
    // taps sent a volume event.
    sheettest::IndexLog bgm(*view, QuorvaneGpuEvent::BGMVOLCHANGED), se(*view, QuorvaneGpuEvent::SEVOLCHANGED);

    tapOn(*row(SettingsView::ITEMINDEX_LAYOUT).buttonBar(), 0.25);
    EXPECT_EQ(SettingManager::statusLayout, SettingManager::LAYOUTTYPE_LEFT);
    struct Switch {
        int index;
        bool* value;
    };
    // Pairs each row with the static it should flip. The list is built after open(), when the
    // indices are valid.
    for (auto [index, value] : {Switch{SettingsView::ITEMINDEX_SMARTCARDLAYOUT, &SettingManager::statusSmartCardLayout},
                                Switch{SettingsView::ITEMINDEX_SLIDESELECTION, &SettingManager::statusSlideSelection},
                                Switch{SettingsView::ITEMINDEX_UNDOWITHBACKBUTTON,
                                       &SettingManager::statusUndoWithBackButton},
                                Switch{SettingsView::ITEMINDEX_SHOWHIDETOOLBARBYTOUCHSCREEN,
                                       &SettingManager::statusShowHideToolbarByTouchScreen}}) {
        const bool before = *value;
        tapOn(*row(index).toggleSwitch());
        EXPECT_EQ(*value, !before) << index;
    }
    EXPECT_TRUE(bgm.indices.empty());   // toggles send no volume event
    EXPECT_TRUE(se.indices.empty());

    // The volume rows stand at the end of the list, and a drag can reach their thumbs only when
    // they are on the stage.
    scrollToEnd();
    // Dragging each thumb far past the bar's left end gives silence, never a negative volume.
    for (int index : {SettingsView::ITEMINDEX_BGMVOLUME, SettingsView::ITEMINDEX_SEVOLUME}) {
        const auto b = row(index).slider()->thumb()->bounds(nullptr);
        const float y = float(b.y + b.height / 2);
        stage.harness.drag({float(b.x + b.width / 2), y}, {-200.0f, y});
        stage.frame(2);
    }
    EXPECT_EQ(SettingManager::statusBgmVolume, 0.0);
    EXPECT_EQ(SettingManager::statusSeVolume, 0.0);
    EXPECT_FALSE(bgm.indices.empty());
    EXPECT_FALSE(se.indices.empty());
    // The count so far, whatever the drags produced; the next drag must leave it as it is.
    const auto bgmEvents = bgm.indices.size();
    stage.harness.drag({1.0f, 1.0f}, {2.0f, 2.0f});   // off the sliders: no new position, no event
    stage.frame(2);
    EXPECT_EQ(bgm.indices.size(), bgmEvents);
}

TEST_F(SettingsViewScreenTest, ThePickersWriteTheWallpaperAndTheCardBack) {
    open();
    tapOn(*row(SettingsView::ITEMINDEX_WALLPAPER).image());
    stage.seconds(0.32);
    ASSERT_NE(view->picker(), nullptr);
    // Eight gradients, -8 to -1, and 63 pictures, 0 to 62, make 71 cells. Cell n therefore stands
    // for wallpaper n - 8.
    EXPECT_EQ(view->picker()->items().size(), 71u);
    EXPECT_EQ(view->picker()->itemSize().x, 100);   // S below 640
    EXPECT_EQ(view->picker()->x(), 0);
    // The screen steps aside while its picker is open and has to come back shown, touchable and at
    // x 0 after the pick.
    EXPECT_FALSE(view->visible());
    pickCell(8 + 5);   // picture 5
    EXPECT_EQ(SettingManager::statusWallpaper, 5);
    EXPECT_EQ(view->picker(), nullptr);
    EXPECT_TRUE(view->visible());
    EXPECT_TRUE(view->touchable());
    EXPECT_EQ(view->x(), 0);
    const auto* shown = row(SettingsView::ITEMINDEX_WALLPAPER).image()->button().get();
    ASSERT_NE(shown, nullptr);
    // The preview is 15 percent of the stage's width: 54 of 360.
    EXPECT_EQ(int(shown->width()), int(360 * 0.15));

    tapOn(*row(SettingsView::ITEMINDEX_CARD).image());
    stage.seconds(0.32);
    ASSERT_NE(view->picker(), nullptr);
    // Card backs run from 0 to 16, so here the cell's position and the value are the same.
    EXPECT_EQ(view->picker()->items().size(), 17u);
    pickCell(16);
    EXPECT_EQ(SettingManager::statusCardback, 16);

    // The callback runs after the closing slide and tells which groups changed since opening. The
    // layout was not touched, so its flag stays false.
    view->close();
    stage.seconds(0.32);
    EXPECT_EQ(closedCalls, 1);
    EXPECT_FALSE(changes.layout);
    EXPECT_TRUE(changes.wallpaper);
    EXPECT_TRUE(changes.cardback);
}

TEST_F(SettingsViewScreenTest, CancelAndBackInThePickerKeepTheValues) {
    open();
    view->openPicker(SettingsView::PICKER_WALLPAPER);
    stage.seconds(0.32);
    tapOn(*view->picker()->cancel());
    stage.seconds(0.32);
    EXPECT_EQ(view->picker(), nullptr);
    EXPECT_EQ(SettingManager::statusWallpaper, SettingManager::DEFAULT_WALLPAPER);

    // Back during the opening slide: the picker goes and the screen stays shown and touchable.
    view->openPicker(SettingsView::PICKER_CARDBACK);
    stage.seconds(0.1);
    // Counts the Back presses that reach a listener added later. It stays at 0 as long as the
    // picker or the screen takes the key for itself.
    LaterKeyListener later(stage.harness.app());
    stage.harness.back();
    stage.seconds(0.4);
    EXPECT_EQ(view->picker(), nullptr);
    EXPECT_TRUE(view->visible());
    EXPECT_TRUE(view->touchable());
    EXPECT_EQ(view->x(), 0);
    EXPECT_FALSE(view->closing());
    EXPECT_EQ(later.received, 0);
    EXPECT_EQ(SettingManager::statusCardback, SettingManager::DEFAULT_CARDBACK);

    stage.harness.back();   // now it closes the screen
    stage.seconds(0.32);
    EXPECT_EQ(closedCalls, 1);
    EXPECT_FALSE(changes.any());
    EXPECT_EQ(later.received, 0);
}

TEST_F(SettingsViewScreenTest, BackBeforeTheSlideInEndsIsNotTheScreens) {
    // Opened directly, because open() would wait until the slide is over, and this test needs Back
    // to arrive during it.
    view = SettingsView::open(stage.root, false, cardSize);
    LaterKeyListener later(stage.harness.app());
    stage.frame();
    stage.harness.back();
    EXPECT_EQ(later.received, 1);
    EXPECT_FALSE(view->closing());
}

TEST_F(SettingsViewScreenTest, ClosedComesOnlyAfterTheSlide) {
    open();
    sheettest::IndexLog closes(*view, QuorvaneGpuEvent::CLOSED);
    tapOn(*view->closeButton().button);
    EXPECT_TRUE(view->closing());
    EXPECT_FALSE(view->touchable());
    // The two waits add up to 0.32 seconds: after 0.2 the slide is still running, and after the
    // rest the event has come once and the view has left its parent.
    stage.seconds(0.2);
    EXPECT_TRUE(closes.indices.empty());
    stage.seconds(0.12);
    EXPECT_EQ(closes.indices.size(), 1u);
    EXPECT_EQ(view->parent(), nullptr);
}

TEST_F(SettingsViewScreenTest, ARotationRebuildsTheScreenAndAnOpenPicker) {
    open();
    // Changed behind the open screen's back, so a switch that shows it after the turn must have
    // been rebuilt from SettingManager.
    SettingManager::statusSmartCardLayout = true;
    view->openPicker(SettingsView::PICKER_WALLPAPER);
    stage.seconds(0.32);
    stage.harness.resize(640, 360);
    stage.frame(3);
    ASSERT_NE(view->picker(), nullptr);
    EXPECT_EQ(view->picker()->x(), 0);
    // The rebuilt picker has to stand beside the screen, under the same parent, and not inside it.
    EXPECT_EQ(view->picker()->parent(), view->parent());
    EXPECT_TRUE(row(SettingsView::ITEMINDEX_SMARTCARDLAYOUT).toggleSwitch()->isSelected());
    // (640 - 360) / 2 is 140 on each side, which leaves the rows 360 wide, the shorter side of the
    // stage.
    EXPECT_EQ(view->list()->padding().x, (640 - 360) / 2);
}

TEST(SettingsViewGrid, TheGapNeverDividesByZero) {
    struct Case {
        double width, cell, spread;
        int columns;
        double gap;
    };
    // 360 / (100 * 1.05) is 3.4, so 3 columns; the 60 left over fall into 2 gaps of 30. A single
    // column has no gap to divide by and gets 0. A stage narrower than a cell, or a cell of width
    // 0, still gives one column.
    for (const auto& c : {Case{360, 100, 1.05, 3, 30}, Case{768, 200, 1.05, 3, 84}, Case{150, 100, 1.05, 1, 0},
                          Case{50, 100, 1.05, 1, 0}, Case{360, 0, 1.2, 1, 0}}) {
        const int columns = SettingsView::pickerColumns(c.width, c.cell, c.spread);
        EXPECT_EQ(columns, c.columns) << c.width;
        EXPECT_DOUBLE_EQ(SettingsView::pickerGap(c.width, c.cell, columns), c.gap) << c.width;
    }
}

TEST(SettingsViewGradient, ClampsTheNumberAndRunsTopToBottom) {
    const auto top = SettingManager::WALLPAPER_COLORS[0];
    // Gradients run from -8 to -1. -20 is clamped to the first and 5 to the last, entry 7.
    for (int n : {-8, -20, 5}) {
        const auto picture = SettingsView::createGradationBGImage(n);
        ASSERT_EQ(picture.width(), 100);
        const auto expected = n == 5 ? SettingManager::WALLPAPER_COLORS[7] : top;
        // The table's colours carry no alpha, so full alpha is added before comparing with the
        // picture's first and last rows.
        EXPECT_EQ(picture.getPixel32(50, 0), 0xFF000000 | expected.top) << n;
        EXPECT_EQ(picture.getPixel32(50, 99), 0xFF000000 | expected.bottom) << n;
    }
}

class SettingsViewLookTest : public SettingsViewScreenTest, public ::testing::WithParamInterface<Look> {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam() can already be
    // used here to size the stage.
    SettingsViewLookTest() : SettingsViewScreenTest(GetParam().width, GetParam().height, GetParam().language) {}
};

TEST_P(SettingsViewLookTest, ShowsEveryRowOnTheGreenBackground) {
    const auto& look = GetParam();
    // Values other than the defaults, set before opening, so the previews in the pictures show a
    // chosen wallpaper and card.
    SettingManager::statusWallpaper = 3;
    SettingManager::statusCardback = 4;
    open();
    stage.frame(2);
    stage.shoot("settings", std::string(look.name));
    const auto shot = stage.harness.screenshot();
    const uint32_t top = shot.getPixel32(2, look.height / 3);
    // Green sits in bits 8 to 15 and red in bits 16 to 23; the shift binds tighter than the &. The
    // pixel is taken two from the left edge to see the background.
    EXPECT_GT((top >> 8 & 0xFF), (top >> 16 & 0xFF));   // green over red
    const double right = look.width - view->list()->padding().x;
    for (int n = 0; n < view->list()->length(); ++n) {
        const auto b = row(n).bounds(nullptr);
        // One unit of slack for rounding in the layout.
        EXPECT_LE(b.x + b.width, right + 1) << n;
    }
    const auto version = view->versionText()->bounds(nullptr);
    EXPECT_LE(version.x + version.width, look.width);
    EXPECT_EQ(row(0).text(), std::string(look.language) == "en" ? "Layout" : "レイアウト");
    scrollToEnd();
    stage.shoot("settings", std::string(look.name) + "_end");
    view->openPicker(SettingsView::PICKER_WALLPAPER);
    stage.seconds(0.32);
    // Cells double from 100 to 200 once the stage is at least 640 wide, so the 768 tablet gets the
    // large ones.
    EXPECT_EQ(view->picker()->itemSize().x, look.width >= 640 ? 200 : 100);
    stage.shoot("settings", std::string(look.name) + "_wallpaper");
    // The picker has to be gone, slide included, before the other one opens.
    tapOn(*view->picker()->cancel());
    stage.seconds(0.32);
    view->openPicker(SettingsView::PICKER_CARDBACK);
    stage.seconds(0.32);
    stage.shoot("settings", std::string(look.name) + "_card");
}

INSTANTIATE_TEST_SUITE_P(Sizes, SettingsViewLookTest, screentest::looks(), screentest::lookName);

}

namespace {

// The ink of a caption picture: how wide each line's ink runs (lines part at blank rows of
// pixels), and the rows its ink spans.
struct Ink {
    std::vector<double> lineWidths;
    // -1 means that no ink has been found yet; inkOf uses it as the mark for the first row.
    int top = -1, bottom = -1;
};

Ink inkOf(const rt::draw::BitmapData& label) {
    Ink ink;
    bool inLine = false;
    int left = label.width(), right = -1;
    // Goes one row past the bottom, where no pixel is read, so that a line reaching the last row
    // is closed as well. Ink in rows 2 to 10 and 14 to 22 gives two widths, top 2 and bottom 22.
    for (int y = 0; y <= label.height(); ++y) {
        bool any = false;
        for (int x = 0; y < label.height() && x < label.width(); ++x)
            if ((label.getPixel32(x, y) >> 24) > 0x60) {
                any = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (any) {
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
        } else if (inLine) {
            // Both end columns belong to the ink: 5 to 14 is 10 wide. left and right then start
            // afresh for the next line.
            ink.lineWidths.push_back(right - left + 1);
            left = label.width();
            right = -1;
        }
        inLine = any;
    }
    return ink;
}

class SettingsViewCaptionTest : public SettingsViewScreenTest, public ::testing::WithParamInterface<Look> {
protected:
    SettingsViewCaptionTest() : SettingsViewScreenTest(GetParam().width, GetParam().height, GetParam().language) {}
};

// Every caption stands whole in its row, clear of the row's control, and no line of it holds a
// lone character (one character is at most a font size wide).
TEST_P(SettingsViewCaptionTest, EveryCaptionFitsItsRowWithNoLoneCharacterOnALine) {
    open();
    stage.shoot("settings_captions", GetParam().name);
    for (int n = 0; n < view->list()->length(); ++n) {
        auto& item = row(n);
        const auto& label = item.textImage();
        ASSERT_TRUE(label) << n;
        // Measured against the row, like the control's bounds below, so the two can be compared
        // directly.
        const auto box = label->bounds(&item);
        const Ink ink = inkOf(label->texture()->bitmapData());
        // Also guards the checks below: a caption without ink would leave top at -1 and no lines
        // to measure.
        ASSERT_FALSE(ink.lineWidths.empty()) << item.text();
        EXPECT_GE(box.y + ink.top, 1) << item.text() << " stands inside its row";
        EXPECT_LE(box.y + ink.bottom, item.height() - 1) << item.text() << " stands inside its row";
        // An initializer list needs one element type, hence the casts. A row has no use for each
        // kind of control, so the missing ones are null and are skipped.
        for (const rt::gpu::DisplayObject* control :
             {static_cast<const rt::gpu::DisplayObject*>(item.toggleSwitch().get()),
              static_cast<const rt::gpu::DisplayObject*>(item.slider().get()),
              static_cast<const rt::gpu::DisplayObject*>(item.buttonBar().get()),
              static_cast<const rt::gpu::DisplayObject*>(item.image().get())})
            if (control)
                EXPECT_LE(box.x + box.width, control->bounds(&item).x) << item.text() << " stays clear of its control";
        // With a font size of 20 a line has to be wider than 23, which one character of at most 20
        // cannot reach, but two full-width ones can.
        for (double w : ink.lineWidths) EXPECT_GT(w, 1.15 * item.fontSize()) << item.text() << ": a line holds one character";
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, SettingsViewCaptionTest,
                         ::testing::Values(Look{"w320_en", 320, 480, "en"}, Look{"w320_ja", 320, 480, "ja"},
                                           Look{"w360_en", 360, 640, "en"}, Look{"w360_ja", 360, 640, "ja"},
                                           Look{"w540_en", 540, 960, "en"}, Look{"w540_ja", 540, 960, "ja"}),
                         screentest::lookName);

}

namespace {

struct ToolbarCaption {
    int width;
    // The whole caption as it should appear, with a line feed at each break.
    const char* lines;
};

class SettingsViewToolbarCaptionTest : public SettingsViewScreenTest, public ::testing::WithParamInterface<ToolbarCaption> {
protected:
    // The height follows from the width at 16 to 9 in whole numbers: 320 gives 568 and 540 gives
    // 960.
    SettingsViewToolbarCaptionTest() : SettingsViewScreenTest(GetParam().width, GetParam().width * 16 / 9, "ja") {}
};

// The toolbar row's Japanese caption never splits the word ツールバー.
TEST_P(SettingsViewToolbarCaptionTest, TheToolbarCaptionKeepsItsKatakanaWordWhole) {
    open();
    EXPECT_EQ(row(SettingsView::ITEMINDEX_SHOWHIDETOOLBARBYTOUCHSCREEN).captionLines(), GetParam().lines);
}

// The break moves with the width: after the word at 320, before it at 360 and 540.
INSTANTIATE_TEST_SUITE_P(Widths, SettingsViewToolbarCaptionTest,
                         ::testing::Values(ToolbarCaption{320, "画面タッチでツールバーを\n開閉"},
                                           ToolbarCaption{360, "画面タッチで\nツールバーを開閉"},
                                           ToolbarCaption{540, "画面タッチで\nツールバーを開閉"}),
                         [](const ::testing::TestParamInfo<ToolbarCaption>& info) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, and each name must differ, so the width alone serves.
                             return "w" + std::to_string(info.param.width);
                         });

}  // namespace
