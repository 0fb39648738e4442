/*
 * Builds a long list from measures that scale with the stage's shorter side, takes a screenshot of
 * its start and one of its end, and checks a few things that a picture alone would not assert. The
 * language and font are global settings, chosen before the stage is built and reset after each
 * test. The second picture is taken while a finger holds the last row, so it shows a press that
 * the release then turns into a check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GameScreen.h"
#include "game/ui/GpuButton.h"
#include "game/ui/GpuButtonBar.h"
#include "game/ui/GpuImage.h"
#include "game/ui/GpuSlider.h"
#include "game/ui/GpuToggleSwitch.h"
#include "game/ui/ListPanelTesting.h"
#include "rt/gpu/Image.h"

// Screenshots of a list with every kind of row, laid out as the settings and records screens lay
// theirs out, on a small and a large stage in both languages.
namespace {

using listtest::ListStage;

struct Look {
    const char* name;
    int width, height;
    bool japanese;
};

class ListPanelLookTest : public ::testing::TestWithParam<Look> {
protected:
    // The language and font are static and would otherwise carry over into whichever test runs
    // next.
    void TearDown() override { GameScreen::reset(); }
};

std::string pick(bool japanese, const char* en, const char* ja) { return japanese ? ja : en; }

// Paints one line at a time, green rising from 0x30 at the top to just under 0xC0 at the bottom
// over a fixed blue. The product is formed before the division, since y / side alone would be 0 in
// whole numbers.
rt::draw::BitmapData gradientPicture(int side) {
    rt::draw::BitmapData pixels(side, side, false);
    for (int y = 0; y < side; ++y)
        pixels.fillRect({0, double(y), double(side), 1}, 0xFF000000 | uint32_t(0x30 + 0x90 * y / side) << 8 | 0x80);
    return pixels;
}

// Widths follow the shorter side s and text-bound sizes the list's font, which is read here. The
// caller must therefore have set the font size and default height already.
void fill(ListPanel& list, double s, bool ja) {
    const double f = list.fontSize();
    auto layout = list.addItem(pick(ja, "Layout", "レイアウト"), "icon_red", ListPanelItem::VALUETYPE_BUTTONBAR);
    layout->buttonBar()->setItemText(0, pick(ja, "Left", "左"));
    layout->buttonBar()->setItemText(1, pick(ja, "Right", "右"));
    layout->buttonBar()->setWidth(int(s * 0.4));
    layout->buttonBar()->setSelectedIndex(0);

    auto smart = list.addItem(pick(ja, "Smart Card Layout", "スマートカードレイアウト"), "icon_red",
                              ListPanelItem::VALUETYPE_TOGGLESWITCH);
    smart->toggleSwitch()->setWidth(int(s * 0.2));
    smart->toggleSwitch()->setIsSelected(true);
    auto toolbar = list.addItem(pick(ja, "Show/Hide Toolbar By Touch Screen", "画面タッチでツールバーを開閉"),
                                "icon_wide", ListPanelItem::VALUETYPE_TOGGLESWITCH);
    toolbar->toggleSwitch()->setWidth(int(s * 0.2));

    auto wallpaper = list.addItem(pick(ja, "Wallpaper", "壁紙"), "icon_red", ListPanelItem::VALUETYPE_IMAGE);
    wallpaper->image()->loadFromBitmapData(gradientPicture(int(s * 0.15)));
    // The row is made a tenth higher than its picture: on a 768 stage the picture is 115 and the
    // row 126.5.
    wallpaper->setHeight(1.1 * int(s * 0.15));

    auto volume = list.addItem(pick(ja, "BGM Volume", "BGMボリューム"), "icon_red", ListPanelItem::VALUETYPE_SLIDER);
    volume->slider()->setWidth(int(s * 0.4));
    volume->slider()->setHeight(int(0.6 * list.defaultHeight()));
    volume->slider()->setPosition(0.6);

    auto heading = list.addItem(pick(ja, "High Scores", "ハイスコア"), "icon_wide");
    heading->setFontSize(1.2 * f);
    heading->setFontShadeColor(0);
    auto played = list.addItem(pick(ja, "Games Played", "プレイ回数"), "", ListPanelItem::VALUETYPE_TEXT);
    played->setFontBold(false);
    played->setValueText("12");
    played->bottomLine = false;
    // An empty caption leaves the row to its button alone.
    auto reset = list.addItem("", "", ListPanelItem::VALUETYPE_BUTTON);
    reset->button()->setText(pick(ja, "Reset Data", "データをリセット"));
    reset->button()->setWidth(7 * f);

    for (const char* suits : {"1 suit", "2 suits", "4 suits"}) {
        auto row = list.addItem(suits, "", ListPanelItem::VALUETYPE_RADIOBAR);
        row->setHeight(2.5 * f);
        // The suits are C strings, so one side is made a std::string to compare text and not
        // pointers. The later row's setChecked(false) does not disturb the one already checked.
        row->setChecked(std::string(suits) == "2 suits");
    }
}

TEST_P(ListPanelLookTest, EveryKindOfRow) {
    const auto& c = GetParam();
    GameScreen::lang = c.japanese ? "" : "en";
    GameScreen::fontFace = c.japanese ? "M+ 1p regular" : "_arial";
    ListStage stage(c.width, c.height, c.japanese ? "ja" : "en");
    const double s = std::min(c.width, c.height);
    auto& list = *stage.list;
    // Gives 14 on a shorter side of 320 and 33.6 on 768, so rows of three font sizes are 42 and
    // 100.8 high.
    const double f = s * 0.04375;
    list.setPadding({double(int(c.width * 0.0625)), s * 0.025});
    list.setFontSize(f);
    list.setDefaultHeight(3 * f);
    list.setIconMargin(0.25 * f);
    list.setWidth(c.width);
    list.setHeight(c.height);
    fill(list, s, c.japanese);
    stage.frame(3);
    stage.stage.shoot("ListPanel", c.name);

    // The first divider shows on screen as dashes, whatever the stage's size.
    const auto shot = stage.stage.harness.screenshot();
    const auto& divider = *list.dividers().front();
    const int y = int(divider.y() + divider.height() / 2);
    // Counts bright pixels over the first 40 of the divider. A solid line would give 40 and a
    // missing one about 0, so a count from 9 to 31 means there are gaps.
    int lit = 0;
    for (int x = int(divider.x()); x < int(divider.x()) + 40; ++x) lit += (shot.getPixel32(x, y) & 0xFF) > 0xC0;
    EXPECT_GT(lit, 8);
    EXPECT_LT(lit, 32);

    // The end of the list, with the last row held down: its press light and the check mark.
    list.base()->setY(list.height() - listtest::contentHeight(list));
    stage.frame();
    auto last = list.getItemAt(list.length() - 1);
    const auto centre = last->localToGlobal({last->width() / 2, last->height() / 2});
    stage.stage.harness.touchBegin(0, float(centre.x), float(centre.y));
    // Taken between the touch and its release, the only time the press light is visible.
    stage.stage.shoot("ListPanel", std::string(c.name) + "_end");
    stage.stage.harness.touchEnd(0, float(centre.x), float(centre.y));
    EXPECT_TRUE(last->checked());
}

// The tiny stage brings the font down to 10.5, where thin parts such as the divider's dashes are
// hardest to keep visible.
INSTANTIATE_TEST_SUITE_P(Stages, ListPanelLookTest,
                         ::testing::Values(Look{"small_en", 320, 480, false}, Look{"small_ja", 320, 480, true},
                                           Look{"large_en", 768, 1024, false}, Look{"large_ja", 768, 1024, true},
                                           Look{"tiny_en", 240, 400, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}
