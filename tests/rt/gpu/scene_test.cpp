/*
 * Puts a small scene into a headless application and checks it through screenshots, events and the
 * numbers of the stage. The fixture starts the scene as it is built, but pixels are read only
 * after the harness has stepped, because a step is what draws a frame. Taps, resizes and frame
 * time also enter through the harness, so they take the path through the application before they
 * reach the display objects.
 */
#include <gtest/gtest.h>
#include "rt/gpu/EnterFrameEvent.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/ResizeEvent.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TouchEvent.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"
#include "support/Harness.h"

using namespace rt::gpu;

namespace {

// The headless application with a scene on it: a red and a green quad and a blue image.
struct SceneFixture {
    // The scene takes the harness's application, so the harness has to be declared before it;
    // members are then also destroyed in the opposite order, the scene first.
    testsupport::Harness harness{120, 80};
    Scene scene{harness.app()};
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Quad> red = std::make_shared<Quad>(40, 40, 0xFF0000);
    std::shared_ptr<Quad> green = std::make_shared<Quad>(40, 40, 0x00FF00);
    std::shared_ptr<Image> blue;

    SceneFixture() {
        green->setX(40);
        // The bitmap is 8 x 8, and the later width and height stretch it to 40 x 40, so the three
        // objects fill x 0 to 120 of the upper half of the window.
        blue = std::make_shared<Image>(Texture::fromBitmapData(rt::draw::BitmapData(8, 8, true, 0xFF0000FF)));
        blue->setX(80);
        blue->setWidth(40);
        blue->setHeight(40);
        root->addChild(red);
        root->addChild(green);
        root->addChild(blue);
        scene.start(root);
    }
    // Masks off the alpha byte, so that a result compares with a plain 0xRRGGBB value.
    uint32_t pixel(int x, int y) { return harness.screenshot().getPixel32(x, y) & 0xFFFFFF; }
};

}

TEST(Scene, RendersTheStageIntoTheWindow) {
    SceneFixture f;
    f.harness.step();
    EXPECT_EQ(f.pixel(20, 20), 0xFF0000u);
    EXPECT_EQ(f.pixel(60, 20), 0x00FF00u);
    EXPECT_EQ(f.pixel(100, 20), 0x0000FFu);
    EXPECT_EQ(f.pixel(60, 60), 0x000000u);          // the stage colour below
    EXPECT_EQ(f.scene.drawCount(), 2);               // plain colours, then the image
}

TEST(Scene, TheViewportScalesAndMovesTheStage) {
    SceneFixture f;
    f.scene.setFollowsWindow(false);
    f.scene.setViewPort({0, 40, 60, 40});            // stage 120 x 80 drawn at half size, lower half
    f.harness.step();
    EXPECT_EQ(f.pixel(10, 50), 0xFF0000u);
    EXPECT_EQ(f.pixel(50, 50), 0x0000FFu);
    EXPECT_EQ(f.pixel(10, 10), 0x000000u);
    // The scale is 60 / 120 = 0.5, so x is 100 * 0.5 = 50 and y is 40 + 20 * 0.5 = 50.
    Point native = f.scene.stageToNative({100, 20});
    EXPECT_DOUBLE_EQ(native.x, 50);
    EXPECT_DOUBLE_EQ(native.y, 50);
}

TEST(Scene, TouchesFromTheApplicationReachTheHitObject) {
    SceneFixture f;
    std::vector<TouchPhase> phases;
    f.green->addEventListener(Event::TOUCH, [&](Event& e) {
        if (auto t = static_cast<TouchEvent&>(e).getTouch(f.green.get())) phases.push_back(t->phase());
    });
    // The green quad covers x 40 to 80, so the first tap gives both phases; the second lands on
    // the red quad and must add nothing.
    f.harness.tap(50, 10);
    f.harness.tap(10, 10);
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST(Scene, FramesSendEnterFrameAndResizesReachTheStage) {
    SceneFixture f;
    double passed = 0;
    f.red->addEventListener(Event::ENTER_FRAME, [&](Event& e) { passed += static_cast<EnterFrameEvent&>(e).passedTime(); });
    int resizedTo = 0;
    f.scene.stage()->addEventListener(Event::RESIZE, [&](Event& e) { resizedTo = static_cast<ResizeEvent&>(e).width(); });
    // The step is in milliseconds and the passed time in seconds: three frames of 20 ms add up to
    // 0.06.
    f.harness.step(20, 3);
    EXPECT_NEAR(passed, 0.06, 1e-9);
    f.harness.resize(200, 100);
    EXPECT_EQ(resizedTo, 200);
    EXPECT_EQ(f.scene.stage()->stageWidth(), 200);
    EXPECT_DOUBLE_EQ(f.scene.viewPort().width, 200);
}

TEST(Scene, NothingIsDrawnWhileTheContextIsLost) {
    SceneFixture f;
    f.harness.step();
    f.scene.setContextLost(true);
    // The new colour is set while nothing is drawn, and has to show on the first frame after the
    // context is back.
    f.red->setColor(0xFFFFFF);
    f.harness.step();
    EXPECT_NE(f.pixel(20, 20), 0xFFFFFFu);
    f.scene.setContextLost(false);                    // textures are made again from their bitmaps
    f.harness.step();
    EXPECT_EQ(f.pixel(20, 20), 0xFFFFFFu);
    EXPECT_EQ(f.pixel(100, 20), 0x0000FFu);
}

TEST(Scene, TweensAdvanceBeforeEnterFrame) {
    SceneFixture f;
    auto tween = rt::tween::Tween::create(f.red, 0.1);
    tween->moveTo(100, 0);
    auto handle = rt::tween::Juggler::main().add(tween);
    double seenX = -1;
    f.red->addEventListener(Event::ENTER_FRAME, [&](Event&) { seenX = f.red->x(); });
    // Half of the 0.1 s has passed, so the listener must see 50 of 100; if the event went out
    // before the tween advanced, it would still see 0.
    f.harness.step(50);
    EXPECT_DOUBLE_EQ(seenX, 50);
    f.harness.step(50);
    EXPECT_DOUBLE_EQ(f.red->x(), 100);
}
