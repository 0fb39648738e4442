#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "rt/fs/Directories.h"
#include "support/Harness.h"
#include "game/solitaire/RealGameRun.h"
#include "support/TestPaths.h"

namespace {

using Spider = ComSpiderSolitaire;

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;   // inclusive; right < left: no pixel differs
    bool empty() const { return right < left; }
    int area() const { return empty() ? 0 : (right - left + 1) * (bottom - top + 1); }
};

// Where two screenshots of one size differ.
Box difference(const rt::draw::BitmapData& a, const rt::draw::BitmapData& b) {
    Box box{a.width(), a.height(), -1, -1};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.getPixel32(x, y) == b.getPixel32(x, y)) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

// The real application on a freshly dealt table that the player does not touch.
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
        for (int i = 0; i < 600 && (spider->currentStep() != Spider::STEP_MAIN || spider->tweenCount() > 0); ++i)
            harness->step();
        ASSERT_EQ(spider->currentStep(), Spider::STEP_MAIN);
        harness->step(16, 30);
    }
    void TearDown() override { solitairetest::endRealGame(spider, main, harness); }

    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
};

}

// Ten seconds of a still table draw only the timer's seconds, and what is shown then is what a
// whole new drawing of the table shows.
TEST_F(MainStillTableTest, ALongStillStretchDrawsOnlyTheTicksAndShowsTheTableAsBefore) {
    const auto before = harness->screenshot();
    const int64_t presented = harness->app().framesPresented();
    harness->step(16, 625);
    const int64_t drawn = harness->app().framesPresented() - presented;
    EXPECT_GE(drawn, 9);
    EXPECT_LE(drawn, 11);

    const auto after = harness->screenshot();
    harness->app().requestRender();
    harness->step(0);
    const Box stale = difference(after, harness->screenshot());
    EXPECT_TRUE(stale.empty()) << "left " << stale.left << " top " << stale.top << " right " << stale.right
                               << " bottom " << stale.bottom;

    // Only the time display moved on: a small part of the screen.
    const Box ticked = difference(before, after);
    EXPECT_FALSE(ticked.empty());
    EXPECT_LT(ticked.area(), before.width() * before.height() / 20);
}
