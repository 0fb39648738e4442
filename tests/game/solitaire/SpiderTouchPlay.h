#pragma once
// The real application playing a game of Spider through touches, with the checks that the table
// on screen is the model's and that the model holds together.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <string>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Sprite.h"
#include "support/Harness.h"
#include "RealGameRun.h"
#include "SpiderNewGame.h"
#include "support/TestPaths.h"

namespace spiderplay {

using Spider = ComSpiderSolitaire;
using rt::gpu::Point;

class SpiderPlay {
public:
    // Starts the application on a new deal of that level from that source and waits until the
    // game is played.
    void start(int width, int height, int level, SpiderShuffle::Source source, const std::string& scratch = "spider_play") {
        Spider::setRandomSource(std::move(source));
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                            testpaths::scratchDir(scratch)));
        harness = std::make_unique<testsupport::Harness>(width, height, "en");
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
        solitairetest::startNewGame(*harness, *spider, level - 1);   // the New Game dialog's row of that suit count
        playUntilMain();
        ASSERT_EQ(spider->currentStep(), Spider::STEP_MAIN);
    }
    void stop() {
        if (spider) solitairetest::endRealGame(spider, main, harness);
        Spider::setRandomSource({});
    }

    // Frames until the game waits for the player with nothing moving.
    int playUntilMain(int limit = 600) {
        int frames = 0;
        for (; frames < limit && (spider->currentStep() != Spider::STEP_MAIN || spider->tweenCount() > 0); ++frames)
            harness->step();
        return frames;
    }

    const ComMobileSolitaire::CardPtr& card(int column, int index = -1) const {
        const auto& pile = spider->tableaus().at(column);
        return pile.at(index < 0 ? pile.size() + index : size_t(index));
    }
    Point centre(const ComMobileSolitaire::CardPtr& card) const {
        return spider->baseSprite()->localToGlobal({card->x(), card->y()});
    }
    Point centre(int column, int index = -1) const { return centre(card(column, index)); }
    Point slot(int column) const { return spider->baseSprite()->localToGlobal(spider->getTableauCardPos(column, 0).value()); }
    Point stock() const { return centre(spider->stocks().back()); }
    Point cardSize() const { return spider->layoutPoint("cardSize").value(); }

    void begin(Point p) { harness->touchBegin(0, float(p.x), float(p.y)); }
    void move(Point p) { harness->touchMove(0, float(p.x), float(p.y)); }
    void end(Point p) { harness->touchEnd(0, float(p.x), float(p.y)); }
    void tap(Point p) { harness->tap(float(p.x), float(p.y)); }
    void drag(Point from, Point to, int steps = 8) { harness->drag({float(from.x), float(from.y)}, {float(to.x), float(to.y)}, steps); }

    void shoot(const std::string& dirName, const std::string& name) {
        const auto dir = std::filesystem::path(TEST_BINARY_DIR) / "scratch" / dirName;
        std::filesystem::create_directories(dir);
        harness->saveScreenshot(dir / (name + ".png"));
    }

    // What is wrong with the game as it stands, "" when nothing: all 104 cards lie once in the
    // piles and each pile on screen holds the model's cards; once the game waits for the player
    // with nothing moving, every card shows its side and stands at its place, each column's cards
    // each over the one before; and the score is the sum of the points of the undo records.
    std::string problems() const {
        const SpiderGame& game = spider->game();
        const SpiderTable& table = game.table();
        if (spider->cards().size() != 104u) return "cards: " + std::to_string(spider->cards().size());
        const bool atRest = spider->currentStep() == Spider::STEP_MAIN && spider->tweenCount() == 0 && spider->dragCards().empty();
        std::map<int, int> seen;
        std::string wrong;
        const auto checkPile = [&](const ComMobileSolitaire::Pile& shown, const SpiderTable::Pile& model, const std::string& name) {
            if (shown.size() != model.size()) {
                wrong += name + " holds " + std::to_string(shown.size()) + " of " + std::to_string(model.size()) + "; ";
                return;
            }
            for (size_t i = 0; i < shown.size(); ++i) {
                ++seen[shown[i]->id];
                if (shown[i]->id != model[i].id) wrong += name + " card " + std::to_string(i) + " is another; ";
                if (!atRest) continue;   // a dealt card flies face down until it sets off
                if (shown[i]->backside() != model[i].backside) wrong += name + " card " + std::to_string(i) + " shows the wrong side; ";
                const auto place = spider->getCardPos(shown[i]);
                if (!place || shown[i]->x() != place->x || shown[i]->y() != place->y)
                    wrong += name + " card " + std::to_string(i) + " stands off its place; ";
                if (i > 0 && name != "stock" && name != "waste" &&
                    spider->baseSprite()->getChildIndex(shown[i]) < spider->baseSprite()->getChildIndex(shown[i - 1]))
                    wrong += name + " card " + std::to_string(i) + " lies under the one before (" +
                             std::to_string(spider->baseSprite()->getChildIndex(shown[i])) + " < " +
                             std::to_string(spider->baseSprite()->getChildIndex(shown[i - 1])) + "); ";
            }
        };
        for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c)
            checkPile(spider->tableaus().at(c), table.tableaus[c], "column " + std::to_string(c));
        checkPile(spider->stocks(), table.stock, "stock");
        checkPile(spider->wastes(), table.waste, "waste");
        if (seen.size() != 104u) wrong += "distinct cards: " + std::to_string(seen.size()) + "; ";
        const auto& records = game.state().sequences;
        const int sum = std::accumulate(records.begin(), records.end(), 0, [](int s, const auto& r) { return s + r.score; });
        if (sum != game.counters().coins) wrong += "score " + std::to_string(game.counters().coins) + " is not its records' " + std::to_string(sum) + "; ";
        return wrong;
    }

    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
};

}
