#pragma once
// The real application dealt an arranged game, played through the harness: touches on cards, the
// toolbar's buttons, the Back key, and screenshots of what a player sees.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/ui/GpuToolbar.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Button.h"
#include "support/Harness.h"
#include "RealGameRun.h"
#include "SpiderNewGame.h"
#include "spider/SpiderTesting.h"
#include "support/TestPaths.h"

namespace solitairetest {

using Spider = ComSpiderSolitaire;

class SpiderPlayTest : public ::testing::Test {
protected:
    // Deals the game whose stock order is given (see spidertest::arrangedStock) and plays until
    // the player may act.
    void start(int level, const std::vector<int>& stock, int width = 540, int height = 960,
               const std::string& language = "en") {
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                            testpaths::scratchDir("spider_play")));
        Spider::setRandomSource(spidertest::sourceFor(stock));
        harness = std::make_unique<testsupport::Harness>(width, height, language);
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
        startNewGame(*harness, *spider, level - 1);   // the New Game dialog's row of that suit count
        playUntilMain();
        ASSERT_EQ(spider->game().level(), level);
        ASSERT_EQ(spider->currentStep(), Spider::STEP_MAIN);
    }
    void start(int level, const std::array<std::string, 10>& columns, const std::array<std::string, 5>& rows = {},
               int width = 540, int height = 960, const std::string& language = "en") {
        start(level, spidertest::arrangedStock(level, columns, rows), width, height, language);
    }
    // Sent to the background, the application saves and exits; the next launch takes the game up.
    void relaunch() {
        harness->deactivate();
        ASSERT_TRUE(harness->app().exiting());
        solitairetest::endRealGame(spider, main, harness);
        harness = std::make_unique<testsupport::Harness>(540, 960, "en");
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
        playUntilMain();
    }
    void TearDown() override {
        solitairetest::endRealGame(spider, main, harness);
        Spider::setRandomSource({});
    }

    // Frames until the game waits for the player with nothing moving.
    void playUntilMain() {
        for (int frames = 0; frames < 600 && (spider->currentStep() != Spider::STEP_MAIN || spider->tweenCount() > 0);
             ++frames)
            harness->step();
    }

    testsupport::Harness::Point centreOf(const std::shared_ptr<GpuSolitaireCard>& card) const {
        const auto point = spider->baseSprite()->localToGlobal({card->x(), card->y()});
        return {float(point.x), float(point.y)};
    }
    const std::shared_ptr<GpuSolitaireCard>& top(int column) const { return spider->tableaus().at(column).back(); }
    void tapCard(const std::shared_ptr<GpuSolitaireCard>& card) {
        const auto point = centreOf(card);
        harness->tap(point.x, point.y);
    }
    // Drags a column's top card onto another column's top card and waits for the table to settle.
    void moveTop(int from, int to) {
        harness->drag(centreOf(top(from)), centreOf(top(to)));
        playUntilMain();
    }
    void dealRow() {
        tapCard(spider->stocks().back());
        playUntilMain();
    }

    // Presses a toolbar button as a finger does, showing the toolbar first where it hides.
    void press(int index) {
        const auto& bar = spider->toolbar();
        if (!bar->shown()) {
            bar->show();
            harness->step(16, 30);
        }
        const auto box = bar->getItem(index)->bounds(nullptr);
        harness->tap(float(box.x + box.width / 2), float(box.y + box.height / 2));
    }
    bool enabled(int index) const { return spider->toolbar()->getItem(index)->enabled(); }

    std::filesystem::path shoot(const std::string& name) {
        const auto dir = std::filesystem::path(TEST_BINARY_DIR) / "scratch" / "spider_play";
        std::filesystem::create_directories(dir);
        const auto path = dir / (name + ".png");
        harness->saveScreenshot(path);
        return path;
    }

    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
};

}  // namespace solitairetest
