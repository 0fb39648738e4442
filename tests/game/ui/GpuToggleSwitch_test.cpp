/*
 * Checks an on/off switch that shows a window onto a wider sliding part holding the knob and both
 * texts. At x = 0 that part shows ON, and shifted left by width - knob - 4 it shows OFF. The first
 * frame paints it, later changes of size, text or colour share one repaint, and flipping merely
 * moves the part. A touch flips the state when it begins, sends "select" and starts a slide on the
 * main Juggler, while the setter jumps without an event.
 */
#include <gtest/gtest.h>

#include "game/GameScreen.h"
#include "game/LookChecks.h"
#include "game/ui/GpuButtonTesting.h"
#include "game/ui/GpuToggleSwitch.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"
#include "rt/tween/Juggler.h"

namespace {

using widgettest::EventLog;
using widgettest::WidgetStage;

class GpuToggleSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage.root->addChild(list);
        list->addChild(toggle);
        toggle->setX(100);
        toggle->setY(100);
    }
    // Gives null when the child is not a text. With a knob the texts are children 1 and 2; without
    // one they move down to 0 and 1.
    std::shared_ptr<rt::gpu::TextField> textAt(int i) const {
        return std::dynamic_pointer_cast<rt::gpu::TextField>(toggle->base()->getChildAt(i));
    }

    WidgetStage stage;
    std::shared_ptr<rt::gpu::Sprite> list = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<GpuToggleSwitch> toggle = GpuToggleSwitch::create();
    EventLog resized{*toggle, "resize"};
    EventLog selected{*toggle, "select"};
    widgettest::TouchBegins listTouches{*list};
};

TEST_F(GpuToggleSwitchTest, UnsetItPaintsOnTheNextFrameAtTheDefaultSize) {
    EXPECT_FALSE(toggle->baseImage());
    stage.frame();
    EXPECT_EQ(resized.count(), 1);
    const auto& track = toggle->baseImage()->texture()->bitmapData();
    EXPECT_EQ(track.width(), 64);
    EXPECT_EQ(track.height(), 24);
    EXPECT_EQ(toggle->pointImage()->width(), 20);
    EXPECT_EQ(toggle->pointImage()->height(), 20);
    // The knob is 24 - 4 = 20 wide, so x = 64 - 20 - 2 = 42 leaves a margin of 2.
    EXPECT_EQ(toggle->pointImage()->x(), 42);   // at the sliding part's right end, b from it
    for (int i : {1, 2}) {
        // A text gets what the knob and both margins leave free: 64 - 20 - 4 = 40.
        EXPECT_EQ(textAt(i)->boxWidth(), 40);
        EXPECT_EQ(textAt(i)->boxHeight(), 24);
    }
    EXPECT_EQ(textAt(1)->text(), "OFF");
    EXPECT_EQ(textAt(1)->x(), 64);
    EXPECT_EQ(textAt(2)->text(), "ON");
    // Shifted by 40, the knob shows at 42 - 40 = 2, at the left end of the switch.
    EXPECT_EQ(toggle->base()->x(), -40);   // off: the knob at x = b in the switch
    EXPECT_NEAR(toggle->width(), 64, 0.5);   // the clip keeps the track's antialiased edge
    EXPECT_EQ(toggle->height(), 24);
    stage.frame();
    EXPECT_EQ(resized.count(), 1);
}

TEST_F(GpuToggleSwitchTest, InAListRowTheFontGivesTheHeight) {
    toggle->setFontSize(14);
    // The factor is cut off after its last digit, so the product falls just short of 24 and int()
    // makes it 23. The knob follows with 23 - 4 = 19.
    toggle->setHeight(int(14 * 1.714285714285714));
    stage.frame();
    EXPECT_EQ(toggle->baseImage()->height(), 23);
    EXPECT_EQ(toggle->pointImage()->width(), 19);
    EXPECT_EQ(toggle->pointImage()->height(), 19);
}

TEST_F(GpuToggleSwitchTest, SelectedBeforeThePaintShowsOnWithoutASlide) {
    toggle->setIsSelected(true);
    stage.frame();
    EXPECT_EQ(toggle->base()->x(), 0);
    // An empty Juggler proves that no slide was started, which the end position alone would not
    // show.
    EXPECT_TRUE(rt::tween::Juggler::main().empty());
    EXPECT_EQ(selected.count(), 0);
    toggle->setIsSelected(false);   // jumps back at once, no repaint
    EXPECT_EQ(toggle->base()->x(), -40);
    stage.frame();
    EXPECT_EQ(resized.count(), 1);
}

