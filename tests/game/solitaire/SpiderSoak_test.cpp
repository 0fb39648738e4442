#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <random>

#include "SpiderTouchPlay.h"
#include "spider/SpiderTesting.h"

namespace {

using spiderplay::Spider;
using rt::gpu::Point;

// SPIDER_SOAK_ACTIONS sets how many actions the soak plays (a short run by default, for CI);
// SPIDER_SOAK_SEED picks another sequence.
int envNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

struct Screen {
    int width, height;
};
constexpr Screen SCREENS[] = {{360, 640}, {640, 360}, {480, 800}, {800, 480}, {800, 1280}, {1280, 800}};
constexpr int ACTIONS_PER_GAME = 150;
constexpr int STUCK_FRAMES = 120;   // far longer than any wait the game makes with nothing moving

// Random moves, deals and touches at random places and times (during flights and settling as
// well) on random deals, levels and screens. After every frame all 104 cards lie once in the
// piles, the piles on screen are the model's, resting cards stand at their places, the score is
// the sum of its records, nothing has thrown and the step machine is not stuck.
class SpiderSoakTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::app::setTraceSink([this](const std::string& line) {
            if (line.find("uncaught error") != std::string::npos || line.find("command stopped") != std::string::npos)
                errors += line + "\n";
        });
    }
    void TearDown() override {
        play.stop();
        rt::app::setTraceSink(nullptr);
    }

    // One frame already stepped by the harness: check what it left.
    void check() {
        ++frames;
        const std::string wrong = play.problems();
        if (!wrong.empty()) {
            std::string recent;
            for (const auto& line : history) recent += "\n  " + line;
            FAIL() << "frame " << frames << ", step " << play.spider->currentStep() << ", after " << action << ": " << wrong
                   << "\nlast inputs:" << recent;
        }
        ASSERT_EQ(errors, "") << "frame " << frames;
        ASSERT_FALSE(GameScreen::commands->stoppedByError());
        const bool idle = play.spider->currentStep() == Spider::STEP_NONE && play.spider->tweenCount() == 0;
        waiting = idle ? waiting + 1 : 0;
        ASSERT_LT(waiting, STUCK_FRAMES) << "the step machine waits for nothing";
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            play.harness->step();
            check();
        }
    }
    void touch(int phase, Point p) {
        const auto x = float(p.x), y = float(p.y);
        if (phase == 0) play.harness->touchBegin(0, x, y);
        else if (phase == 1) play.harness->touchMove(0, x, y);
        else play.harness->touchEnd(0, x, y);
        remember("frame " + std::to_string(frames) + " touch " + std::to_string(phase) + " at " + std::to_string(int(x)) + "," +
                 std::to_string(int(y)) + " step " + std::to_string(play.spider->currentStep()) + " held " +
                 std::to_string(play.spider->dragCards().size()));
        check();
    }
    void remember(std::string line) {
        history.push_back(std::move(line));
        if (history.size() > 24) history.pop_front();
    }
    Point anywhere() {
        return {std::uniform_real_distribution<double>(0, Spider::SCRSIZE_CX)(rng),
                std::uniform_real_distribution<double>(0, Spider::SCRSIZE_CY)(rng)};
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    Point edgeOf(int id) {
        const auto& card = play.spider->cards().at(size_t(id));
        const Point c = play.centre(card);
        return {c.x, c.y - play.cardSize().y / 2 + 3};
    }
    Point dropPoint(int column) {
        const Point top = play.spider->tableaus().at(column).empty() ? play.slot(column) : play.centre(column);
        return {top.x, top.y + play.cardSize().y};
    }

    // A legal move through a drag or two taps, a deal, a random touch, a pause, a turn of the
    // screen or a retry.
    void randomAction() {
        const auto moves = spidertest::legalMoves(play.spider->game().table());
        const int kind = pick(100);
        action = std::to_string(kind);
        remember("frame " + std::to_string(frames) + " action " + action);
        if (kind < 35 && !moves.empty()) {
            const auto [head, to] = moves[size_t(pick(int(moves.size())))];
            const Point from = edgeOf(head), target = dropPoint(to);
            touch(0, from);
            const int n = 1 + pick(6);
            for (int i = 1; i <= n; ++i) touch(1, {from.x + (target.x - from.x) * i / n, from.y + (target.y - from.y) * i / n});
            touch(2, target);
        } else if (kind < 50 && !moves.empty()) {
            const auto [head, to] = moves[size_t(pick(int(moves.size())))];
            play.tap(edgeOf(head));
            check();
            steps(pick(4));
            const auto& column = play.spider->tableaus().at(to);
            play.tap(column.empty() ? play.slot(to) : play.centre(to));
            check();
        } else if (kind < 58 && !play.spider->stocks().empty()) {
            play.tap(play.stock());
            check();
        } else if (kind < 85) {
            // A touch anywhere, held a while or moved about, lifted anywhere.
            Point p = anywhere();
            touch(0, p);
            for (int n = pick(8); n > 0; --n) {
                if (pick(3) == 0) steps(1 + pick(40));
                p = pick(2) ? anywhere() : Point{p.x + pick(40) - 20, p.y + pick(40) - 20};
                touch(1, p);
            }
            touch(2, pick(2) ? p : anywhere());
        } else if (kind < 97) {
            steps(1 + pick(30));
        } else if (kind < 99) {
            std::swap(screen.width, screen.height);
            play.harness->resize(screen.width, screen.height);
            check();
        } else {
            play.spider->prepareStage("retry");
            check();
        }
    }

    spiderplay::SpiderPlay play;
    std::mt19937 rng;
    Screen screen{};
    std::string errors;
    int frames = 0;
    int waiting = 0;
    std::string action;                // the kind of the action under way, for the report of a fault
    std::deque<std::string> history;   // the last inputs, for the same
};

TEST_F(SpiderSoakTest, ThousandsOfRandomActionsKeepTheGameWhole) {
    const int total = envNumber("SPIDER_SOAK_ACTIONS", 300);
    rng.seed(unsigned(envNumber("SPIDER_SOAK_SEED", 2026)));
    for (int done = 0, game = 0; done < total; ++game) {
        screen = SCREENS[pick(int(std::size(SCREENS)))];
        const int level = 1 + pick(3);
        SCOPED_TRACE("game " + std::to_string(game) + ", " + std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                     ", level " + std::to_string(level));
        play.start(screen.width, screen.height, level, spidertest::seededSource(unsigned(rng())), "spider_soak");
        for (int i = 0; i < ACTIONS_PER_GAME && done < total; ++i, ++done) {
            randomAction();
            if (HasFatalFailure() || HasFailure()) return;
        }
        play.stop();
    }
    std::printf("soak: %d actions, %d frames\n", total, frames);
}

}
