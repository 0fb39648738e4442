#include <gtest/gtest.h>

#include "SpiderTouchPlay.h"
#include "spider/SpiderSolver.h"
#include "spider/SpiderTesting.h"

namespace {

using spiderplay::Spider;
using rt::gpu::Point;
using spidertest::SolverAction;

constexpr unsigned SEED = 14;

// A one-suit deal won by the solver on the model, then played through the real game's touches:
// each move by a drag, by two taps or by the slide-selection balloon in turn, each deal by a tap
// on the stock. After every action the table, the counters and the waste are the model's.
class SpiderWinGameTest : public ::testing::Test {
protected:
    void TearDown() override { play.stop(); }

    std::vector<SolverAction> solvedLine() {
        SpiderGame game(spidertest::seededSource(SEED));
        game.newDeal(1);
        const auto line = spidertest::SpiderSolver().solve(game);
        if (!line) ADD_FAILURE() << "the solver found no win";
        return line.value_or(std::vector<SolverAction>{});
    }

    // Where a finger touches a card that may lie under others: its top edge, which shows.
    Point edgeOf(const ComMobileSolitaire::CardPtr& card) {
        return {play.centre(card).x, play.centre(card).y - play.cardSize().y / 2 + 3};
    }
    // Where the finger takes a held run so that it lies half a card below the column's top.
    Point dropPoint(int column) {
        const auto& pile = play.spider->tableaus().at(column);
        const Point top = pile.empty() ? play.slot(column) : play.centre(column);
        return {top.x, top.y + play.cardSize().y};
    }
    ComMobileSolitaire::CardPtr sprite(int id) { return play.spider->cards().at(size_t(id)); }

    void dragMove(const SolverAction& action) {
        play.drag(edgeOf(sprite(action.headId)), dropPoint(action.to));
    }
    void tapMove(const SolverAction& action) {
        play.tap(edgeOf(sprite(action.headId)));
        play.playUntilMain();
        ASSERT_EQ(play.spider->selectedCard(), sprite(action.headId));
        play.tap(play.spider->tableaus().at(action.to).empty() ? play.slot(action.to) : play.centre(action.to));
    }
    // Held still on the column's top card, the balloon opens; sliding up reaches the head of
    // the run, and sliding sideways takes that run out.
    void slideMove(const SolverAction& action) {
        const auto place = play.spider->game().place(action.headId).value();
        const int top = int(play.spider->tableaus().at(place.column).size()) - 1;
        Point finger = play.centre(place.column);
        play.begin(finger);
        play.harness->step(16, 32);
        ASSERT_EQ(play.spider->currentStep(), Spider::STEP_ZOOMING);
        const double step = play.spider->zoomingThreshold() + 0.5;   // touches arrive as floats
        for (int i = top; i > place.index; --i) {
            finger.y -= step;
            play.move(finger);
        }
        ASSERT_EQ(play.spider->zoomingIndex(), place.index) << top << " " << finger.y << " " << step;
        finger.x += 2 * step;
        play.move(finger);
        ASSERT_EQ(play.spider->currentStep(), Spider::STEP_MAIN);
        const Point to = dropPoint(action.to);
        play.move(to);
        play.end(to);
    }

    // Plays the first `count` actions of the line through touches, checking each against the model.
    void playLine(const std::vector<SolverAction>& line, size_t count) {
        SpiderGame expected(spidertest::seededSource(SEED));
        expected.newDeal(1);
        int moves = 0;
        for (size_t k = 0; k < count && k < line.size(); ++k) {
            SCOPED_TRACE("action " + std::to_string(k) + (line[k].deal ? " deal" : " move " + std::to_string(moves % 3)));
            const SolverAction& action = line[k];
            ASSERT_TRUE(spidertest::SpiderSolver::apply(expected, action));
            if (action.deal) {
                play.tap(play.stock());
            } else {
                switch (moves++ % 3) {
                case 0: dragMove(action); break;
                case 1: tapMove(action); break;
                default: slideMove(action); break;
                }
            }
            if (k + 1 == line.size()) return;
            play.playUntilMain();
            ASSERT_EQ(play.spider->game().table(), expected.table());
            ASSERT_EQ(play.problems(), "");
            EXPECT_EQ(play.spider->moves(), expected.counters().moves);
            EXPECT_EQ(play.spider->coins(), expected.counters().coins);
            EXPECT_EQ(play.spider->wastes().size(), expected.table().waste.size());
            EXPECT_FALSE(play.spider->selectedCard());
        }
    }

    spiderplay::SpiderPlay play;
};

TEST_F(SpiderWinGameTest, AOneSuitDealIsWonThroughTouches) {
    const auto line = solvedLine();
    ASSERT_FALSE(line.empty());
    play.start(360, 640, 1, spidertest::seededSource(SEED), "spider_win");
    playLine(line, line.size());
    for (int i = 0; i < 3000 && play.spider->currentStep() < Spider::STEP_CLEAR; ++i) play.harness->step();
    EXPECT_GE(play.spider->currentStep(), Spider::STEP_CLEAR);
    for (const auto& column : play.spider->tableaus()) EXPECT_TRUE(column.empty());
    EXPECT_TRUE(play.spider->stocks().empty());
    EXPECT_EQ(play.spider->wastes().size(), 104u);
    EXPECT_TRUE(play.spider->game().checkGameClear());
    EXPECT_EQ(play.spider->coins(), play.spider->game().counters().coins);
    EXPECT_EQ(play.spider->moves(), int(line.size()));
}

struct Screen {
    const char* name;
    int width, height;
};

// The same game part-played in each layout: the touches find their cards and columns on every
// table, and a picture of each game in progress is kept.
TEST_F(SpiderWinGameTest, AGameInProgressInEachLayout) {
    const auto line = solvedLine();
    for (const Screen screen : {Screen{"small_portrait", 360, 640}, Screen{"small_landscape", 640, 360},
                                Screen{"large_portrait", 800, 1280}, Screen{"large_landscape", 1280, 800}}) {
        SCOPED_TRACE(screen.name);
        play.start(screen.width, screen.height, 1, spidertest::seededSource(SEED), "spider_win");
        playLine(line, 12);
        play.harness->step(16, 2);
        play.shoot("spider_win", std::string("in_progress_") + screen.name);
        play.stop();
    }
}

}
