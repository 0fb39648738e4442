/*
 * Checks that frames are presented only when the picture has changed. Most tests build a small
 * scene on a headless application, let it come to rest, apply one change and count the frames
 * presented over the next few steps. The changes sit in tables as a name and a function, and each
 * runs on a fresh scene so that none can affect the next. Tweens and particles are checked in the
 * same way through the main juggler, which moves along with the harness's frames. Counts alone
 * cannot show a wrong picture, so some tests read pixels or look for stale ones as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rt/gpu/Button.h"
#include "rt/gpu/ColorMatrixFilter.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/ParticleSystem.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"
#include "support/Harness.h"
#include "support/StaleFrame.h"

using namespace rt::gpu;

namespace {

// Each call makes a new texture, so handing one to an image or button is a real change even when
// the colour is the same.
std::shared_ptr<Texture> plain(uint32_t argb) { return Texture::fromBitmapData(rt::draw::BitmapData(8, 8, true, argb)); }

// A small table on the headless application: a quad, an image, a text field and a button in a
// clipped container, a filtered quad, and a quad that is hidden.
struct StillScene {
    // The harness is declared before the scene because the scene is built on its application;
    // members are destroyed in reverse, so the scene also goes first.
    testsupport::Harness harness{120, 80};
    Scene scene{harness.app()};
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> box = std::make_shared<Sprite>();
    std::shared_ptr<Quad> quad = std::make_shared<Quad>(20, 20, 0xFF0000);
    std::shared_ptr<Image> image = std::make_shared<Image>(plain(0xFF0000FF));
    std::shared_ptr<TextField> text = std::make_shared<TextField>(60, 20, "0:00:01", "Verdana", 12, 0xFFFFFF);
    std::shared_ptr<Button> button = std::make_shared<Button>(plain(0xFF808080), "OK");
    std::shared_ptr<Quad> filtered = std::make_shared<Quad>(10, 10, 0x00FF00);
    std::shared_ptr<ColorMatrixFilter> filter = std::make_shared<ColorMatrixFilter>();
    std::shared_ptr<Quad> hidden = std::make_shared<Quad>(10, 10, 0xFFFF00);

    StillScene() {
        image->setX(30);
        text->setY(40);
        button->setX(90);
        filtered->setX(60);
        filtered->setFilter(filter);
        hidden->setVisible(false);
        // The order of these calls sets the child indices the tables rely on: quad 0, image 1,
        // text 2, button 3.
        box->addChild(quad);
        box->addChild(image);
        box->addChild(text);
        box->addChild(button);
        root->addChild(box);
        root->addChild(filtered);
        root->addChild(hidden);
        scene.start(root);
        // Two frames let the first drawing pass, so a test starts from a picture at rest and
        // counts only what it causes itself.
        harness.step(16, 2);
    }

    // The cast is there because the application is reached through the non-const harness; the
    // counter is only read.
    int64_t presented() const { return const_cast<StillScene*>(this)->harness.app().framesPresented(); }
    // Frames presented over the next `frames` frames.
    int64_t drawnIn(int frames) {
        const int64_t before = presented();
        harness.step(16, frames);
        return presented() - before;
    }
};

// The name labels a failure, and the function makes the change on the scene it is given.
struct Change {
    std::string name;
    std::function<void(StillScene&)> apply;
};

}

TEST(Redraw, AStillSceneDrawsOnceAndThenNotUntilAPropertyChanges) {
    // This test sets up its own scene because it counts from the very first frame, which
    // StillScene has already spent by the time it is built.
    testsupport::Harness harness{120, 80};
    Scene scene{harness.app()};
    auto quad = std::make_shared<Quad>(20, 20, 0xFF0000);
    scene.start(quad);
    harness.step();
    EXPECT_EQ(harness.app().framesPresented(), 1);
    harness.step(16, 30);
    EXPECT_EQ(harness.app().framesPresented(), 1);
    quad->setX(40);
    harness.step(16, 30);
    EXPECT_EQ(harness.app().framesPresented(), 2);
    // The quad now covers x from 40 to 60. The second pixel lies in its old place and must have
    // gone back to the background, not kept a leftover copy.
    EXPECT_EQ(harness.screenshot().getPixel32(50, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(harness.screenshot().getPixel32(10, 10) & 0xFFFFFF, 0x000000u);
}

// Each change draws the frame right after it, and only that one.
TEST(Redraw, EachKindOfChangeDrawsExactlyTheNextFrame) {
    // Each value here has to differ from what StillScene sets up, or the change would be none and
    // no frame would follow. Some entries change things the object only refers to, such as the
    // filter adjusted in place, and the last ones change the window, the context or nothing in the
    // scene at all. The context entry steps one frame while the context is lost, so that the frame
    // counted afterwards is the one owed to its return.
    const std::vector<Change> changes = {
        {"x", [](StillScene& s) { s.quad->setX(5); }},
        {"y", [](StillScene& s) { s.quad->setY(5); }},
        {"pivot", [](StillScene& s) { s.quad->setPivotX(2); }},
        {"scale", [](StillScene& s) { s.image->setScaleX(2); }},
        {"width", [](StillScene& s) { s.image->setWidth(30); }},
        {"rotation", [](StillScene& s) { s.image->setRotation(0.5); }},
        {"alpha", [](StillScene& s) { s.quad->setAlpha(0.5); }},
        {"hide", [](StillScene& s) { s.quad->setVisible(false); }},
        {"show", [](StillScene& s) { s.hidden->setVisible(true); }},
        {"blend mode", [](StillScene& s) { s.quad->setBlendMode(BlendMode::Add); }},
        {"colour", [](StillScene& s) { s.quad->setColor(0x00FF00); }},
        {"corner colour", [](StillScene& s) { s.quad->setVertexColor(Quad::BOTTOM_RIGHT, 0x0000FF); }},
        {"corner alpha", [](StillScene& s) { s.quad->setVertexAlpha(Quad::TOP_LEFT, 0.2); }},
        {"texture", [](StillScene& s) { s.image->setTexture(plain(0xFFFFFFFF)); }},
        {"text", [](StillScene& s) { s.text->setText("0:00:02"); }},
        {"text colour", [](StillScene& s) { s.text->setColor(0xFF0000); }},
        {"text box", [](StillScene& s) { s.text->setWidth(80); }},
        {"filter set", [](StillScene& s) { s.quad->setFilter(std::make_shared<ColorMatrixFilter>()); }},
        {"filter removed", [](StillScene& s) { s.filtered->setFilter(nullptr); }},
        {"filter adjusted", [](StillScene& s) { s.filter->adjustBrightness(0.5f); }},
        {"child added", [](StillScene& s) { s.box->addChild(std::make_shared<Quad>(4, 4)); }},
        {"child removed", [](StillScene& s) { s.quad->removeFromParent(); }},
        {"child order", [](StillScene& s) { s.box->setChildIndex(s.quad, 2); }},
        {"children swapped", [](StillScene& s) { s.box->swapChildren(s.quad, s.image); }},
        {"clip", [](StillScene& s) { s.box->setClipRect(Rectangle{0, 0, 50, 50}); }},
        {"button disabled", [](StillScene& s) { s.button->setEnabled(false); }},
        {"button caption", [](StillScene& s) { s.button->setText("Go"); }},
        {"button picture", [](StillScene& s) { s.button->setUpState(plain(0xFF00FF00)); }},
        {"stage colour", [](StillScene& s) { s.scene.stage()->setColor(0x204020); }},
        {"viewport", [](StillScene& s) { s.scene.setViewPort({0, 0, 60, 40}); }},
        {"resize", [](StillScene& s) { s.harness.app().injectResize(100, 80); }},
        {"context restored", [](StillScene& s) { s.scene.setContextLost(true); s.harness.step(); s.scene.setContextLost(false); }},
        {"asked by the application", [](StillScene& s) { s.harness.app().requestRender(); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        StillScene s;
        // This guards the counts below: if the scene were not at rest, a frame could be credited
        // to the change by mistake.
        ASSERT_EQ(s.drawnIn(3), 0);
        change.apply(s);
        EXPECT_EQ(s.drawnIn(1), 1);
        // A change that stayed marked as pending would go on drawing here.
        EXPECT_EQ(s.drawnIn(3), 0);
    }
}

// Layout code that sets the same values every frame, and changes nobody can see, keep the
// picture still.
TEST(Redraw, UnchangedValuesAndUnseenChangesDrawNothing) {
    // The values repeat those StillScene starts with, so a setter has to compare before it marks
    // anything as changed.
    const std::vector<Change> changes = {
        {"same x", [](StillScene& s) { s.quad->setX(s.quad->x()); }},
        {"same colour", [](StillScene& s) { s.quad->setColor(0xFF0000); }},
        {"same text", [](StillScene& s) { s.text->setText("0:00:01"); }},
        {"same texture", [](StillScene& s) { s.image->setTexture(s.image->texture()); }},
        {"same visibility", [](StillScene& s) { s.quad->setVisible(true); }},
        {"same child index", [](StillScene& s) { s.box->setChildIndex(s.quad, 0); }},
        {"hidden object moved", [](StillScene& s) { s.hidden->setX(50); }},
        {"inside a hidden parent", [](StillScene& s) {
             // Hiding the box does alter the picture, so its frame is stepped away first. What
             // follows then happens under an invisible parent.
             s.box->setVisible(false);
             s.harness.step();
             s.quad->setColor(0x0000FF);
             s.text->setText("later");
         }},
        {"off the stage", [](StillScene& s) {
             // This container is never added to the stage, so moving its child concerns no scene.
             auto loose = std::make_shared<Sprite>();
             auto child = std::make_shared<Quad>(4, 4);
             loose->addChild(child);
             child->setX(10);
         }},
        {"touchable and name", [](StillScene& s) {
             // Touch handling and names have no effect on pixels.
             s.quad->setTouchable(false);
             s.quad->setName("card");
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        StillScene s;
        change.apply(s);
        s.harness.step();   // what the change itself drew, if any (the hidden parent)
        EXPECT_EQ(s.drawnIn(3), 0);
    }
}

// Things laid straight on the stage over the scene's root (a web page's header, say): taking one
// off or putting it under the root leaves nothing of it in the kept picture.
TEST(Redraw, ChangesToTheStagesOwnChildrenLeaveNothingStale) {
    // The scene's root is child 0 of the stage and the bar, added later, is child 1.
    const std::vector<Change> changes = {
        {"removed", [](StillScene& s) { s.scene.stage()->getChildAt(1)->removeFromParent(); }},
        {"put under the root", [](StillScene& s) { s.scene.stage()->setChildIndex(s.scene.stage()->getChildAt(1), 0); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        StillScene s;
        // The bar spans the full width and lies over the top of the quad, the image and the
        // button, so each of them has to reappear or cover it once the bar is taken off or moved
        // below.
        auto bar = std::make_shared<Quad>(120, 12, 0x404040);
        s.scene.stage()->addChild(bar);
        s.harness.step(16, 3);
        change.apply(s);
        EXPECT_EQ(s.drawnIn(1), 1);
        testsupport::expectNothingStale(s.harness, change.name);
    }
}

TEST(Redraw, ATweenDrawsEveryFrameUntilItEnds) {
    StillScene s;
    // At 16 ms a frame, 0.16 s takes ten frames, and the one that reaches the end still has to be
    // drawn.
    auto tween = rt::tween::Tween::create(s.quad, 0.16);
    tween->moveTo(100, 0);
    auto handle = rt::tween::Juggler::main().add(tween);
    EXPECT_EQ(s.drawnIn(10), 10);
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(s.drawnIn(5), 0);
    // The quad is 20 wide and now starts at x = 100, so x = 105 lies inside it.
    EXPECT_EQ(s.harness.screenshot().getPixel32(105, 10) & 0xFFFFFF, 0xFF0000u);
}

// A delay writes nothing, so it draws nothing until the tween moves.
TEST(Redraw, ADelayedTweenDrawsOnlyOnceItMoves) {
    StillScene s;
    auto tween = rt::tween::Tween::create(s.quad, 0.048);
    // The delay of 0.08 s is five frames and the fade of 0.048 s three.
    tween->fadeTo(0).setDelay(0.08);
    auto handle = rt::tween::Juggler::main().add(tween);
    EXPECT_EQ(s.drawnIn(4), 0);
    // These are frames 5 to 10. In frame 5 the delay just runs out with alpha still at 1, frames 6
    // to 8 fade, and the last two are still again.
    EXPECT_EQ(s.drawnIn(6), 3);
}

TEST(Redraw, AParticleSystemDrawsWhileParticlesLiveAndOnceAfterTheLast) {
    StillScene s;
    ParticleConfig config;
    config.maxParticles = 4;
    config.particleLifespan = 0.1;
    config.startParticleSize = 4;
    config.finishParticleSize = 4;
    auto particles = std::make_shared<ParticleSystem>(config, plain(0xFFFFFFFF), [] { return 0.5; });
    s.root->addChild(particles);
    // Joining the tree is a change in itself, even for a system without particles.
    EXPECT_EQ(s.drawnIn(1), 1);
    auto handle = rt::tween::Juggler::main().add(particles);
    EXPECT_EQ(s.drawnIn(3), 0);   // on its clock, but emitting nothing yet
    particles->start(0.05);
    // The particles neither move nor change size, yet each frame ages them and is drawn. Five
    // frames are 80 ms, within the 0.1 s that even the first one lives.
    EXPECT_EQ(s.drawnIn(5), 5);
    // With a maximum of 4 over 0.1 s, one is due every 0.025 s, so the last of the two is due at
    // 0.025 s and gone by 0.125 s. Ten more frames bring the time to 0.24 s.
    s.harness.step(16, 10);
    ASSERT_EQ(particles->numParticles(), 0);
    EXPECT_EQ(s.drawnIn(5), 0);
}
