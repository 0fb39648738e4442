/*
 * Checks how the number display turns a value into text and where it places itself around its
 * anchor. A new value goes through the format, then the digit limit, and the resulting text
 * decides the width used for alignment. Rendering is skipped while the shown text cannot have
 * changed, so several tests aim at the first value and at the borders between seconds.
 */
#include "game/GpuStatusUI.h"

#include <gtest/gtest.h>

#include "MapCharSpriteTesting.h"
#include "rt/gpu/Sprite.h"

namespace {

// The fractional character size is deliberate: widths count 10 pixels a character, and the
// positions expected below are built on that.
std::shared_ptr<GpuStatusUI> counter(int format, int align = GpuStatusUI::ALIGN_LEFT, rt::gpu::Point at = {}) {
    return std::make_shared<GpuStatusUI>(format, at, align, glyphs::atlas(), "numchar", glyphs::MAP,
                                         rt::gpu::Point{10.7, 12.2});
}

}

TEST(GpuStatusUI, FormatsItsValue) {
    using UI = GpuStatusUI;
    struct Case { int format; int digit; int denominator; int value; const char* text; };
    // With a digit limit the text has exactly that many places, keeping the last ones, and a minus
    // sign takes one of them: -12345 in 4 places is "-345", and -5 in 1 place leaves only the
    // sign. Times are in milliseconds, cut to whole seconds, and wrap when the leading field is
    // full: 10 hours show as "0:00:00", 100 minutes as "00:00". In a fraction the limit applies to
    // both sides.
    const Case cases[] = {
        {UI::FORMAT_INT, 0, 0, 0, "0"},
        {UI::FORMAT_INT, 0, 0, -42, "-42"},
        {UI::FORMAT_INT, 0, 0, 2147483647, "2147483647"},
        {UI::FORMAT_INT, 4, 0, 12345, "2345"},
        {UI::FORMAT_INT, 4, 0, 0, "0000"},
        {UI::FORMAT_INT, 4, 0, -5, "-005"},
        {UI::FORMAT_INT, 4, 0, -12345, "-345"},
        {UI::FORMAT_INT, 1, 0, -5, "-"},
        {UI::FORMAT_INT, 8, 0, -2147483647 - 1, "-7483648"},   // |INT_MIN| taken without overflow
        {UI::FORMAT_TIME_HMMSS, 0, 0, 3723000, "1:02:03"},
        {UI::FORMAT_TIME_HMMSS, 0, 0, 3723999, "1:02:03"},
        {UI::FORMAT_TIME_HMMSS, 0, 0, 36000000, "0:00:00"},
        {UI::FORMAT_TIME_HMMSS, 0, 0, -5000, "0:00:-5"},
        {UI::FORMAT_TIME_MMSS, 0, 0, 3723000, "62:03"},
        {UI::FORMAT_TIME_MMSS, 0, 0, 6000000, "00:00"},
        {UI::FORMAT_TIME_MMSS, 0, 0, 59999, "00:59"},
        {UI::FORMAT_FRACTION, 0, 3, 1, "1/3"},
        {UI::FORMAT_FRACTION, 2, 5, 123, "23/05"},
        {UI::FORMAT_FRACTION, 0, 0, 0, "0/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " digit " << c.digit << " value " << c.value);
        auto ui = counter(c.format);
        // Denominator and digit come first so that the single setValue renders with both in place.
        ui->setDenominator(c.denominator);
        ui->setDigit(c.digit);
        ui->setValue(c.value);
        EXPECT_EQ(ui->text(), c.text);
    }
}

TEST(GpuStatusUI, ShowsNothingUntilItsFirstRenderAndDigitRendersAtOnce) {
    auto ui = counter(GpuStatusUI::FORMAT_INT);
    EXPECT_EQ(ui->value(), -1);
    EXPECT_EQ(ui->charSize().x, 10);   // cut to whole pixels
    // Equal to the starting value, so nothing changes and nothing is drawn.
    ui->setValue(-1);
    EXPECT_EQ(ui->text(), "");
    EXPECT_EQ(ui->numChildren(), 0);
    // Renders the untouched -1 in four places, with one child for each character.
    ui->setDigit(4);
    EXPECT_EQ(ui->text(), "-001");
    EXPECT_EQ(ui->numChildren(), 4);

    auto odd = counter(7);   // an unknown format keeps the text as it was
    odd->setValue(12);
    EXPECT_EQ(odd->text(), "");
}

TEST(GpuStatusUI, ModularIsTenToTheDigitAndDigitStopsAtNine) {
    auto ui = counter(GpuStatusUI::FORMAT_INT);
    struct Case { int digit; int modular; };
    // A modular of 0 means no limit. Nine is the highest digit because 10^9 still fits an int and
    // 10^10 does not.
    for (auto c : {Case{-2, 0}, Case{0, 0}, Case{1, 10}, Case{3, 1000}, Case{9, 1000000000}, Case{40, 1000000000}}) {
        ui->setDigit(c.digit);
        EXPECT_EQ(ui->modular(), c.modular) << c.digit;
    }
    // The limit asked for as 40 is still in force as 9, so the leading 1 is dropped.
    ui->setValue(1234567890);
    EXPECT_EQ(ui->text(), "234567890");
}

TEST(GpuStatusUI, AlignsAtItsAnchorByTheDisplayedWidth) {
    struct Case { int align; double scale; int value; double x; };
    using UI = GpuStatusUI;
    // The width counts after scaling: "12" at scale 2 is 40 wide and, right-aligned at 100, starts
    // at 60; "1234" at 0.5 is 20 wide and, centered, starts at 90. The unknown alignment 5 leaves
    // x at 0 but still takes y from the anchor.
    for (auto c : {Case{UI::ALIGN_LEFT, 1, 12, 100}, Case{UI::ALIGN_CENTER, 1, 12, 90}, Case{UI::ALIGN_RIGHT, 1, 12, 80},
                   Case{UI::ALIGN_RIGHT, 2, 12, 60}, Case{UI::ALIGN_CENTER, 0.5, 1234, 90}, Case{5, 1, 12, 0}}) {
        SCOPED_TRACE(testing::Message() << "align " << c.align << " scale " << c.scale);
        auto parent = std::make_shared<rt::gpu::Sprite>();
        auto ui = counter(UI::FORMAT_INT, c.align, {100, 30});
        parent->addChild(ui);
        ui->setScaleX(c.scale);
        ui->setScaleY(c.scale);
        EXPECT_EQ(ui->x(), 0);   // still at the origin before the first value
        ui->setValue(c.value);
        EXPECT_DOUBLE_EQ(ui->x(), c.x);
        EXPECT_DOUBLE_EQ(ui->y(), 30);
    }
}

TEST(GpuStatusUI, RightAlignmentFollowsValuesButNotDigitAlone) {
    auto ui = counter(GpuStatusUI::FORMAT_INT, GpuStatusUI::ALIGN_RIGHT, {100, 0});
    ui->setValue(5);
    EXPECT_EQ(ui->x(), 90);
    ui->setValue(12);
    EXPECT_EQ(ui->x(), 80);
    ui->setDigit(3);   // "012" is wider, but only a value or position re-aligns
    EXPECT_EQ(ui->text(), "012");
    EXPECT_EQ(ui->x(), 80);
    ui->setPosition({200, 5});
    // Three characters are 30 wide, so 200 - 30 = 170; the digit change made earlier is now taken
    // into account.
    EXPECT_EQ(ui->x(), 170);
    EXPECT_EQ(ui->y(), 5);
}

// A time display is set every frame; its text must still follow each second, from the first value on.
TEST(GpuStatusUI, TimeTextFollowsTheSecondsOfValuesSetEveryFrame) {
    struct Step { int value; const char* text; };
    // 2001 followed by 1999 steps back across a second, and the closing -1 must replace "01:00"
    // although it is also the value a new display starts with. Division cuts toward zero, so -1 ms
    // counts as second 0.
    const Step steps[] = {{0, "00:00"}, {16, "00:00"}, {999, "00:00"}, {1000, "00:01"}, {1983, "00:01"},
                          {2001, "00:02"}, {1999, "00:01"}, {60000, "01:00"}, {-1, "00:00"}};
    auto ui = counter(GpuStatusUI::FORMAT_TIME_MMSS);
    for (const auto& s : steps) {
        ui->setValue(s.value);
        EXPECT_EQ(ui->value(), s.value);
        EXPECT_EQ(ui->text(), s.text) << "after " << s.value;
    }
    auto late = counter(GpuStatusUI::FORMAT_TIME_HMMSS);
    // The starting -1 also falls in second 0, so comparing seconds alone would leave the text
    // empty.
    late->setValue(500);   // the first value shows even within the unit the display starts in
    EXPECT_EQ(late->text(), "0:00:00");
}
