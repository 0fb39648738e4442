/*
 * Checks a slider whose thumb travels along a bar that is as long as the width minus the height,
 * so half a thumb fits at either end. Setting a size marks the pictures for painting on the next
 * frame, which sends "resize"; setting the position moves the thumb and the fill's clip at once
 * and sends nothing. Dragging the thumb sends "change" with a position held within 0 to 1. Most
 * expected numbers come from a slider of 288 × 40, whose bar runs from 20 to 268.
 */
#include <gtest/gtest.h>

#include "game/LookChecks.h"
#include "game/ui/GpuButtonTesting.h"
#include "game/ui/GpuSlider.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"

namespace {

using widgettest::EventLog;
using widgettest::WidgetStage;

// Touches use stage coordinates, so tests add these offsets to a point inside the slider.
constexpr float X0 = 30, Y0 = 200;   // where the slider stands on the stage

class GpuSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage.root->addChild(list);
        list->addChild(slider);
        slider->setX(X0);
        slider->setY(Y0);
    }
    void paint(double w, double h, double position) {
        slider->setWidth(w);
        slider->setHeight(h);
        slider->setPosition(position);
        // The pictures are made on a frame and not in the setters, so without this the holders
        // would still show the previous state.
        stage.frame();
    }
    std::shared_ptr<rt::gpu::Image> bar(const std::shared_ptr<rt::gpu::Sprite>& holder) const {
        // An empty holder gives null, which tests use to see that no bar was painted.
        return holder->numChildren() ? std::dynamic_pointer_cast<rt::gpu::Image>(holder->getChildAt(0)) : nullptr;
    }
    std::vector<double> changes() const {
        std::vector<double> values;
        // The any_cast throws if an event carries another type than ChangeData, so a wrong payload
        // fails the test too.
        for (const auto& d : changed.data) values.push_back(std::any_cast<GpuSlider::ChangeData>(d).value);
        return values;
    }

    WidgetStage stage;
    std::shared_ptr<rt::gpu::Sprite> list = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<GpuSlider> slider = GpuSlider::create();
    EventLog resized{*slider, "resize"};
    EventLog changed{*slider, "change"};
    widgettest::TouchBegins listTouches{*list};
};

TEST_F(GpuSliderTest, TheBarRunsBetweenTheThumbsHalvesAndTheThumbFollowsThePosition) {
    paint(288, 40, 0.5);
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(slider->emptyBarBase()->x(), 20);
    EXPECT_EQ(slider->emptyBarBase()->y(), 10);
    // 288 - 40 = 248 long and half the height thick, which puts it at a quarter of the height, y =
    // 10.
    EXPECT_EQ(bar(slider->emptyBarBase())->width(), 248);
    EXPECT_EQ(bar(slider->emptyBarBase())->height(), 20);
    EXPECT_EQ(bar(slider->fullBarBase())->width(), 248);
    // The thumb's centre stands at 20 + 0.5 × 248 = 144. Its picture hangs 20 to the left of that
    // point, so thumbBase's x is the centre.
    EXPECT_EQ(slider->thumbBase()->x(), 144);
    EXPECT_NEAR(slider->thumb()->width(), 40, 1);   // with the hairline
    EXPECT_EQ(slider->thumb()->x(), -20);
    ASSERT_TRUE(slider->fullBarBase()->clipRect());
    // The fill keeps its full length and is cut by the clip: 0.5 × 248 = 124, plus 1.
    EXPECT_EQ(slider->fullBarBase()->clipRect()->width, 125);
    EXPECT_TRUE(slider->fullBarBase()->visible());
    EXPECT_EQ(slider->width(), 288);   // the nominal size, not the drawn bounds

    slider->setPosition(0);   // a 1 px clip hides the fill
    EXPECT_EQ(slider->thumbBase()->x(), 20);
    EXPECT_FALSE(slider->fullBarBase()->visible());
    // The setter does not limit the value: 20 + 1.5 × 248 = 392 lies beyond the slider. Limiting
    // is left to drags.
    slider->setPosition(1.5);   // drawn where the owner puts it
    EXPECT_EQ(slider->thumbBase()->x(), 20 + 248 * 1.5);
    EXPECT_TRUE(changes().empty());
    EXPECT_EQ(resized.count(), 1);
}

