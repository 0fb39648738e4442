/*
 * Drives seeded Spider games through long runs of actions and compares the game with a small model
 * kept beside it. Each step may settle the table, takes one action and then checks the whole
 * state. The model is a stack of snapshots that undo must return to, a running sum of reported
 * scores that must equal the coins, and a flag telling whether the next hint should count.
 * Even-numbered games act at random, while odd-numbered ones try to win.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "SpiderTesting.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "game/solitaire/spider/SpiderStateValidator.h"

// Random legal and illegal actions on random deals, checking after each one that the game is
// sound and that its score is the sum of the points its changes reported. SPIDER_RULES_GAMES
// makes the run longer (the default keeps CI quick).
namespace {

// Records are only ever appended and taken off the end, so their count and the newest one's text
// tell them apart.
struct Snapshot {
    SpiderTable table;
    size_t records = 0;
    std::string newest;
    // Coins and used Jokers are kept because an undo restores them; the move and undo counts are
    // left out because an undo raises both.
    int coins = 0;
    int usedJoker = 0;
};

Snapshot snapshotOf(const SpiderGame& game) {
    const auto& records = game.state().sequences;
    return {game.table(), records.size(), records.empty() ? "" : records.back().save(), game.counters().coins,
            game.counters().usedJoker};
}

// How good a move is for a player who wants to win: building on its own suit from anywhere else
// first, then uncovering a card, then filling an empty column; 0 for a move that gains nothing.
int worth(const SpiderTable& table, int head, int to) {
    // The head must lie in a tableau column and the target must be a real column index, as neither
    // the lookup nor the indexing is checked here.
    const auto at = *table.find(head);
    const auto& from = table.tableaus[static_cast<size_t>(at.column)];
    const auto& onto = table.tableaus[static_cast<size_t>(to)];
    const SpiderCard& card = from[static_cast<size_t>(at.index)];
    const SpiderCard* below = at.index > 0 ? &from[static_cast<size_t>(at.index) - 1] : nullptr;
    // True when the run already sits on the next higher card of its own suit, such as a 5 on a 6,
    // so moving it would only break up a longer run.
    const bool onParent = below && !below->backside && below->mark == card.mark && below->number == card.number + 1;
    const bool uncovers = !below || below->backside;
    // Moving a whole column into an empty one only swaps which column is empty, so it is worth 0;
    // the move needs a face-down card beneath it to earn 1.
    if (onto.empty()) return uncovers && below ? 1 : 0;
    if (onto.back().mark == card.mark && !onParent) return 3;
    // Uncovering includes emptying the column. A 5 on a face-up 6 of another suit that goes to yet
    // another suit's 6 gets 0, which keeps the greedy player from shuttling cards back and forth.
    return uncovers ? 2 : 0;
}

class RandomPlay {
public:
    RandomPlay(unsigned seed, int level, bool greedy)
        : _rng(seed), _game(spidertest::seededSource(seed)), _greedy(greedy) {
        _game.newDeal(level);
    }

    // An unsettled table is left unsettled in about three steps of ten, so that actions are also
    // tried while the game has to refuse them. The check comes before the restart, so a won table
    // is checked too.
    void step(int n) {
        if (!_game.isSettled() && pick(10) < 7) take(_game.settle());
        if (_greedy) greedyStep();
        else randomStep();
        check(n);
        if (_game.checkGameClear()) {
            ++wins;
            restart();
        }
    }

    int wins = 0;
    int actions = 0;
    int runs = 0;

private:
    int pick(int n) { return static_cast<int>(_rng() % static_cast<unsigned>(n)); }

    // Settling belongs to the action before it, so its scores are added but it is neither counted
    // as an action nor given a snapshot of its own.
    void take(const std::vector<SpiderChange>& changes) {
        for (const auto& change : changes) {
            _events += change.score;
            runs += change.kind == SpiderChange::KIND_CLEAR ? 1 : 0;
        }
        _tableChanged = _tableChanged || !changes.empty();
    }

    // One change, checked against the table it left.
    void take(const std::optional<SpiderChange>& change) {
        // A refused action arrives here empty and leaves the model alone. An undo comes through
        // here as well, and its negated score brings the sum back down.
        if (!change) return;
        ++actions;
        _tableChanged = true;
        _events += change->score;
        for (const auto& moved : change->cards) {
            const auto now = _game.place(moved.cardId);
            ASSERT_TRUE(now);
            EXPECT_EQ(now->save(), moved.to.save());
        }
    }

    // An action the game must take exactly when `allowed`, and otherwise leave all as it was.
    template <typename Action>
    void act(bool allowed, Action action) {
        // The snapshot has to be taken before the action runs, because an accepted action makes it
        // the state that the matching undo must restore.
        const Snapshot before = snapshotOf(_game);
        const SpiderCounters counters = _game.counters();
        const auto change = action();
        EXPECT_EQ(change.has_value(), allowed);
        if (change) {
            _history.push_back(before);
            take(change);
        } else {
            EXPECT_EQ(_game.table(), before.table);
            EXPECT_EQ(_game.counters(), counters);
        }
    }

    void move() {
        const auto moves = spidertest::legalMoves(_game.table());
        // An empty list must stop here, since pick(0) would take a remainder by zero.
        if (moves.empty()) return;
        const auto [head, to] = moves[static_cast<size_t>(pick(static_cast<int>(moves.size())))];
        act(_game.isSettled(), [&] { return _game.moveRun(head, to); });
    }

    void randomStep() {
        // The limits are cumulative: below 45 is a move, 45 to 49 an arbitrary attempt, 50 to 61 a
        // deal, and only 99 restarts the game.
        const int r = pick(100);
        if (r < 45) move();
        else if (r < 50) tryAnything();
        else if (r < 62) deal();
        else if (r < 67) joker();
        else if (r < 85) undo();
        else if (r < 95) hint();
        else if (r < 99) _game.addPlayTime(pick(1000));
        else restart();
    }

    void greedyStep() {
        const int r = pick(100);
        if (r < 94) play();
        else if (r < 96) undo();
        else if (r < 98) hint();
        else _game.addPlayTime(pick(1000));
    }

    // A player trying to win: the best move, else a deal, else a Joker, else a new game.
    void play() {
        // Settling first is what allows the move below to be passed to act as certain to be
        // accepted.
        take(_game.settle());
        std::pair<int, int> best{-1, -1};
        int bestWorth = 0;
        for (const auto& [head, to] : spidertest::legalMoves(_game.table())) {
            const int w = worth(_game.table(), head, to);
            // Starting from 0 with a strict comparison skips moves that gain nothing and keeps the
            // first of several equally good ones.
            if (w > bestWorth) {
                best = {head, to};
                bestWorth = w;
            }
        }
        if (bestWorth > 0) return act(true, [&] { return _game.moveRun(best.first, best.second); });
        if (SpiderRules::dealRefusal(_game.table()) == SpiderRules::DEAL_ALLOWED) return deal();
        if (_game.jokersLeft() > 0 && !SpiderRules::jokerTargets(_game.table()).empty()) return joker();
        const auto moves = spidertest::legalMoves(_game.table());
        // No row can be dealt over an empty column, so a legal move is made even though it gains
        // nothing; with none left, the game is given up.
        if (SpiderRules::dealRefusal(_game.table()) == SpiderRules::DEAL_EMPTY_COLUMN && !moves.empty()) return move();
        restart();
    }

    void tryAnything() {
        // Heads run from -3 to 106 and columns from -1 to 10, so both reach past the valid 0 to
        // 103 and 0 to 9 at either end.
        const int head = pick(110) - 3;
        const int to = pick(12) - 1;
        const auto at = _game.place(head);
        const bool legal = at && at->type == "tableau" && SpiderRules::isLegalTarget(_game.table(), at->column, at->index, to);
        act(legal && _game.isSettled(), [&] { return _game.moveRun(head, to); });
    }

    void deal() {
        const bool allowed = SpiderRules::dealRefusal(_game.table()) == SpiderRules::DEAL_ALLOWED && _game.isSettled();
        act(allowed, [&] { return _game.dealRow(); });
    }

    void joker() {
        const auto targets = SpiderRules::jokerTargets(_game.table());
        // With no target a random column is still tried, and act then requires the pull to be
        // refused.
        const int column = targets.empty() ? pick(10) : targets[static_cast<size_t>(pick(static_cast<int>(targets.size())))];
        act(!targets.empty() && _game.jokersLeft() > 0 && _game.isSettled(), [&] { return _game.pullJoker(column); });
    }

    void undo() {
        if (!_game.canUndo()) {
            EXPECT_FALSE(_game.undo());
            return;
        }
        ASSERT_FALSE(_history.empty());
        const SpiderCounters counters = _game.counters();
        // The snapshot dates from before the action, so this one undo must also take back whatever
        // settling followed it.
        take(_game.undo());
        const Snapshot& before = _history.back();
        EXPECT_EQ(_game.table(), before.table);
        const Snapshot after = snapshotOf(_game);
        EXPECT_EQ(after.records, before.records);
        EXPECT_EQ(after.newest, before.newest);
        EXPECT_EQ(_game.counters().coins, before.coins);
        EXPECT_EQ(_game.counters().usedJoker, before.usedJoker);
        // These two counters go on from their values just before the undo instead of returning to
        // the snapshot's.
        EXPECT_EQ(_game.counters().undoCount, counters.undoCount + 1);
        EXPECT_EQ(_game.counters().moves, counters.moves + 1);
        _history.pop_back();
    }

    // The first hint shown after a change counts; an empty list counts nothing.
    void hint() {
        const int counted = _game.counters().hints;
        // This is worked out before showHints is called, because that call changes the counter
        // being compared.
        const bool counts = _tableChanged && !_game.hints().empty();
        EXPECT_EQ(_game.showHints().has_value(), !_game.hints().empty());
        EXPECT_EQ(_game.counters().hints, counted + (counts ? 1 : 0));
        if (counts) _tableChanged = false;
    }

    void restart() {
        if (pick(2) == 0) _game.retry();
        else _game.newDeal(1 + pick(3));
        ++actions;
        _tableChanged = true;
        _history.clear();
        _events = 0;
        // The saved stock ids are turned back into cards and dealt afresh, which must give the
        // same table after a retry as after a new deal.
        EXPECT_EQ(_game.table(), SpiderTable::deal([&] {
            SpiderTable::Pile stock;
            for (int id : _game.state().saveStocks) stock.push_back(SpiderCard::fromId(id, _game.level()));
            return stock;
        }()));
    }

    void check(int n) {
        const SpiderState& state = _game.state();
        ASSERT_EQ(SpiderStateValidator::checkTable(state.table, state.level), "");
        ASSERT_EQ(SpiderStateValidator::checkCounters(state), "");
        ASSERT_EQ(state.counters.coins, _events);
        // The game is won exactly when all 104 cards lie in the waste.
        EXPECT_EQ(_game.checkGameClear(), state.table.waste.size() == 104u);
        if (n % 64 == 0) {
            SpiderGame restored;   // as a saved game is taken up
            ASSERT_EQ(restored.restore(state), "");
            EXPECT_EQ(restored.table(), state.table);
            EXPECT_EQ(restored.counters(), state.counters);
        }
    }

    std::mt19937 _rng;
    SpiderGame _game;
    bool _greedy;
    std::vector<Snapshot> _history;
    long long _events = 0;
    bool _tableChanged = true;
};

int gamesToPlay() {
    const char* text = std::getenv("SPIDER_RULES_GAMES");
    // Games are numbered from 0, so 42 is the smallest count that includes number 41. Text that is
    // not a number gives 0, which is raised to one game.
    return text ? std::max(1, std::atoi(text)) : 42;   // the greedy player wins game 41
}

TEST(SpiderGamePropertyTest, RandomPlayKeepsEveryGameSoundAndItsScoreTheSumOfItsChanges) {
    const int games = gamesToPlay();
    int actions = 0;
    int wins = 0;
    int runs = 0;
    for (int g = 0; g < games; ++g) {
        const auto seed = static_cast<unsigned>(1000 + g);
        const bool greedy = g % 2 == 1;
        // The level changes with g % 3 and the style with g % 2, so any six games in a row cover
        // each pairing of level and style.
        RandomPlay play(seed, 1 + g % 3, greedy);
        for (int n = 0; n < (greedy ? 1000 : 400); ++n) {
            play.step(n);
            // A fatal assertion only leaves the helper it stands in, so the loop has to ask for it
            // here; the seed and step are enough to replay the failure.
            if (HasFatalFailure()) {
                ADD_FAILURE() << "seed " << seed << " step " << n;
                return;
            }
        }
        actions += play.actions;
        wins += play.wins;
        runs += play.runs;
    }
    RecordProperty("actions", actions);
    std::printf("%d games, %d changes, %d runs cleared, %d won\n", games, actions, runs, wins);
    // Without this the test could pass although no run was ever completed.
    EXPECT_GT(runs, 0);
}

}
