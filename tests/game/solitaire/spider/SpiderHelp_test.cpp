/*
 * Plays the real game through opening and leaving its help page, with fake web views that record
 * what they were told to load, once in English and once in Japanese. Each test starts from a game
 * already in play, opens help from the table and compares the files written to the temporary
 * directory with the bundled ones or counts the loads. Closing goes through the harness as a
 * player's Back or tap would, and one shared check then confirms that page, game state and banner
 * are back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SolitaireWebView.h"
#include "game/solitaire/spider/SpiderHelpPage.h"
#include "general/AdManager.h"
#include "rt/fs/AssetFolder.h"
#include "rt/fs/Directories.h"
#include "rt/fs/Folder.h"
#include "rt/gpu/Button.h"
#include "support/FakeWeb.h"
#include "../RealGameRun.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

// The real game in play, with fake web views, opening its help page.
class SpiderHelpTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        solitairetest::startRealGame(harness, main, spider, "spider_help", 360, 640, GetParam());
        ASSERT_TRUE(spider) << "the game never came into play";
        ASSERT_EQ(spider->playing(), ComSpiderSolitaire::PLAYING_PLAY);
    }
    void TearDown() override { solitairetest::endRealGame(spider, main, harness); }
    rt::fs::Folder temp() const { return rt::fs::Directories::current().temporaryDirectory(); }
    rt::fs::Folder assets() const { return rt::fs::Folder(rt::fs::AssetFolder::file("help")); }
    std::string language() const { return GetParam() == "ja" ? "ja" : "en"; }
    // Japanese players' banner is a web view too: only the help page's loads count here.
    int helpLoads() const {
        int count = 0;
        // The temporary help.html address singles out the help page, and a match adds 1, so
        // loading it again in the same view or in a new one counts alike.
        for (const auto& view : web.views)
            for (const auto& url : view->loads()) count += url == temp().url("help.html");
        return count;
    }
    void expectPlayBack() {
        EXPECT_FALSE(spider->webPage().isOpen());
        EXPECT_EQ(spider->playing(), ComSpiderSolitaire::PLAYING_PLAY);
        EXPECT_EQ(spider->currentStep(), ComSpiderSolitaire::STEP_MAIN);
        EXPECT_TRUE(AdManager::curManager().adVisible);
    }

    // Declared first and so destroyed last, which keeps the fake web alive until the game members
    // below are gone.
    testsupport::FakeWeb web;
    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<ComSpiderSolitaire> spider;
};

TEST_P(SpiderHelpTest, HelpShowsThePageOfTheLanguageWithItsPicturesOverThePausedTable) {
    ASSERT_TRUE(spider->openHelp(ComSpiderSolitaire::STEP_MAIN));
    EXPECT_EQ(spider->playing(), ComSpiderSolitaire::PLAYING_PAUSED);
    EXPECT_FALSE(AdManager::curManager().adVisible);
    ASSERT_EQ(helpLoads(), 1);
    EXPECT_EQ(temp().readText("help.html"), assets().readText("help_" + language() + ".html"));
    EXPECT_NE(temp().readText("help.html").find("<html lang=\"" + language() + "\">"), std::string::npos);
    for (const auto& name : SpiderHelpPage::PICTURE_NAMES) {
        // Only help.png depends on the language: under "ja" the written help.png must equal the
        // asset help_ja.png, while other pictures keep their own name.
        const std::string source = name == "help.png" ? "help_" + language() + ".png" : name;
        EXPECT_EQ(temp().readBytes(name), assets().readBytes(source)) << name;
    }
    harness->back();
    expectPlayBack();
    // The page and its pictures stay where they were written; the next showing writes them again.
    for (const auto& name : SpiderHelpPage::PICTURE_NAMES) EXPECT_TRUE(temp().exists(name)) << name;
    EXPECT_TRUE(temp().exists("help.html"));
}

// Each closing gives the table back once, whether by Back or by the close button.
TEST_P(SpiderHelpTest, OpeningAndClosingHelpThreeTimesGivesThePausedGameBackEachTime) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(spider->openHelp(ComSpiderSolitaire::STEP_MAIN));
        spider->openHelp(ComSpiderSolitaire::STEP_IDLE);   // ignored while the page is open
        // One load per round, so the count is 1, 2, then 3; had the second openHelp loaded
        // anything, round 0 would already show 2.
        EXPECT_EQ(helpLoads(), round + 1);
        // The middle round closes by a tap at the button's centre and the outer two by Back, so
        // each way of closing is followed or preceded by the other.
        if (round == 1) {
            const auto& button = *spider->webPage().closeButton().button;
            harness->tap(float(button.x() + button.width() / 2), float(button.y() + button.height() / 2));
        } else {
            harness->back();
        }
        expectPlayBack();
    }
    // A few more frames show that no late effect of the closing moves the game off its main step.
    harness->step(16, 3);
    EXPECT_EQ(spider->currentStep(), ComSpiderSolitaire::STEP_MAIN);
}

INSTANTIATE_TEST_SUITE_P(Languages, SpiderHelpTest, ::testing::Values("en", "ja"));

}