TEST_F(GpuSliderTest, DraggingTheThumbSendsEachNewPositionClampedToTheBar) {
    paint(288, 40, 0.5);
    stage.harness.touchBegin(0, X0 + 144, Y0 + 20);   // grabbed at its centre
    // A touch on the thumb is kept from the parent list, which could otherwise act on the drag as
    // well.
    EXPECT_EQ(listTouches.count(), 0);
    stage.harness.touchMove(0, X0 + 144 + 62, Y0 + 35);
    stage.harness.touchMove(0, X0 + 300, Y0 + 90);   // wherever the finger goes
    stage.harness.touchMove(0, X0 + 320, Y0 + 20);
    stage.harness.touchEnd(0, X0 + 320, Y0 + 20);
    // Moving 62 of 248 adds 0.25 to 0.5. At 300 the finger is past the bar's end at 268, giving 1;
    // at 320 the position is still 1, so no third event is sent. The finger's y has no effect.
    EXPECT_EQ(changes(), (std::vector<double>{0.75, 1}));
    EXPECT_EQ(slider->position(), 1);
    EXPECT_EQ(slider->thumbBase()->x(), 268);

    stage.harness.touchMove(0, X0 + 20, Y0 + 20);   // the grab has ended
    EXPECT_EQ(changes().size(), 2u);
}

TEST_F(GpuSliderTest, AGrabOffCentreKeepsItsOffset) {
    paint(288, 40, 0);
    stage.harness.touchBegin(0, X0 + 30, Y0 + 20);   // 10 right of the centre at 20
    stage.harness.touchMove(0, X0 + 30 + 124, Y0 + 20);
    // The finger moves from 30 to 154 and the centre from 20 to 144, which is 124 / 248 = 0.5. If
    // the thumb jumped to the finger it would give 134 / 248, about 0.54.
    EXPECT_EQ(changes(), (std::vector<double>{0.5}));
}

TEST_F(GpuSliderTest, ATouchOnTheBarAloneDoesNothingAndReachesTheList) {
    paint(288, 40, 0);
    // At position 0 the thumb covers 0 to 40, so 200 hits nothing but the bar. The slider does not
    // jump there, and the touch goes on to the list.
    stage.harness.touchBegin(0, X0 + 200, Y0 + 20);
    stage.harness.touchMove(0, X0 + 250, Y0 + 20);
    stage.harness.touchEnd(0, X0 + 250, Y0 + 20);
    EXPECT_EQ(slider->position(), 0);
    EXPECT_TRUE(changes().empty());
    EXPECT_EQ(listTouches.count(), 1);
}

TEST_F(GpuSliderTest, ASliderLeftAtItsDefaultSizeStillPaints) {
    slider->setWidth(160);
    slider->setHeight(24);
    slider->setPosition(0.25);
    stage.frame();
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(bar(slider->emptyBarBase())->width(), 136);
    // 160 - 24 = 136 of bar starting at 12 gives 12 + 34 = 46. The first frame paints once, and
    // the second finds nothing to do.
    EXPECT_EQ(slider->thumbBase()->x(), 12 + 136 * 0.25);
    stage.frame();
    EXPECT_EQ(resized.count(), 1);
}

