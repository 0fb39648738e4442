/*
 * Checks how a list row paints its caption, icon and value control, places them, passes their
 * events on and answers presses. Changes to a row are gathered and painted on the next frame, and
 * the list lays out on the frame after, so tests settle before they measure. Expected positions
 * come from a list 360 wide with 20 of padding on each side, rows 60 high and a font size of 14. A
 * control's events come out of the list itself with the row's index, and touches are sent in stage
 * coordinates through the harness.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>

#include "game/ui/GpuButton.h"
#include "game/ui/GpuButtonBar.h"
#include "game/ui/GpuImage.h"
#include "game/ui/GpuRadioButton.h"
#include "game/ui/GpuSlider.h"
#include "game/ui/GpuToggleSwitch.h"
#include "game/ui/ListPanelTesting.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/TextField.h"

namespace {

using listtest::ListStage;
using widgettest::EventLog;

// 160 DPI: 5 mm is 31.5 px.
constexpr double THRESHOLD = 160 / 25.4 * 5;

// Equal colours but for the rounding of anti-aliased, unpremultiplied pixels.
bool nearColor(uint32_t argb, uint32_t rgb) {
    // Compares red, green and blue and leaves alpha out. Against 0x80 a channel of 0x7D still
    // matches, while 0x7C does not.
    for (int shift : {0, 8, 16})
        if (std::abs(int(argb >> shift & 0xFF) - int(rgb >> shift & 0xFF)) > 3) return false;
    return true;
}

class ListPanelItemTest : public ::testing::Test, public ListStage {
protected:
    void SetUp() override {
        list->setWidth(360);
        list->setHeight(640);
        list->setDefaultHeight(60);
    }
    // Rows paint on the next frame; the list lays out on the one after.
    void settle() { frame(2); }
    static double right(const rt::gpu::DisplayObject& o, double w) { return o.x() + w; }
};

struct ControlHeight {
    double fontSize;
    int height;
};

class ListPanelItemControlHeightTest : public ::testing::TestWithParam<ControlHeight> {};

// Each font size here makes twelve sevenths a whole number: 14 gives 24, 28 gives 48, 47.25 gives
// 81 and 31.5 gives 54. The height is one less each time, which a plain rounding down would miss.
TEST_P(ListPanelItemControlHeightTest, IsJustBelowTwelveSeventhsOfTheFont) {
    EXPECT_EQ(ListPanelItem::controlHeight(GetParam().fontSize), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(FontSizes, ListPanelItemControlHeightTest,
                         ::testing::Values(ControlHeight{14, 23}, ControlHeight{28, 47}, ControlHeight{47.25, 80},
                                           ControlHeight{31.5, 53}));

TEST_F(ListPanelItemTest, ControlsTakeTheListFontAndControlHeightAndSitRightAligned) {
    auto toggle = list->addItem("Switch", "", ListPanelItem::VALUETYPE_TOGGLESWITCH);
    auto bar = list->addItem("Bar", "", ListPanelItem::VALUETYPE_BUTTONBAR);
    bar->buttonBar()->setItemText(0, "L");
    bar->buttonBar()->setItemText(1, "R");
    auto button = list->addItem("Button", "", ListPanelItem::VALUETYPE_BUTTON);
    auto slider = list->addItem("Slider", "", ListPanelItem::VALUETYPE_SLIDER);
    settle();

    const double w = 320;   // 360 less 20 padding each side
    EXPECT_EQ(toggle->toggleSwitch()->height(), 23);
    EXPECT_EQ(toggle->toggleSwitch()->fontSize(), 14);
    EXPECT_EQ(bar->buttonBar()->height(), 23);
    EXPECT_EQ(button->button()->height(), 23);
    EXPECT_EQ(button->button()->fontSize(), 14);
    for (const auto& row : {toggle, bar, button}) {
        auto control = row->getChildAt(1);   // right above the background
        // The control ends 4 short of the row's right end, at 316. Its y is (60 - 23) / 2 = 18.5,
        // so centring keeps the half pixel.
        EXPECT_EQ(control->x() + control->width(), w - 4) << row->text();
        EXPECT_EQ(control->y(), (60 - 23) / 2.0) << row->text();
    }
    // The slider keeps its own nominal size.
    EXPECT_EQ(slider->slider()->x(), w - 160 - 4);
    EXPECT_EQ(slider->slider()->y(), (60 - 24) / 2.0);
}

TEST_F(ListPanelItemTest, ValueTextIsRightAlignedAndTheLabelKeepsAFontSizeGap) {
    auto row = list->addItem("A long caption that has to wrap before the value", "icon_wide",
                             ListPanelItem::VALUETYPE_TEXT);
    row->setValueText("12345");
    settle();

    const auto& value = *row->textFieldBody();
    // The text's measured size may be fractional, so these sums are compared with a small
    // tolerance instead of exactly.
    EXPECT_NEAR(value.x() + value.width(), 320 - 4, 1e-9);
    EXPECT_NEAR(value.y(), (60 - value.height()) / 2, 1e-9);
    EXPECT_FALSE(row->textFieldBody()->touchable());

    // The icon is scaled to the font size: 64 × 32 becomes 28 × 14.
    const auto& icon = *row->iconImage();
    EXPECT_EQ(icon.x(), 0);
    EXPECT_EQ(icon.width(), 28);
    EXPECT_EQ(icon.height(), 14);
    EXPECT_EQ(icon.y(), (60 - 14) / 2.0);

    const auto& label = *row->textImage();
    // The caption starts after the icon's scaled width and the icon margin, at 32, not after the
    // 64 pixels the icon has in the atlas.
    EXPECT_EQ(label.x(), 28 + 4);
    EXPECT_LE(label.x() + label.width(), value.x() - 14);   // wrapped to leave a font size free
    EXPECT_GT(label.height(), 20);                          // on more than one line
    EXPECT_NEAR(label.y(), (60 - label.height()) / 2, 1e-9);
}

TEST_F(ListPanelItemTest, ShadowsAreOffsetAndRowsWithoutIconStartAtZero) {
    auto row = list->addItem("Heading");
    // Zero is a real shade colour, black, and must not be taken to mean that there is no shadow.
    row->setFontShadeColor(0);
    row->setValueText("v");
    row->setTextFontShadeColor(0x000000);
    settle();
    EXPECT_EQ(row->textImage()->x(), 0);
    // The offset is a twentieth of the font size, 0.7 here, both to the right and downwards.
    EXPECT_DOUBLE_EQ(row->textShadeImage()->x(), 0.05 * 14);
    EXPECT_DOUBLE_EQ(row->textShadeImage()->y(), row->textImage()->y() + 0.05 * 14);
    EXPECT_DOUBLE_EQ(row->textFieldBodyShade()->x(), row->textFieldBody()->x() + 0.05 * 14);
    // Drawn beneath what they shade.
    EXPECT_LT(row->getChildIndex(row->textShadeImage()), row->getChildIndex(row->textImage()));

    // An empty caption paints nothing, so its image stays null and code that reads it has to
    // check.
    auto bare = list->addItem("");
    settle();
    EXPECT_FALSE(bare->textImage());
}

TEST_F(ListPanelItemTest, ChangesInOneFrameRepaintOnceAndTheListFontRescalesOnlyTheIcon) {
    auto row = list->addItem("Caption", "icon_red", ListPanelItem::VALUETYPE_TOGGLESWITCH);
    settle();
    const auto label = row->textImage();
    const double labelHeight = label->height();
    // The caption and the switch keep the sizes they had. The caption is still painted anew, which
    // is why its image differs while its height does not.
    list->setFontSize(28);
    frame();
    EXPECT_NE(row->textImage(), label);
    EXPECT_EQ(row->iconImage()->height(), 28);
    EXPECT_EQ(row->textImage()->height(), labelHeight);
    EXPECT_EQ(row->toggleSwitch()->height(), 23);

    // All three changes are waiting when the next frame comes. The image must then survive a
    // further frame, which shows that no second repaint was left in the queue.
    row->setText("One");
    row->setText("Two");
    row->setFontBold(false);
    frame();
    const auto repainted = row->textImage();
    frame();
    EXPECT_EQ(row->textImage(), repainted);
}

TEST_F(ListPanelItemTest, RadioButtonRowsShowAButtonOneAndAHalfFontsWide) {
    auto row = list->addItem("Radio", "", ListPanelItem::VALUETYPE_RADIOBUTTON);
    settle();
    ASSERT_TRUE(row->radioButton());
    const auto& radio = *row->radioButton();
    // One and a half times 14 is 21, and the tolerance of 1 leaves room for the outline.
    EXPECT_NEAR(radio.width(), 21, 1);   // the diameter, and its outline
    EXPECT_EQ(radio.x() + radio.width(), 320 - 4);
    EventLog selected(*list, "select");
    // The event is sent by hand, so this tests the forwarding alone and not the button's own
    // handling of touches.
    row->radioButton()->dispatchEventWith("select");
    EXPECT_EQ(selected.count(), 1);
}

TEST_F(ListPanelItemTest, ReplacingTheValueTypeDropsTheOldControlAndItsEvents) {
    auto row = list->addItem("Option", "", ListPanelItem::VALUETYPE_TOGGLESWITCH);
    // The test keeps its own pointer, so the old control outlives its removal and can still send
    // an event further down.
    auto toggle = row->toggleSwitch();
    toggle->setIsSelected(true);
    // Setting the type a row already has must keep the control, or the state the user gave it
    // would be lost.
    row->setValueType(ListPanelItem::VALUETYPE_TOGGLESWITCH);
    EXPECT_EQ(row->toggleSwitch(), toggle);
    EXPECT_TRUE(row->toggleSwitch()->isSelected());

    EventLog selected(*list, "select");
    row->setValueType(ListPanelItem::VALUETYPE_BUTTONBAR);
    EXPECT_FALSE(row->toggleSwitch());
    // Being off the row is not enough: the row's listener must be gone too, or the late event
    // below would be counted as a selection.
    EXPECT_FALSE(toggle->parent());
    ASSERT_TRUE(row->buttonBar());
    toggle->dispatchEventWith("select");   // a late event of the old control
    EXPECT_EQ(selected.count(), 0);
    row->buttonBar()->dispatchEventWith("select");
    EXPECT_EQ(selected.count(), 1);
}

TEST_F(ListPanelItemTest, ControlEventsReachTheListWithTheRowIndex) {
    auto slider = list->addItem("Volume", "", ListPanelItem::VALUETYPE_SLIDER);
    auto picture = list->addItem("Picture", "", ListPanelItem::VALUETYPE_IMAGE);
    EventLog changed(*list, "change");
    EventLog triggered(*list, "triggered");

    // The slider's data is exchanged for the list's own on the way. Had it been passed through,
    // the cast to ListPanel::EventData would throw.
    slider->slider()->dispatchEventWith("change", false, GpuSlider::ChangeData{0.5});
    picture->image()->dispatchEventWith("triggered");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(std::any_cast<ListPanel::EventData>(changed.data[0]).index, 0);   // the value is dropped
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(std::any_cast<ListPanel::EventData>(triggered.data[0]).index, 1);
}

TEST_F(ListPanelItemTest, AControlResizeRepaintsTheRowAtOnce) {
    auto row = list->addItem("Side", "", ListPanelItem::VALUETYPE_BUTTONBAR);
    row->buttonBar()->setItemText(0, "Left");
    settle();
    // The control moves to 320 - 200 - 4 = 116, and the caption, which must end a font size before
    // it, has at most 102 left.
    row->buttonBar()->setWidth(200);
    frame();   // the bar paints and reports its new size within the frame
    EXPECT_EQ(row->buttonBar()->x(), 320 - 200 - 4);
    EXPECT_LE(row->textImage()->width(), 320 - 200 - 4 - 14);
}

// Four rows of 60 in a list 200 high, so that presses and scrolling compete for the same touch.
class ListPanelRadioBarTest : public ListPanelItemTest {
protected:
    void SetUp() override {
        ListPanelItemTest::SetUp();
        list->setHeight(200);   // taller content: the list scrolls
        for (int i = 0; i < 4; ++i) rows.push_back(list->addItem("Choice", "", ListPanelItem::VALUETYPE_RADIOBAR));
        // Puts the last row in a group apart from the first three, so a test can see whether
        // checking a row reaches beyond its group.
        rows[3]->groupId = 1;
        settle();
    }
    // A point on row n's background, right of its label.
    float rowY(int n) const { return float(rows[std::size_t(n)]->y() + 30 + list->base()->y()); }
    // The move is sent only when there is a distance, so a plain press is a touch that begins and
    // ends at one point.
    void press(int n, float dx = 0, float dy = 0) {
        stage.harness.touchBegin(0, 250, rowY(n));
        if (dx || dy) stage.harness.touchMove(0, 250 + dx, rowY(n) + dy);
        stage.harness.touchEnd(0, 250 + dx, rowY(n) + dy);
    }
    std::vector<std::shared_ptr<ListPanelItem>> rows;
};

TEST_F(ListPanelRadioBarTest, CheckMarkIsAVectorTickShownWhileChecked) {
    const auto& mark = rows[0]->checkImage();
    ASSERT_TRUE(mark);
    // The mark is painted along with the row and only hidden, so checking the row later needs no
    // repaint.
    EXPECT_FALSE(mark->visible());
    // A box 0.8 f wide and 0.6 f high, with the stroke.
    EXPECT_NEAR(mark->width(), 0.8 * 14 + 2, 1.5);
    EXPECT_NEAR(mark->height(), 0.6 * 14 + 2, 1.5);
    EXPECT_EQ(mark->x() + mark->width(), 320 - 4);
    rows[0]->setChecked(true);
    EXPECT_TRUE(mark->visible());
    const auto& bitmap = mark->texture()->bitmapData();
    // Only pixels more than half opaque are compared, since the colour of fainter edge pixels is
    // less exact. The count at the end keeps an empty texture from passing.
    int green = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.getPixel32(x, y) >> 24 > 0x80) {
                EXPECT_TRUE(nearColor(bitmap.getPixel32(x, y), ListPanelItem::CHECK_COLOR)) << x << "," << y;
                ++green;
            }
    EXPECT_GT(green, 15);
}

TEST_F(ListPanelRadioBarTest, APressLightsTheRowAndItsReleaseChecksItAlone) {
    rows[3]->setChecked(true);   // another group
    stage.harness.touchBegin(0, 250, rowY(1));
    // The light is the row's background turned from fully transparent to opaque, and the row is
    // not checked until the finger lifts.
    EXPECT_EQ(rows[1]->background()->alpha(), 1);
    EXPECT_EQ(rows[1]->background()->color(), ListPanelItem::PRESS_COLOR);
    stage.harness.touchEnd(0, 250, rowY(1));
    EXPECT_EQ(rows[1]->background()->alpha(), 0);
    EXPECT_TRUE(rows[1]->checked());

    press(2);
    EXPECT_FALSE(rows[1]->checked());
    EXPECT_TRUE(rows[2]->checked());
    EXPECT_TRUE(rows[3]->checked());   // groups stay independent

    press(2);   // checking a checked row changes nothing
    EXPECT_TRUE(rows[2]->checked());
    rows[2]->setChecked(false);   // unchecking touches no other row
    EXPECT_TRUE(rows[3]->checked());
}

TEST_F(ListPanelRadioBarTest, APressThatStraysFiveMillimetresIsCancelledEvenIfItComesBack) {
    stage.harness.touchBegin(0, 250, rowY(0));
    // Going the full distance puts the light out at once, while the finger is still down. Coming
    // back to the start does not revive the press.
    stage.harness.touchMove(0, 250 + float(THRESHOLD), rowY(0));
    EXPECT_EQ(rows[0]->background()->alpha(), 0);
    stage.harness.touchMove(0, 250, rowY(0));
    stage.harness.touchEnd(0, 250, rowY(0));
    EXPECT_FALSE(rows[0]->checked());

    press(0, 0, float(THRESHOLD) - 1);   // just inside the threshold still checks
    EXPECT_TRUE(rows[0]->checked());
}

TEST_F(ListPanelRadioBarTest, ASecondFingerOnAPressedRowIsIgnored) {
    stage.harness.touchBegin(0, 250, rowY(1));
    stage.harness.touchBegin(1, 200, rowY(1));
    // Twice the threshold would cancel the press if this finger were followed, and lifting it on
    // the row would check the row. Neither may happen while the first finger holds it.
    stage.harness.touchMove(1, 200 + float(THRESHOLD) * 2, rowY(1));
    stage.harness.touchEnd(1, 200, rowY(1));
    EXPECT_FALSE(rows[1]->checked());
    EXPECT_EQ(rows[1]->background()->alpha(), 1);
    stage.harness.touchEnd(0, 250, rowY(1));
    EXPECT_TRUE(rows[1]->checked());
}

TEST_F(ListPanelRadioBarTest, APressStillScrollsTheList) {
    // Kept in a variable because rowY() follows the base. Asking again after the scroll would give
    // a point 40 higher.
    const float y = rowY(1);
    stage.harness.touchBegin(0, 250, y);
    // 40 pixels are beyond the 31.5 of the threshold, so one move both scrolls the list and ends
    // the press.
    stage.harness.touchMove(0, 250, y - 40);
    EXPECT_EQ(list->base()->y(), -40);   // the row did not stop the touch
    stage.harness.touchEnd(0, 250, y - 40);
    EXPECT_FALSE(rows[1]->checked());    // and the move cancelled the press
}

// Says for each control whether a drag that starts on it may scroll the list.
struct TouchStart {
    const char* name;
    int valueType;
    bool scrolls;
};

class ListPanelTouchStartTest : public ::testing::TestWithParam<TouchStart>, public ListStage {};

TEST_P(ListPanelTouchStartTest, ControlsThatActOnATouchKeepItFromScrollingTheList) {
    list->setWidth(360);
    list->setHeight(100);
    auto row = list->addItem("Row", "", GetParam().valueType);
    if (row->buttonBar()) row->buttonBar()->setItemText(0, "One");
    if (row->button()) row->button()->setText("Press");
    // Fills the list beyond its height of 100, without which no drag could scroll it and the cases
    // that expect no scrolling would prove nothing.
    for (int i = 0; i < 5; ++i) list->addItem("Filler");
    frame(2);
    auto control = row->getChildAt(1);
    // The centre is turned into stage coordinates, so the touch lands on the control wherever the
    // row's layout has put it.
    const auto centre = control->localToGlobal({control->width() / 2, control->height() / 2});
    stage.harness.touchBegin(0, float(centre.x), float(centre.y));
    stage.harness.touchMove(0, float(centre.x), float(centre.y) - 30);
    // Dragging up moves the base to a negative y, so the sign alone tells whether the list
    // scrolled.
    EXPECT_EQ(list->base()->y() < 0, GetParam().scrolls);
    stage.harness.touchEnd(0, float(centre.x), float(centre.y) - 30);
}

INSTANTIATE_TEST_SUITE_P(Controls, ListPanelTouchStartTest,
                         ::testing::Values(TouchStart{"ToggleSwitch", ListPanelItem::VALUETYPE_TOGGLESWITCH, false},
                                           TouchStart{"ButtonBar", ListPanelItem::VALUETYPE_BUTTONBAR, false},
                                           TouchStart{"PaintedButton", ListPanelItem::VALUETYPE_BUTTON, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lighting and checking belong to radio bar rows. A text row must stay dark while held and
// unchecked after the release.
TEST_F(ListPanelItemTest, OtherRowsIgnorePresses) {
    auto row = list->addItem("Plain", "", ListPanelItem::VALUETYPE_TEXT);
    settle();
    stage.harness.touchBegin(0, 250, float(row->y() + 30));
    EXPECT_EQ(row->background()->alpha(), 0);
    stage.harness.touchEnd(0, 250, float(row->y() + 30));
    EXPECT_FALSE(row->checked());
}

TEST_F(ListPanelItemTest, DisposeFreesWhatTheRowPaintedAndTheCallersObjects) {
    auto row = list->addItem("Caption", "icon_red", ListPanelItem::VALUETYPE_BUTTON);
    row->setValueText("7");
    auto extra = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::fromBitmapData(rt::draw::BitmapData(4, 4)));
    row->addChild(extra);
    // An object named here is one the caller put on the row. Disposal takes it off the row and
    // empties the vector.
    row->objects.push_back(extra);
    settle();
    // These pointers are taken before the removal, while the row still has its images to ask.
    auto label = row->textImage()->texture();
    auto icon = row->iconImage()->texture();
    auto button = row->button();

    list->removeItem(row);
    // Only the test still holds the caption's texture. The icon's, by contrast, belongs to the
    // atlas and must still be found there.
    EXPECT_EQ(label.use_count(), 1);
    EXPECT_FALSE(extra->parent());
    EXPECT_TRUE(row->objects.empty());
    EXPECT_FALSE(button->parent());
    EXPECT_EQ(list->textureAtlas()->getTexture("icon_red"), icon);   // the atlas region stays whole for other rows
    EXPECT_FALSE(row->parent());
}

}

namespace {

struct KatakanaWrap {
    const char* caption;
    int width;            // the caption's room: the list's width less its padding
    const char* lines;    // as drawn, joined by "\n"
};

class ListPanelItemKatakanaTest : public ListPanelItemTest, public ::testing::WithParamInterface<KatakanaWrap> {};

// A wrap that would split a katakana word breaks before the word instead, when the caption keeps
// its number of lines that way; a word that needs another line, or fills a line by itself, stays
// split where the lines fall.
TEST_P(ListPanelItemKatakanaTest, AWrapKeepsAKatakanaWordWholeWhenTheRowAllowsIt) {
    const auto& c = GetParam();
    // Adds back the padding of 20 on each side, so the caption gets exactly the width of the case.
    // The row has no value that would take a share of it.
    list->setWidth(c.width + 40);
    auto row = list->addItem(c.caption, "", ListPanelItem::VALUETYPE_NONE);
    settle();
    EXPECT_EQ(row->captionLines(), c.lines);
}

// At 120 the toolbar caption falls into two lines of seven characters. Moving ツールバー down whole
// would leave ten for the second line and force a third, so the split stays. At 110 it needs three
// lines anyway, and the word moves at no cost. The card caption is a single word of twelve
// characters, too long for one line, and remains split six and six.
INSTANTIATE_TEST_SUITE_P(
    Captions, ListPanelItemKatakanaTest,
    ::testing::Values(KatakanaWrap{"効果音ボリューム", 100, "効果音\nボリューム"},
                      KatakanaWrap{"あいうえおカタカナ", 120, "あいうえお\nカタカナ"},
                      KatakanaWrap{"タッチでツールバーを開閉する", 110, "タッチで\nツールバーを\n開閉する"},
                      KatakanaWrap{"タッチでツールバーを開閉する", 120, "タッチでツール\nバーを開閉する"},
                      KatakanaWrap{"スマートカードレイアウト", 110, "スマートカー\nドレイアウト"},
                      KatakanaWrap{"効果音ボリューム", 200, "効果音ボリューム"}),
    [](const ::testing::TestParamInfo<KatakanaWrap>& info) {
        // Test names may hold only letters, digits and underscores, so the captions cannot be
        // used. The index keeps names apart where two cases share a width.
        return "case" + std::to_string(info.index) + "_width" + std::to_string(info.param.width);
    });

}  // namespace