TEST_F(GpuToggleSwitchTest, EachTouchFlipsItAndSlidesFromWhereTheKnobIs) {
    stage.frame();
    stage.harness.touchBegin(0, 120, 110);
    // The state is already flipped at the start of the slide; a listener reads the new value while
    // the knob is still on its way.
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_EQ(selected.count(), 1);
    stage.harness.touchEnd(0, 120, 110);   // lifting does nothing
    const double midway = toggle->base()->x();
    EXPECT_GT(midway, -40);
    EXPECT_LT(midway, 0);

    stage.harness.touchBegin(0, 120, 110);   // during the slide: back again
    EXPECT_FALSE(toggle->isSelected());
    EXPECT_EQ(selected.count(), 2);
    // The way back starts at the current place. Starting from 0, the full ON position, would give
    // a value greater than midway. The small term allows for an equal value.
    EXPECT_LT(toggle->base()->x(), midway + 1e-9);
    EXPECT_GT(toggle->base()->x(), -40);
    stage.harness.touchEnd(0, 120, 110);
    stage.frame(8);   // 0.1 s
    EXPECT_DOUBLE_EQ(toggle->base()->x(), -40);
    EXPECT_EQ(listTouches.count(), 0);   // no touch reached the list
    EXPECT_EQ(resized.count(), 1);       // flipping moves the painted part, no repaint
}

TEST_F(GpuToggleSwitchTest, ChangesRepaintOnceAndEqualValuesNotAtAll) {
    stage.frame();
    toggle->setWidth(64);
    toggle->setOnText("ON");
    // These three equal the values already in place, so they must not mark the switch for
    // repainting.
    toggle->setFontSize(12);
    stage.frame();
    EXPECT_EQ(resized.count(), 1);

    auto oldTrack = toggle->baseImage()->texture();
    toggle->setWidth(90);
    toggle->setOnText("YES");
    toggle->setPointColor({0xFF0000});
    stage.frame();
    EXPECT_EQ(resized.count(), 2);
    // The new paint replaced the old track, and the test now holds the last reference to it.
    EXPECT_EQ(oldTrack.use_count(), 1);
    EXPECT_EQ(toggle->baseImage()->width(), 90);
    // The colour was given without alpha and is painted opaque; (10, 10) is the middle of the 20
    // px knob.
    EXPECT_EQ(toggle->pointImage()->texture()->bitmapData().getPixel32(10, 10), 0xFFFF0000u);
    // The switch is still off, and its shift follows the new width: 90 - 20 - 4 = 66.
    EXPECT_EQ(toggle->base()->x(), -(90 - 20 - 4));
}

TEST_F(GpuToggleSwitchTest, NoKnobColourLeavesTheKnobOut) {
    toggle->setPointColor({});
    stage.frame();
    EXPECT_FALSE(toggle->pointImage());
    // Without a knob the text takes its room as well, 64 - 4 = 60, and stands at child 0.
    EXPECT_EQ(textAt(0)->boxWidth(), 60);
}

TEST_F(GpuToggleSwitchTest, DisposeFreesWhatItPaintedAndDetaches) {
    stage.frame();
    auto track = toggle->baseImage()->texture(), knob = toggle->pointImage()->texture();
    // Starts a slide so that dispose() has to take a running tween off the Juggler too.
    stage.harness.touchBegin(0, 120, 110);
    toggle->dispose();
    EXPECT_EQ(track.use_count(), 1);
    EXPECT_EQ(knob.use_count(), 1);
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_TRUE(rt::tween::Juggler::main().empty());
    // Runs on past the time a slide takes, so that a tween or frame listener left behind would
    // still be called and show itself.
    stage.frame(10);
}

TEST(GpuToggleSwitchLooks, Screenshots) {
    for (auto [w, h] : {std::pair{320, 480}, std::pair{768, 1024}}) {
        for (std::string lang : {"en", "ja"}) {
            WidgetStage stage(w, h, lang);
            // The face is a static setting shared by the whole program, so it is set before the
            // switches are painted.
            GameScreen::fontFace = lang == "ja" ? "M+ 1p regular" : "_arial";
            const double font = std::min(w, h) * 0.05;
            std::vector<std::shared_ptr<GpuToggleSwitch>> toggles;
            for (int i = 0; i < 2; ++i) {
                auto toggle = GpuToggleSwitch::create();
                toggles.push_back(toggle);
                toggle->setFontSize(font);
                toggle->setHeight(int(font * 1.714285714285714));
                toggle->setWidth(font * 5);
                toggle->setIsSelected(i == 1);
                toggle->setX(font);
                toggle->setY(font + i * font * 3);
                stage.root->addChild(toggle);
            }
            const std::string name = std::to_string(w) + "x" + std::to_string(h) + "_" + lang;
            stage.shoot("GpuToggleSwitch", name);
            SCOPED_TRACE(name);
            const auto shot = stage.harness.screenshot();
            for (auto& toggle : toggles) looktest::expectOnScreenAndPainted(shot, *toggle, 0.6);
            // On and off read apart: the same box shows different pixels.
            const auto off = looktest::box(*toggles[0]), on = looktest::box(*toggles[1]);
            // Compares the first switch's box with the same area moved onto the second; more than
            // a fifth of the pixels must differ.
            EXPECT_GT(looktest::differingPixels(shot, off, int(on.x - off.x), int(on.y - off.y)), off.width * off.height * 0.2);
        }
    }
    // Without this, later tests in the same process would paint with the face of the last round.
    GameScreen::fontFace = "_ゴシック";
}

}