TEST_F(GpuSliderTest, SizeChangesRepaintOnceOnTheNextFrame) {
    paint(288, 40, 0.5);
    // These copies become the last owners once the slider repaints, which the use counts of 1
    // below confirm.
    auto oldThumb = slider->thumb()->texture(), oldBar = bar(slider->fullBarBase())->texture();
    slider->setWidth(200);
    slider->setHeight(30);
    slider->setWidth(200);
    stage.frame();
    // One paint came from the first setup and one from the three setter calls together.
    EXPECT_EQ(resized.count(), 2);
    EXPECT_EQ(oldThumb.use_count(), 1);
    EXPECT_EQ(oldBar.use_count(), 1);
    EXPECT_EQ(slider->fullBarBase()->numChildren(), 1);
    EXPECT_EQ(slider->emptyBarBase()->y(), 7.5);
    // The position survives the new size: the bar is now 200 - 30 = 170 long and starts at 15, so
    // the centre is at 100.
    EXPECT_EQ(slider->thumbBase()->x(), 15 + 170 * 0.5);
}

TEST_F(GpuSliderTest, ASliderWithoutRoomForABarShowsTheThumbAndIgnoresDrags) {
    // Width minus height gives 1, 0 and -20, all too short for a bar. The same slider is reused,
    // so a bar left over from an earlier paint would show up here.
    for (double w : {41.0, 40.0, 20.0}) {
        paint(w, 40, 0.5);
        EXPECT_FALSE(bar(slider->emptyBarBase())) << w;
        EXPECT_FALSE(slider->fullBarBase()->visible()) << w;
        ASSERT_TRUE(slider->thumb()) << w;
        // Touches the centre of the thumb, so a drag is ignored for lack of travel and not because
        // the touch missed.
        stage.harness.touchBegin(0, float(X0 + slider->thumbBase()->x()), Y0 + 20);
        stage.harness.touchMove(0, X0 + 200, Y0 + 20);
        stage.harness.touchEnd(0, X0 + 200, Y0 + 20);
        EXPECT_TRUE(changes().empty()) << w;
    }
    paint(42, 40, 0.5);   // 2 px of bar is enough
    EXPECT_TRUE(bar(slider->emptyBarBase()));
}

TEST_F(GpuSliderTest, DisposeFreesThePicturesAndDetaches) {
    paint(288, 40, 0.5);
    // Holding the textures past dispose() lets the counts show that the slider has given up its
    // own references.
    auto thumb = slider->thumb()->texture(), empty = bar(slider->emptyBarBase())->texture();
    slider->dispose();
    EXPECT_EQ(thumb.use_count(), 1);
    EXPECT_EQ(empty.use_count(), 1);
    EXPECT_EQ(list->numChildren(), 0);
}

TEST(GpuSliderLooks, Screenshots) {
    for (auto [w, h] : {std::pair{320, 480}, std::pair{768, 1024}}) {
        WidgetStage stage(w, h);
        const double m = std::min(w, h);
        const double positions[] = {0, 0.3, 1};
        std::vector<std::shared_ptr<GpuSlider>> sliders;
        for (int i = 0; i < 3; ++i) {
            auto slider = GpuSlider::create();
            sliders.push_back(slider);
            slider->setWidth(m * 0.8);
            // Truncated to whole pixels: 24 on the small stage and 59 on the large one.
            slider->setHeight(int(m * 0.045 * 1.714285714285714));
            slider->setPosition(positions[i]);
            slider->setX(m * 0.1);
            slider->setY(m * 0.05 + i * m * 0.15);
            stage.root->addChild(slider);
        }
        stage.shoot("GpuSlider", std::to_string(w) + "x" + std::to_string(h));
        const auto shot = stage.harness.screenshot();
        // Each thumb shows whole on its bar, further right the higher the position.
        double lastX = -1;
        for (auto& slider : sliders) {
            looktest::expectOnScreenAndPainted(shot, *slider, 0.5);
            const auto bar = looktest::box(*slider), thumb = looktest::box(*slider->thumb());
            looktest::expectOnScreenAndPainted(shot, *slider->thumb(), 0.6);
            EXPECT_GE(thumb.x, bar.x - 1);
            EXPECT_LE(thumb.x + thumb.width, bar.x + bar.width + 1);
            EXPECT_GT(thumb.x, lastX);
            lastX = thumb.x;
        }
    }
}

}
