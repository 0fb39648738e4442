/*
 * Checks a QuorvaneSlider through both of its inputs, values written by code and touches by a
 * finger. The fixture puts one slider on a running scene, and each test changes it, then reads
 * back the thumb position, the fill quads and the logged events. On the 100 wide slider the
 * thumb's x is 2 + 88 × position, and the other expected numbers follow from that. Written values
 * are not clamped and send no event, while touches are clamped and do send one.
 */
#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <vector>

#include "game/QuorvaneEvent.h"
#include "game/QuorvaneSlider.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"
#include "support/Harness.h"

namespace {

// One coloured strip of the track, in the slider's own coordinates, so the slider's offset of 40
// does not show up in x.
struct Fill {
    double x, width;
    uint32_t color;
};

// Copies the numbers out of the quads, so a result still describes the moment it was taken after
// the slider has moved on. The order of fillQuads() is kept, because the tests compare by index.
std::vector<Fill> fills(const QuorvaneSlider& slider) {
    std::vector<Fill> out;
    for (const auto& q : slider.fillQuads()) out.push_back({q->x(), q->localWidth(), q->color()});
    return out;
}

// A 100 × 20 slider at (40, 100) on a running 360 × 640 scene, with its "slider" events logged.
class QuorvaneSliderTest : public ::testing::Test {
protected:
    QuorvaneSliderTest() : scene(harness.app()) {
        scene.start(root);
        slider->resize(100, 20);
        slider->setX(40);
        slider->setY(100);
        root->addChild(slider);
        slider->addEventListener(QuorvaneEvent::SLIDER, [this](rt::gpu::Event& e) {
            sent.push_back(static_cast<QuorvaneEvent&>(e).nValue);
        });
    }

    // Declared ahead of scene, which is built from harness.app() and therefore has to be
    // constructed after it and destroyed before it.
    testsupport::Harness harness;
    rt::gpu::Scene scene;
    std::shared_ptr<rt::gpu::Sprite> root = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<QuorvaneSlider> slider = std::make_shared<QuorvaneSlider>();
    std::vector<double> sent;
};

TEST_F(QuorvaneSliderTest, WrittenValuesPlaceTheThumbAndTheFillsOnTheTrack) {
    ASSERT_TRUE(slider->thumb() && slider->background());
    slider->setValue(0);
    EXPECT_EQ(slider->thumb()->x(), 2);
    EXPECT_EQ(slider->thumb()->y(), 2);
    auto f = fills(*slider);
    ASSERT_EQ(f.size(), 1u);
    // The grey fill starts one unit inside the thumb's right edge: thumb x 2, thumb width 8, less
    // 1 gives 9. It ends at 9 + 86 = 95.
    EXPECT_EQ(f[0].x, 9);
    EXPECT_EQ(f[0].width, 86);
    EXPECT_EQ(f[0].color, 0xC0C0C0u);

    slider->setValue(1);
    EXPECT_EQ(slider->thumb()->x(), 90);
    f = fills(*slider);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].x, 6);
    // The red fill runs from 6 up to the thumb's left edge, here 90 - 6 = 84. With the thumb at
    // this end no grey quad is left, so the list still holds one entry.
    EXPECT_EQ(f[0].width, 84);
    EXPECT_EQ(f[0].color, 0x7F0000u);
    EXPECT_EQ(slider->getChildIndex(slider->thumb()), slider->numChildren() - 1);

    // A value outside the range puts the thumb off the track, the red fill reaching it, and reads
    // back as written.
    slider->setValue(2);
    // 2 + 2 × 88 = 178, well past the slider's right edge at 100.
    EXPECT_EQ(slider->thumb()->x(), 178);
    EXPECT_EQ(slider->value(), 2);
    f = fills(*slider);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].x, 6);
    EXPECT_EQ(f[0].width, 178 - 6);
    slider->setValue(-3);
    EXPECT_EQ(slider->thumb()->x(), 2 - 3 * 88);
    EXPECT_EQ(slider->value(), -3);
    f = fills(*slider);
    ASSERT_EQ(f.size(), 1u) << "no red fill left of the track";
    EXPECT_EQ(f[0].x, 2 - 3 * 88 + 8 - 1);
    EXPECT_EQ(f[0].color, 0xC0C0C0u);
    EXPECT_TRUE(sent.empty()) << "writing sends nothing";
}

