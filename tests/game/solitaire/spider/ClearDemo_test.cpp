/*
 * Drives a ClearDemo on a bare stage, with an Owner whose callbacks stand in for the game and
 * count their calls. Each test sets any owner fields it needs, calls begin, then advances time
 * through frame and reads the demo's step, logo and particle system. The fixture shares global
 * state, the main juggler and GameScreen::gpu, so its destructor has to clear both for the next
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/GameScreen.h"
#include "game/solitaire/spider/ClearDemo.h"
#include "game/ui/GpuMenuSheetTesting.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/ParticleSystem.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/tween/Handle.h"
#include "rt/tween/Juggler.h"
#include "support/TestPaths.h"

namespace {

class ClearDemoTest : public ::testing::Test {
protected:
    ClearDemoTest() : stage(360, 640) {
        const auto dir = testpaths::assetDir();
        owner.textureAtlas = rt::gpu::TextureAtlas::fromFiles(dir / "texture_s.png", dir / "texture_s.xml");
        owner.screenWidth = 360;
        owner.screenHeight = 640;
        // As the game command plays and takes back its particle effects.
        owner.playPdParticle = [this](const std::shared_ptr<rt::gpu::ParticleSystem>& system) {
            // The juggler advances the particle system from here on; the handle is kept so that
            // removePdParticle can take it off again.
            clock = rt::tween::Juggler::main().add(system);
            stage.root->addChild(system);
            system->start();
            ++played;
        };
        owner.removePdParticle = [this](const std::shared_ptr<rt::gpu::ParticleSystem>& system) {
            system->stop(true);
            system->removeFromParent();
            clock.cancel();
            ++removed;
        };
        owner.playClearSound = [this] { ++sounds; };
        GameScreen::gpu = stage.scene.get();
    }
    // Dispose comes first because it calls removePdParticle, which uses the clock handle and the
    // counters, all still alive here. Tests that dispose the demo themselves also reset the
    // pointer, so it is not disposed twice.
    ~ClearDemoTest() override {
        if (demo) demo->dispose();
        rt::tween::Juggler::main().purge();
        GameScreen::gpu = nullptr;
    }

    void begin() {
        demo = std::make_shared<ClearDemo>(owner);
        stage.root->addChild(demo);
        // Set before start, so that no finish can go uncounted.
        demo->onFinished = [this] { ++finishedCalls; };
        demo->start();
    }
    // One call is one frame, however long, which lets a test land exactly on a phase boundary or
    // jump past it.
    void frame(int ms) { stage.harness.step(ms); }
    // Measured on the logo's child, since the logo itself carries the clip rectangle that widens
    // during the reveal.
    double logoWidth() const { return demo->logo()->getChildAt(0)->width(); }

    sheettest::SheetStage stage;
    ClearDemo::Owner owner;
    std::shared_ptr<ClearDemo> demo;
    rt::tween::Handle clock;
    int played = 0, removed = 0, sounds = 0, finishedCalls = 0;
};

TEST_F(ClearDemoTest, runsItsFourPhasesOnTheClockInFourAndAHalfSeconds) {
    begin();
    EXPECT_EQ(played, 1);
    EXPECT_EQ(sounds, 1);
    const double width = logoWidth();
    ASSERT_GT(width, 0);
    EXPECT_DOUBLE_EQ(demo->logo()->x(), std::trunc((360 - width) / 2));
    EXPECT_DOUBLE_EQ(demo->logo()->y(), std::trunc(640.0 / 3));
    EXPECT_DOUBLE_EQ(demo->logo()->clipRect()->width, 0);

    // The reveal takes 2000 ms, so 1000 ms uncovers half the width. The phases add up as 2000 +
    // 500 + 1500 + 500 = 4500 ms.
    frame(1000);
    EXPECT_EQ(demo->step(), ClearDemo::STEP_MOVE);
    EXPECT_NEAR(demo->revealedWidth(), width / 2, 1e-9);
    EXPECT_NEAR(demo->particleSystem()->emitterX(), demo->logo()->x() + width / 2, 1e-3) << "the stars ride the edge";
    frame(1000);
    EXPECT_EQ(demo->step(), ClearDemo::STEP_FADEOUTPARTICLE);
    EXPECT_DOUBLE_EQ(demo->logo()->clipRect()->width, width);
    // Half of the 500 ms star fade, hence an alpha of 0.5.
    frame(250);
    EXPECT_NEAR(demo->particleSystem()->alpha(), 0.5, 1e-9);
    frame(250);
    EXPECT_EQ(demo->step(), ClearDemo::STEP_WAIT);
    // Stops 1 ms short of the 1500 ms pause, so the next frame tests the exact boundary; 499 and 1
    // do the same for the logo's fade.
    frame(1499);
    EXPECT_EQ(demo->step(), ClearDemo::STEP_WAIT);
    frame(1);
    EXPECT_EQ(demo->step(), ClearDemo::STEP_FADEOUTLOGO) << "the pause ends when it reaches 0";
    frame(499);
    EXPECT_FALSE(demo->finished);
    EXPECT_GT(demo->logo()->alpha(), 0);
    frame(1);
    EXPECT_TRUE(demo->finished);
    EXPECT_EQ(finishedCalls, 1);
    frame(500);
    EXPECT_EQ(finishedCalls, 1) << "later frames change nothing";

    auto stars = demo->particleSystem();
    demo->dispose();
    demo.reset();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(stars->numParticles(), 0) << "disposing stops the emitter and clears its stars";
    EXPECT_EQ(stars->parent(), nullptr);
}

TEST_F(ClearDemoTest, aFrameLongerThanTheRevealCompletesItAtOnce) {
    begin();
    // The 500 ms beyond the reveal are not carried over: they would have used up the whole star
    // fade and led to STEP_WAIT.
    frame(2500);
    EXPECT_DOUBLE_EQ(demo->revealedWidth(), logoWidth());
    EXPECT_EQ(demo->step(), ClearDemo::STEP_FADEOUTPARTICLE);
}

TEST_F(ClearDemoTest, beside_theToolbarTheLogoIsCentredInTheFreeWidth) {
    struct Case {
        bool beside;
        bool stockLeft;
        // A negative value marks the case without a toolbar beside the table, where the full width
        // of 360 counts.
        double offset;   // added to the centre of the width left by the toolbar
    };
    for (const Case& c : std::vector<Case>{{false, false, -1}, {true, true, 0}, {true, false, 80}}) {
        owner.toolbarBeside = c.beside;
        owner.stockLeft = c.stockLeft;
        owner.toolbarWidth = 80;
        begin();
        const double width = logoWidth();
        // With the toolbar beside, 360 - 80 leaves 280. A logo 200 wide would stand at 40 when
        // stockLeft is true, and at 80 + 40 = 120 when it is false.
        const double expected = c.offset < 0 ? std::trunc((360 - width) / 2) : c.offset + std::trunc((280 - width) / 2);
        EXPECT_DOUBLE_EQ(demo->logo()->x(), expected) << c.beside << c.stockLeft;
        demo->dispose();
        demo.reset();
    }
}

TEST_F(ClearDemoTest, aResizeDuringTheRevealKeepsItAndMovesTheStarsWithTheLogo) {
    begin();
    frame(1000);
    const double revealed = demo->revealedWidth();
    stage.harness.resize(640, 360);   // one 16 ms frame: the reveal goes on from where it was
    EXPECT_DOUBLE_EQ(demo->logo()->x(), std::trunc((640 - logoWidth()) / 2));
    // Progress is linear in time: a 16 ms frame adds 16 / 2000 of the logo's width.
    EXPECT_NEAR(demo->revealedWidth(), revealed + 16 * logoWidth() / ClearDemo::MOVETIME, 1e-9);
    EXPECT_NEAR(demo->particleSystem()->emitterX(), demo->logo()->x() + demo->revealedWidth(), 1e-3);
}

TEST_F(ClearDemoTest, screenshotAtItsHeight) {
    begin();
    // 125 frames of 16 ms make exactly the 2000 ms of the reveal.
    for (int i = 0; i < 125; ++i) frame(16);   // the reveal's end, stars at their thickest
    stage.shoot("clear_demo", "height");
    const auto shot = stage.harness.screenshot();
    const int y = int(demo->logo()->y() + demo->logo()->getChildAt(0)->height() / 2);
    int changed = 0;
    // The mask drops the top byte, so only the colour is compared with the expected value.
    for (int x = 0; x < 360; ++x) changed += (shot.getPixel32(x, y) & 0xFFFFFF) != 0x2E6B50u;
    EXPECT_GT(changed, 100) << "the logo shows across its middle line";
}

}
