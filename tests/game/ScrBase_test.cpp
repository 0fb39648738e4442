/*
 * Checks how the overlay layer stacks, replaces and removes its parts, from the black fade and the
 * spotlight to the pause overlay, and how a pause acts on tweens and the Back key. The first tests
 * use a bare layer that is on no scene and look at its children directly. The others get a running
 * scene from ScrBaseSceneFixture and send touches and Back through the harness. Child order links
 * the two groups: the fade has to stay below the controls listed in stayTopControls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameScreen.h"
#include "game/QuorvaneEvent.h"
#include "game/ScrBase.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TouchEvent.h"
#include "rt/tween/Juggler.h"
#include "ScrBaseTesting.h"
#include "support/Harness.h"

namespace {

using rt::gpu::Quad;

// Gives null when the layer has no fade, so a test has to assert the result before using it.
std::shared_ptr<Quad> blackQuad(const ScrBase& layer) {
    return layer.sprite ? std::dynamic_pointer_cast<Quad>(layer.sprite->getChildAt(0)) : nullptr;
}

TEST(ScrBaseTest, BlackLevelIsClampedAndAnUnchangedValueDoesNotRedraw) {
    struct Case {
        double set;
        double stored;
    };
    for (const Case& c : {Case{1.5, 1}, Case{-0.2, 0}, Case{0.4, 0.4}}) {
        auto layer = std::make_shared<ScrBase>();
        layer->setBlackLevel(c.set);
        EXPECT_EQ(layer->blackLevel(), c.stored) << c.set;
    }
    auto layer = std::make_shared<ScrBase>();
    layer->setBlackLevel(0.5);
    // The odd alpha is a probe: it survives only if the second call with 0.5 leaves the fade
    // untouched.
    layer->sprite->setAlpha(0.2);
    layer->setBlackLevel(0.5);
    EXPECT_DOUBLE_EQ(layer->sprite->alpha(), 0.2);
}

TEST(ScrBaseTest, BlackQuadHasAFloorBeforeTheFirstResizeAndThenTheLayerSize) {
    auto layer = std::make_shared<ScrBase>();
    // No size is known yet, so the quad gets 4 × 4 and takes the real size at the resize. The
    // single child afterwards shows that no second fade was left behind.
    layer->setBlackLevel(1);
    ASSERT_TRUE(blackQuad(*layer));
    EXPECT_EQ(blackQuad(*layer)->localWidth(), 4);
    EXPECT_EQ(blackQuad(*layer)->localHeight(), 4);
    EXPECT_FALSE(layer->sprite->touchable());

    layer->resize(480, 800);
    ASSERT_TRUE(blackQuad(*layer));
    EXPECT_EQ(blackQuad(*layer)->localWidth(), 480);
    EXPECT_EQ(blackQuad(*layer)->localHeight(), 800);
    EXPECT_EQ(layer->numChildren(), 1);

    // Level 0 drops the sprite altogether instead of keeping a transparent one.
    layer->setBlackLevel(0);
    EXPECT_FALSE(layer->sprite);
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST(ScrBaseTest, ResizeAtLevelZeroMakesNoFade) {
    auto layer = std::make_shared<ScrBase>();
    layer->resize(320, 480);
    EXPECT_FALSE(layer->sprite);
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST(ScrBaseTest, FadeStaysBelowTheLowestStayTopControl) {
    auto layer = std::make_shared<ScrBase>();
    layer->resize(320, 480);
    auto control = std::make_shared<Quad>(10, 10);
    layer->addChild(control);
    layer->setBlackLevel(1);
    EXPECT_EQ(layer->getChildIndex(layer->sprite), 1);   // no control registered: on top

    // Registering a control moves an existing fade from 1 to 0, below it. getTopChildIndex then
    // gives the lowest place of a registered control, here 1.
    layer->addStayTopControl(control);
    EXPECT_EQ(layer->getChildIndex(layer->sprite), 0);
    EXPECT_EQ(layer->getTopChildIndex(), 1);

    layer->setChildIndex(layer->sprite, 1);   // registering again re-layers nothing
    layer->addStayTopControl(control);
    EXPECT_EQ(layer->getChildIndex(layer->sprite), 1);
    EXPECT_EQ(layer->stayTopControls.size(), 1u);

    // A fade made anew goes below the control; a dialog added plainly lies on top of both.
    layer->setBlackLevel(0);
    layer->setBlackLevel(0.7);
    EXPECT_EQ(layer->getChildIndex(layer->sprite), 0);
    auto dialog = std::make_shared<Quad>(10, 10);
    layer->addChild(dialog);
    EXPECT_EQ(layer->getChildIndex(dialog), 2);

    // A registered control that left the layer makes the top index -1, and nothing re-layers.
    layer->removeChild(control);
    EXPECT_EQ(layer->getTopChildIndex(), -1);
    layer->deleteStayTopControl(control);
    EXPECT_TRUE(layer->stayTopControls.empty());
    EXPECT_EQ(layer->getTopChildIndex(), -1);
}

TEST(ScrBaseTest, BackgroundColourGoesOnTopThenTheFadeAboveIt) {
    auto layer = std::make_shared<ScrBase>();
    layer->resize(320, 480);
    layer->setBlackLevel(1);
    layer->setBgColor(0x336699);
    ASSERT_TRUE(layer->bgColorShape);
    EXPECT_EQ(layer->bgColorShape->color(), 0x336699u);
    EXPECT_EQ(layer->bgColorShape->localWidth(), 320);
    EXPECT_EQ(layer->getChildIndex(layer->bgColorShape), 0);
    EXPECT_EQ(layer->getChildIndex(layer->sprite), 1);

    // Holding the old quad in first makes the comparison sound, because a new quad can't get the
    // address of one that is still alive. Two children afterwards mean that the old quad has left
    // the layer.
    const auto first = layer->bgColorShape;
    layer->setBgColor(0x336699);   // the same colour makes the quad anew
    EXPECT_NE(layer->bgColorShape, first);
    EXPECT_EQ(layer->numChildren(), 2);
    layer->resize(200, 100);
    EXPECT_EQ(layer->bgColorShape->localHeight(), 100);
    layer->setBgColor(-1);
    EXPECT_FALSE(layer->bgColorShape);
    EXPECT_EQ(layer->numChildren(), 1);
}

TEST(ScrBaseTest, SystemInfoKeepsOneFieldAndEmptyRemovesIt) {
    auto layer = std::make_shared<ScrBase>();
    // The second text replaces the first in the same place. The field is a stay-top control, so
    // removing it has to clear its entry in that list too, or getTopChildIndex would look for a
    // control that has left the layer.
    layer->setSystemInfo("one");
    layer->setSystemInfo("two");
    EXPECT_EQ(layer->systemInfo(), "two");
    EXPECT_EQ(layer->numChildren(), 1);
    EXPECT_EQ(layer->stayTopControls.size(), 1u);
    layer->setSystemInfo("");
    EXPECT_EQ(layer->systemInfo(), "");
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_TRUE(layer->stayTopControls.empty());
    EXPECT_EQ(layer->systemBarHeight(), 0);
}

// The layer on a running scene graph, for the pointer, touches, keys and the pause.
class ScrBaseSceneTest : public ScrBaseSceneFixture {
protected:
    // Gathers the children of each sprite on the layer except the fade, which gives the bands as
    // long as no other sprite is there. With all four present the order is top, bottom, left,
    // right.
    std::vector<std::shared_ptr<Quad>> bands() const {
        std::vector<std::shared_ptr<Quad>> found;
        for (const auto& child : layer->children())
            if (auto frame = std::dynamic_pointer_cast<rt::gpu::Sprite>(child); frame && frame != layer->sprite)
                for (const auto& band : frame->children()) found.push_back(std::dynamic_pointer_cast<Quad>(band));
        return found;
    }
    std::shared_ptr<rt::gpu::Image> light() const {
        for (const auto& child : layer->children())
            if (auto image = std::dynamic_pointer_cast<rt::gpu::Image>(child)) return image;
        return nullptr;
    }

};

TEST_F(ScrBaseSceneTest, SpotlightFollowsThePointerWithBandsAroundIt) {
    layer->setLightSize(100);
    layer->setBlackLevel(0.5);
    // The 100 px light is centred on the pointer, so its corner is at 150 − 50 = 100 and 200 − 50
    // = 150. The bands cover the rest: 150 px above, from 250 down, 100 px to the left and from
    // 200 on.
    harness.touchBegin(0, 150, 200);
    auto image = light();
    ASSERT_TRUE(image);
    EXPECT_FALSE(layer->sprite);
    EXPECT_EQ(image->x(), 100);
    EXPECT_EQ(image->y(), 150);
    EXPECT_EQ(image->width(), 100);
    EXPECT_DOUBLE_EQ(image->alpha(), 0.5);
    // Transparent in the middle, opaque black in the corners.
    const auto& pixels = image->texture()->bitmapData();
    EXPECT_LT(pixels.getPixel32(50, 50) >> 24, 0x10u);
    EXPECT_EQ(pixels.getPixel32(0, 0), 0xFF000000u);
    auto around = bands();
    ASSERT_EQ(around.size(), 4u);
    EXPECT_EQ(around[0]->localHeight(), 150);   // top
    EXPECT_EQ(around[1]->y(), 250);             // bottom
    EXPECT_EQ(around[2]->localWidth(), 100);    // left
    EXPECT_EQ(around[3]->x(), 200);             // right

    // The light's corner is now at 10 − 50 = −40 on both axes, so nothing is left to cover above
    // it or to its left.
    harness.touchMove(0, 10, 10);   // near the corner the top and left bands fall away
    EXPECT_EQ(light()->x(), -40);
    EXPECT_EQ(bands().size(), 2u);
}

TEST_F(ScrBaseSceneTest, SpotlightTooSmallShowsThePlainFadeButStillFollowsUntilLevelZero) {
    // A 3 px light is too small to draw, so the level shows as the ordinary fade until a usable
    // size is set and the pointer moves.
    layer->setLightSize(3);
    layer->setBlackLevel(0.5);
    ASSERT_TRUE(layer->sprite);
    EXPECT_FALSE(light());
    layer->setLightSize(100);
    harness.touchMove(0, 100, 100);
    ASSERT_TRUE(light());
    EXPECT_EQ(light()->x(), 50);

    layer->setBlackLevel(0);
    EXPECT_FALSE(light());
    EXPECT_EQ(layer->numChildren(), 0);
    harness.touchMove(0, 200, 200);   // no longer followed: nothing comes back
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(ScrBaseSceneTest, TouchCatcherTakesRoutedListenersWhileItExists) {
    // While the catcher exists, both listeners added below go to it and not to the layer. The
    // TOUCH one therefore fires, while the PAUSED one hears nothing and only the fixture's log,
    // attached earlier, gets the event.
    layer->setMouseEnabled(true);
    ASSERT_EQ(layer->numChildren(), 1);
    int touches = 0;
    int layerEvents = 0;
    auto onTouch = layer->addEventListener(rt::gpu::Event::TOUCH, [&](rt::gpu::Event&) { ++touches; });
    layer->addEventListener(QuorvaneEvent::PAUSED, [&](rt::gpu::Event&) { ++layerEvents; });
    harness.tap(300, 600);
    EXPECT_GT(touches, 0);

    layer->setPaused(true);   // the layer's own events reach only listeners of its dispatcher
    EXPECT_EQ(layerEvents, 0);
    EXPECT_EQ(events.size(), 1u);
    layer->setPaused(false);

    layer->setMouseEnabled(false);
    EXPECT_FALSE(layer->mouseEnabled());
    const int before = touches;
    harness.tap(300, 600);
    EXPECT_EQ(touches, before);
}

TEST_F(ScrBaseSceneTest, PausingTwiceMakesOneOverlayAndBackResumes) {
    // The second call finds the layer already paused and must do nothing, as the single entry in
    // the log shows.
    layer->setPaused(true);
    layer->setPaused(true);
    ASSERT_TRUE(layer->pauseBlack());
    EXPECT_EQ(events, (std::vector<std::string>{"paused:1"}));
    EXPECT_TRUE(rt::tween::Juggler::paused());
    EXPECT_TRUE(layer->resumeByBackKey());
    auto dim = std::dynamic_pointer_cast<Quad>(layer->pauseBlack()->getChildAt(0));
    EXPECT_EQ(dim->localWidth(), 360);
    EXPECT_DOUBLE_EQ(dim->alpha(), 0.6);
    EXPECT_EQ(layer->pauseBlack()->numChildren(), 1);   // no caption after construction

    // Back ends the pause with RESUME first and PAUSED with 0 after it. The layer also has to use
    // the key up, or the application would exit as it does when nothing is paused.
    harness.back();
    EXPECT_EQ(events, (std::vector<std::string>{"paused:1", "resume", "paused:0"}));
    EXPECT_FALSE(layer->pauseBlack());
    EXPECT_FALSE(rt::tween::Juggler::paused());
    EXPECT_FALSE(harness.app().exiting());   // the layer took the Back key
}

TEST_F(ScrBaseSceneTest, PauseOverlayStaysAboveTheFadeAndCanShowTheCaption) {
    layer->showTextWhenPaused = true;
    // The fade exists before the pause, so the overlay has to be put above it. It stays a
    // registered stay-top control while the pause lasts, hence the empty list at the end.
    layer->setBlackLevel(1);
    layer->setPaused(true);
    EXPECT_LT(layer->getChildIndex(layer->sprite), layer->getChildIndex(layer->pauseBlack()));
    ASSERT_EQ(layer->pauseBlack()->numChildren(), 2);
    auto caption = std::dynamic_pointer_cast<rt::gpu::TextField>(layer->pauseBlack()->getChildAt(1));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "GAME PAUSED");
    EXPECT_NEAR(caption->x() + caption->boxWidth() / 2, 180, 1);
    layer->setPaused(false);
    EXPECT_TRUE(layer->stayTopControls.empty());
}

TEST_F(ScrBaseSceneTest, ReleasingAPausedLayerLiftsTheTweenPause) {
    // The juggler's pause is shared state, so a layer that went away without lifting it would
    // leave tweens standing in later tests too.
    layer->setPaused(true);
    layer->removeFromParent();
    layer.reset();
    EXPECT_FALSE(rt::tween::Juggler::paused());
}

TEST_F(ScrBaseSceneTest, BackWhileRunningIsLeftToTheApplication) {
    // A layer that isn't paused leaves the key alone and logs nothing, so the application exits.
    harness.back();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(harness.app().exiting());
}

}
