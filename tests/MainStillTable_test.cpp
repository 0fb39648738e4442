#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Scene.h"
#include "support/Harness.h"
#include "support/StaleFrame.h"
#include "game/solitaire/RealGameRun.h"
#include "support/TestPaths.h"

namespace {

using Spider = ComSpiderSolitaire;

using testsupport::Box;
using testsupport::difference;

// The real application on a freshly dealt table.
class MainStillTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                            testpaths::scratchDir("still_table")));
        harness = std::make_unique<testsupport::Harness>(360, 640, "en");
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
        solitairetest::startNewGame(*harness, *spider);   // the first start asks for the game
    }
    void TearDown() override { solitairetest::endRealGame(spider, main, harness); }

    bool waiting() const { return spider->currentStep() == Spider::STEP_MAIN && spider->tweenCount() == 0; }
    // Frames until the game waits for the player with nothing moving, each checked by `check`.
    void playUntilStill(const std::function<void()>& check = [] {}) {
        for (int i = 0; i < 600 && !waiting(); ++i) {
            harness->step();
            check();
        }
        ASSERT_TRUE(waiting());
    }
    void expectNothingStale(const std::string& when) { testsupport::expectNothingStale(*harness, when); }

    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
};

}

// Ten seconds of a still table draw only the timer's seconds, and what is shown then is what a
// whole new drawing of the table shows.
TEST_F(MainStillTableTest, ALongStillStretchDrawsOnlyTheTicksAndShowsTheTableAsBefore) {
    playUntilStill();
    harness->step(16, 30);
    const auto before = harness->screenshot();
    const int64_t presented = harness->app().framesPresented();
    int64_t mostRedrawn = 0;
    for (int i = 0; i < 625; ++i) {
        const int64_t frames = harness->app().framesPresented();
        harness->step();
        if (harness->app().framesPresented() > frames)
            mostRedrawn = std::max(mostRedrawn, rt::gpu::Scene::current()->stillPixelsRedrawn());
    }
    const int64_t drawn = harness->app().framesPresented() - presented;
    // A tick draws the kept picture again only round the time display.
    EXPECT_GT(mostRedrawn, 0);
    EXPECT_LT(mostRedrawn, before.width() * before.height() / 20);
    EXPECT_GE(drawn, 9);
    EXPECT_LE(drawn, 11);

    const auto after = harness->screenshot();
    expectNothingStale("after ten seconds");

    // Only the time display moved on: a small part of the screen.
    const Box ticked = difference(before, after);
    EXPECT_FALSE(ticked.empty());
    EXPECT_LT(ticked.area(), before.width() * before.height() / 20);
}

// Frames that draw only what changed still show the whole table as it stands: through the deal,
// a card carried by a finger and let go, and a row dealt from the stock.
TEST_F(MainStillTableTest, EveryFrameOfPlayShowsTheTableAsItStands) {
    int frame = 0;
    const auto check = [&] { expectNothingStale("frame " + std::to_string(++frame)); };
    playUntilStill(check);

    const auto placeOf = [this](const std::shared_ptr<GpuSolitaireCard>& card) {
        return spider->baseSprite()->localToGlobal({card->x() + 10, card->y() + 10});
    };
    const auto from = placeOf(spider->tableaus()[0].back());
    const auto to = placeOf(spider->tableaus()[5].back());
    harness->touchBegin(0, float(from.x), float(from.y));
    check();
    for (int i = 1; i <= 8; ++i) {
        harness->touchMove(0, float(from.x + (to.x - from.x) * i / 8), float(from.y + (to.y - from.y) * i / 8));
        check();
    }
    harness->touchEnd(0, float(to.x), float(to.y));
    check();
    playUntilStill(check);

    const auto stock = placeOf(spider->stocks().back());
    harness->tap(float(stock.x), float(stock.y));
    check();
    playUntilStill(check);
    EXPECT_GT(frame, 100);
}
