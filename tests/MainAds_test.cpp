#include <gtest/gtest.h>

#include <memory>

#include "Main.h"
#include "game/GameScreen.h"
#include "general/AdManager.h"
#include "general/AdManagerTesting.h"
#include "support/Harness.h"

// The shell's share of the banner: sizes from the screen, and a page reloaded every 60 s on the
// shell's timer and on every activation.
namespace {

class MainAdsTest : public AdFixture {
protected:
    MainAdsTest() : harness(360, 640, "ja") { main = std::make_unique<Main>(harness.app()); }
    ~MainAdsTest() override { main.reset(); }

    testsupport::Harness harness;
    std::unique_ptr<Main> main;
};

TEST_F(MainAdsTest, PageReloadsOnTheTimerAndOnActivation) {
    harness.step(16, 3);
    AdManager& ads = AdManager::curManager();
    EXPECT_TRUE(ads.autoReloading());
    ASSERT_TRUE(AdManager::portraitSize);
    EXPECT_EQ(AdManager::portraitSize->x, 320);
    EXPECT_EQ(ads.curAdPos(), "float");
    EXPECT_TRUE(views.empty());   // no float point yet: nothing shows

    ads.adFloatPosPortrait = rt::gpu::Point{-1, 0};
    ads.rebuildAd();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(view().loads().size(), 1u);
    harness.activate();
    EXPECT_EQ(view().loads().size(), 2u);

    const int64_t started = harness.clock().nowMs();
    harness.step(1000, int((60000 - started) / 1000) + 1);
    EXPECT_EQ(view().reloads(), 1);
    harness.step(1000, 60);
    EXPECT_EQ(view().reloads(), 2);
}

}