TEST_F(QuorvaneSliderTest, ValueAndIntValueFollowTheRange) {
    slider->min = 0;
    slider->max = 10;
    slider->setValue(2.5);
    EXPECT_DOUBLE_EQ(slider->position(), 0.25);
    EXPECT_DOUBLE_EQ(slider->value(), 2.5);
    // 2.5 comes back as 3, so a half is rounded up rather than cut off.
    EXPECT_EQ(slider->intValue(), 3);
    slider->min = slider->max = 4;   // no track: no division by zero, the thumb at the left end
    slider->setValue(9);
    EXPECT_EQ(slider->position(), 0);
    EXPECT_EQ(slider->value(), 4);
    // Reopens the range to 0..4, so the position of 0 below comes from the infinite value and not
    // from an empty range.
    slider->min = 0;
    slider->setValue(std::numeric_limits<double>::infinity());
    EXPECT_EQ(slider->position(), 0) << "an endless value leaves the thumb at the left end";
}

TEST_F(QuorvaneSliderTest, TouchesSetTheValueUnderTheFingerClampedToTheEnds) {
    // Local x is 50, and the thumb is centred under the finger: (50 - 6) / 88 = 0.5, which puts
    // the thumb at 2 + 44 = 46.
    harness.touchBegin(0, 40 + 50, 110);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_DOUBLE_EQ(sent[0], 0.5);
    EXPECT_TRUE(slider->pressed());
    EXPECT_EQ(slider->thumb()->x(), 46);
    auto f = fills(*slider);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].x, 6);
    EXPECT_EQ(f[0].width, 40);
    EXPECT_EQ(f[0].color, 0xFF0000u) << "bright red while pressed";

    // Dragging past either end, off the slider, pins the value to min or max.
    harness.touchMove(0, 300, 300);
    harness.touchMove(0, 0, 110);
    // Local x 6 is exactly the left end of the travel. The value was already 0, yet another event
    // is sent: each move reports, whether or not the value changed.
    harness.touchMove(0, 40 + 6, 110);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1], 1);
    EXPECT_EQ(sent[2], 0);
    EXPECT_EQ(sent[3], 0);

    harness.touchMove(0, 40 + 94, 110);
    harness.touchEnd(0, 40 + 94, 110);
    EXPECT_EQ(sent.size(), 5u) << "lifting the finger sends nothing";
    EXPECT_EQ(sent.back(), 1);
    EXPECT_FALSE(slider->pressed());
    f = fills(*slider);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].color, 0x7F0000u) << "dark red once released";
}

TEST_F(QuorvaneSliderTest, ASliderWithoutATrackTakesTheNearerEnd) {
    // A width of 10 is less than the 12 units the thumb and margins need, so there is no travel to
    // divide by. Local x 2 lies left of the middle at 5 and gives 0, while 8 lies right of it and
    // gives 1.
    slider->resize(10, 20);
    harness.touchBegin(0, 40 + 2, 110);
    harness.touchMove(0, 40 + 8, 110);
    harness.touchEnd(0, 40 + 8, 110);
    EXPECT_EQ(sent, (std::vector<double>{0, 1}));
}

TEST_F(QuorvaneSliderTest, TouchListenersGoToTheSliderAndDisposeDropsEverything) {
    int touches = 0;
    slider->addEventListener(rt::gpu::Event::TOUCH, [&](rt::gpu::Event&) { ++touches; });
    harness.tap(90, 110);
    // One tap reaches the listener twice but sets the value once, in line with lifting the finger
    // sending nothing.
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(sent.size(), 1u);

    // The fixture's shared pointer keeps the slider alive after it leaves the scene, so its
    // getters can still be asked once dispose() has run.
    slider->removeFromParent();
    slider->dispose();
    EXPECT_FALSE(slider->thumb());
    EXPECT_FALSE(slider->background());
    EXPECT_TRUE(slider->fillQuads().empty());
    EXPECT_EQ(slider->numChildren(), 0);
}

}
