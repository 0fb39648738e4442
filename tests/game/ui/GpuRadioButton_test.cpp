/*
 * Checks radio buttons that unselect one another when their groupId matches, even when different
 * parents hold them. The fixture puts two buttons of one group into separate lists and a third
 * into group 1, so the tests see the change cross parents but not groups. Touches arrive through
 * the stage harness and send "select", while the setter changes the state silently, which the
 * event logs tell apart. The last test compares pixels of screenshots at two stage sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/LookChecks.h"
#include "game/ui/GpuButtonTesting.h"
#include "game/ui/GpuRadioButton.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"

namespace {

using widgettest::EventLog;
using widgettest::WidgetStage;

// Compares addresses and does not follow the pointer, so a test can ask about a button that has
// already been destroyed.
bool registered(const GpuRadioButton* button) {
    const auto& all = GpuRadioButton::buttons();
    return std::find(all.begin(), all.end(), button) != all.end();
}

class GpuRadioButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage.root->addChild(firstList);
        stage.root->addChild(secondList);
        firstList->addChild(a);
        secondList->addChild(b);
        secondList->addChild(other);
        a->setX(20);
        a->setY(20);
        b->setX(20);
        b->setY(100);
        other->setX(100);
        other->setY(100);
        // The first two buttons keep the default groupId and so share a group although their
        // parents differ.
        other->groupId = 1;
    }

    // Members are destroyed in reverse order: the logs, which were given references to the buttons
    // and the list, go first and the stage goes last.
    WidgetStage stage;
    std::shared_ptr<rt::gpu::Sprite> firstList = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<rt::gpu::Sprite> secondList = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<GpuRadioButton> a = GpuRadioButton::create();
    std::shared_ptr<GpuRadioButton> b = GpuRadioButton::create();
    std::shared_ptr<GpuRadioButton> other = GpuRadioButton::create();
    EventLog selectedA{*a, "select"};
    EventLog selectedB{*b, "select"};
    EventLog selectedOther{*other, "select"};
    widgettest::TouchBegins firstListTouches{*firstList};
};

TEST_F(GpuRadioButtonTest, SelectingOneByTouchUnselectsTheRestOfItsGroupAnywhere) {
    // The button stands at 20 and is about 28 wide, so 34 = 20 + 14 hits its middle.
    stage.harness.touchBegin(0, 34, 34);
    EXPECT_TRUE(a->selected());
    EXPECT_EQ(selectedA.count(), 1);
    EXPECT_EQ(firstListTouches.count(), 1);   // the touch goes on to the list
    stage.harness.touchEnd(0, 34, 34);

    other->setSelected(true);   // another group stays apart
    stage.harness.tap(34, 114);
    EXPECT_TRUE(b->selected());
    EXPECT_FALSE(a->selected());
    EXPECT_TRUE(other->selected());
    EXPECT_EQ(selectedA.count(), 1);
    EXPECT_EQ(selectedB.count(), 1);
    EXPECT_EQ(selectedOther.count(), 0);

    stage.harness.tap(34, 114);   // already selected: nothing
    EXPECT_EQ(selectedB.count(), 1);
}

TEST_F(GpuRadioButtonTest, TheSetterSwapsThePictureAndSendsNothing) {
    auto off = a->image()->texture();
    a->setSelected(true);
    b->setSelected(true);
    EXPECT_FALSE(a->selected());
    // Selecting the second button unselected the first, which must show its earlier off texture
    // again.
    EXPECT_EQ(a->image()->texture(), off);
    EXPECT_NE(b->image()->texture(), off);
    EXPECT_EQ(selectedA.count() + selectedB.count(), 0);
}

TEST_F(GpuRadioButtonTest, ThePicturesAreTheDiscsOfTheDiameter) {
    const auto& offPixels = a->image()->texture()->bitmapData();
    EXPECT_NEAR(offPixels.width(), 28, 1);
    a->setSelected(true);
    const auto& onPixels = a->image()->texture()->bitmapData();
    const uint32_t offCentre = offPixels.getPixel32(14, 16), onCentre = onPixels.getPixel32(14, 16);
    EXPECT_EQ(offCentre >> 24, 0xFFu);
    EXPECT_GT(onCentre & 0xFF, (onCentre >> 16 & 0xFF) + 0x60);   // the on disc is blue
    // The subtraction is unsigned: a blue value below the red one would wrap to a huge number and
    // fail, so this also demands blue ≥ red.
    EXPECT_LT((offCentre & 0xFF) - (offCentre >> 16 & 0xFF), 0x20u);   // the off disc grey
    EXPECT_EQ(offPixels.getPixel32(1, 1) >> 24, 0u);   // outside the circle

    auto oldOn = a->image()->texture();
    a->setSize(40);
    EXPECT_EQ(a->image()->texture(), oldOn);   // repainted on the next frame
    stage.frame();
    // A count of 1 means the local pointer is the last owner, so the button has let go of its old
    // picture.
    EXPECT_EQ(oldOn.use_count(), 1);
    EXPECT_NEAR(a->image()->width(), 40, 1);
    EXPECT_NE(a->image()->texture()->bitmapData().getPixel32(20, 22) & 0xFF, 0u);
    EXPECT_TRUE(a->selected());
}

TEST_F(GpuRadioButtonTest, DisposedOrReleasedButtonsLeaveTheirGroup) {
    auto texture = b->image()->texture();
    b->dispose();
    EXPECT_FALSE(registered(b.get()));
    EXPECT_EQ(texture.use_count(), 1);
    EXPECT_EQ(secondList->numChildren(), 1);

    auto forgotten = GpuRadioButton::create();
    forgotten->setSelected(true);
    // Kept for its address alone, since the object is gone after reset().
    const GpuRadioButton* gone = forgotten.get();
    forgotten.reset();   // released without dispose
    EXPECT_FALSE(registered(gone));
    a->setSelected(true);   // the group walk no longer meets it
    EXPECT_TRUE(a->selected());
}

TEST(GpuRadioButtonLooks, Screenshots) {
    for (auto [w, h] : {std::pair{320, 480}, std::pair{768, 1024}}) {
        WidgetStage stage(w, h);
        const double m = std::min(w, h);
        std::vector<std::shared_ptr<GpuRadioButton>> buttons;
        for (int i = 0; i < 3; ++i) {
            auto button = GpuRadioButton::create(i == 2 ? m * 0.15 : GpuRadioButton::DEFAULT_SIZE * m / 320);
            buttons.push_back(button);
            button->setX(m * 0.05 + i * m * 0.2);
            button->setY(m * 0.05);
            // Separate groups let the second and third button be selected together; in one group
            // the third would unselect the second.
            button->groupId = i;
            button->setSelected(i != 0);
            stage.root->addChild(button);
        }
        stage.shoot("GpuRadioButton", std::to_string(w) + "x" + std::to_string(h));
        const auto shot = stage.harness.screenshot();
        // Round buttons fill a good part of their box; a selected one shows its mark in the middle.
        auto centre = [&](GpuRadioButton& b) {
            const auto r = looktest::box(b);
            return shot.getPixel32(int(r.x + r.width / 2), int(r.y + r.height / 2));
        };
        for (auto& b : buttons) looktest::expectOnScreenAndPainted(shot, *b, 0.5);
        EXPECT_FALSE(looktest::near(centre(*buttons[0]), centre(*buttons[1]))) << w;
        // Both are selected but differ in size (at 320 the third is 48 wide), so the mark's colour
        // must not depend on the diameter.
        EXPECT_TRUE(looktest::near(centre(*buttons[1]), centre(*buttons[2]))) << w;
    }
}

}
