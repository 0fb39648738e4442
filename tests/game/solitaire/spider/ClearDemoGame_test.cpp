/*
 * Builds a real Main on a test harness, lets its spider game come up, and plays a ClearDemo there
 * with the owner that ownerOf takes from that game. Harness frames alone drive the demo until it
 * reports finished. It is then disposed, and its particle system is checked for having left the
 * scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GpuSprite.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/spider/ClearDemo.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/ParticleSystem.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

// The animation played by the running game: its stars go to the game's effect layer and come
// back from there, and it ends on the game's frames.
TEST(ClearDemoGameTest, playsInTheRunningGameAndGivesItsStarsBack) {
    rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                        testpaths::scratchDir("clear_demo_game")));
    auto harness = std::make_unique<testsupport::Harness>(360, 640, "en");
    auto main = std::make_unique<Main>(harness->app());
    harness->step(16, 4);
    auto spider = std::dynamic_pointer_cast<ComSpiderSolitaire>(GameScreen::commands->getItem(0));
    ASSERT_TRUE(spider);
    for (int i = 0; i < 30 && spider->currentStep() != ComSpiderSolitaire::STEP_IDLE; ++i) harness->step();

    auto demo = std::make_shared<ClearDemo>(ClearDemo::ownerOf(*spider));
    GameScreen::gpuBase->addChild(demo);
    demo->start();
    ASSERT_TRUE(demo->particleSystem());
    EXPECT_EQ(demo->particleSystem()->parent(), spider->baseEffect());
    EXPECT_TRUE(demo->particleSystem()->isEmitting());
    // The cap of 300 frames turns a demo that never finishes into a failed expectation below
    // instead of a hang.
    for (int i = 0; i < 300 && !demo->finished; ++i) harness->step();
    EXPECT_TRUE(demo->finished);
    // Held separately so the particle system can still be examined after the demo has been
    // disposed.
    auto stars = demo->particleSystem();
    demo->dispose();
    EXPECT_EQ(stars->parent(), nullptr);
    EXPECT_FALSE(stars->isEmitting());

    // The test's own references go first, then the application, then the harness it was built on;
    // the statically held textures are released last.
    demo.reset();
    spider.reset();
    main.reset();
    harness.reset();
    ComSpiderSolitaire::releaseAtlas();
    GpuSolitaireCard::releaseSelectTextures();
}

}
