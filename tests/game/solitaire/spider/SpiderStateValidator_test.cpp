/*
 * Tests the validator of saved games, which answers with an empty string for a sound state and
 * otherwise with a message naming the problem. A state produced by real play is first shown to be
 * sound, then copies of it are damaged in one way at a time and the message is compared. The
 * table, the shuffle order and the undo records are judged by check, the counters separately by
 * checkCounters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SpiderTesting.h"
#include "game/solitaire/spider/SpiderStateValidator.h"

namespace {

// A one-suit game past a clearing, a turn-up, a Joker pull and an undo: every kind of record.
SpiderState playedState() {
    SpiderGame game = spidertest::runReadyGame();
    // Column 6 shows the Ace and column 9 ends in King down to 2, so this move completes the run.
    // Settling then takes its 13 cards to the waste.
    game.moveRun(game.table().tableaus[6].back().id, 9);
    game.settle();
    const auto targets = SpiderRules::jokerTargets(game.table());
    // The first pull happens inside this condition, so it must stay even if the error handling
    // changes. After the undo the same target is pulled a second time.
    if (targets.empty() || !game.pullJoker(targets.front())) throw std::logic_error("no Joker to pull");
    game.settle();
    game.undo();
    game.pullJoker(targets.front());
    game.settle();
    return game.state();
}

TEST(SpiderStateValidatorTest, PlayAndFreshDealsAreSound) {
    const SpiderState played = playedState();
    EXPECT_EQ(SpiderStateValidator::check(played), "");
    EXPECT_EQ(SpiderStateValidator::checkCounters(played), "");
    // One cleared run of 13 cards proves that the played game really got past a clearing; the
    // waste cases below need those cards.
    EXPECT_EQ(played.table.waste.size(), 13u);
    for (int level : {1, 2, 3}) {
        SpiderGame game(spidertest::seededSource(static_cast<unsigned>(level)));
        game.newDeal(level);
        EXPECT_EQ(SpiderStateValidator::check(game.state()), "") << level;
    }
}

TEST(SpiderStateValidatorTest, EachKindOfDamageIsFound) {
    using Damage = std::function<void(SpiderState&)>;
    // The return type is spelled out so that the lambda yields the pile itself; without it a copy
    // would come back and the damage would be lost.
    auto pile = [](SpiderState& s, int c) -> SpiderTable::Pile& { return s.table.tableaus[static_cast<size_t>(c)]; };
    auto lastRecordPlace = [](SpiderState& s) -> GpuSolitaireCardLocation& { return s.sequences.back().cards.back(); };
    struct Case {
        const char* what;
        const char* says;
        Damage damage;
        bool onADeal = false;   // the played game's stock is empty
    };
    // The text in says is part of the expected message, so a case fails if another rule objects
    // first. Damage therefore has to leave the other rules intact: the changed face wraps with %
    // 13 to stay a real rank. Undoing the records must lead back to the deal that the shuffle
    // order gives, which is why both a lost first record and two swapped entries of the order end
    // in the same message.
    const std::vector<Case> cases = {
        {"a card twice", "lies twice", [&](SpiderState& s) { pile(s, 0)[0] = pile(s, 1)[0]; }},
        {"a card missing", "missing", [&](SpiderState& s) { pile(s, 0).erase(pile(s, 0).begin()); }},
        {"an id outside the deck", "no card has id", [&](SpiderState& s) { pile(s, 0)[0].id = 104; }},
        {"a negative id", "no card has id", [&](SpiderState& s) { pile(s, 0)[0].id = -1; }},
        {"a face that is not its id's", "another face", [&](SpiderState& s) { pile(s, 0)[0].number = (pile(s, 0)[0].number + 1) % 13; }},
        {"a mark of another level", "another face", [](SpiderState& s) { s.level = 3; }},
        {"a face-up card in the stock", "face up in the stock", [](SpiderState& s) { s.table.stock.front().backside = false; }, true},
        {"a stock of no whole rows", "the stock holds",
         [&](SpiderState& s) {
             // The card goes to the bottom of column 0, where a face-down card is allowed, so none
             // is missing or doubled. The stock drops from 40 to 39, which is no multiple of ten.
             pile(s, 0).insert(pile(s, 0).begin(), s.table.stock.back());
             s.table.stock.pop_back();
         },
         true},
        {"a stock of more than five rows", "the stock holds",
         [&](SpiderState& s) {
             // Takes the two lowest cards of each column, which are still face down, so the stock
             // grows from 40 to 60: whole rows, but six of them.
             for (int c = 0; c < 20; ++c) {
                 s.table.stock.push_back(pile(s, c % 10).front());
                 pile(s, c % 10).erase(pile(s, c % 10).begin());
             }
         },
         true},
        {"a face-down card in the waste", "face down in the waste", [](SpiderState& s) { s.table.waste[3].backside = true; }},
        {"a waste out of run order", "out of its run", [](SpiderState& s) { std::swap(s.table.waste[0], s.table.waste[1]); }},
        {"a face-down card over a face-up one", "face down over", [&](SpiderState& s) { pile(s, 0).back().backside = true; }},
        {"a level that is none", "no level", [](SpiderState& s) { s.level = 0; }},
        {"a shuffle order one short", "names 103 cards", [](SpiderState& s) { s.saveStocks.pop_back(); }},
        {"a shuffle order naming a card twice", "twice", [](SpiderState& s) { s.saveStocks[0] = s.saveStocks[1]; }},
        {"a shuffle order naming no card", "names no card", [](SpiderState& s) { s.saveStocks[0] = 200; }},
        {"a shuffle order that is another game's", "lead back", [](SpiderState& s) { std::swap(s.saveStocks[0], s.saveStocks[60]); }},
        {"a record naming no card", "can not find card", [&](SpiderState& s) { lastRecordPlace(s).cardId = 500; }},
        {"a record of an unknown pile", "pile that does not exist", [&](SpiderState& s) { lastRecordPlace(s).type = "foundation"; }},
        {"a record of a column past the ten", "pile that does not exist", [&](SpiderState& s) { lastRecordPlace(s).column = 12; }},
        {"a record index past its pile", "past the end", [&](SpiderState& s) { lastRecordPlace(s).index = 200; }},
        {"a record index below 0", "past the end", [&](SpiderState& s) { lastRecordPlace(s).index = -3; }},
        {"a record of the wrong face", "face up in the stock", [&](SpiderState& s) { s.sequences.front().cards.front().backside = false; }},
        {"the oldest record lost", "lead back", [](SpiderState& s) { s.sequences.erase(s.sequences.begin()); }},
        {"records out of order", "undo record", [](SpiderState& s) { std::swap(s.sequences[0], s.sequences[1]); }},
    };
    const SpiderState good = playedState();
    SpiderGame dealt(spidertest::seededSource(9));
    dealt.newDeal(3);
    // Leaves 40 cards in the stock and one record, for the cases that need a stock to damage.
    dealt.dealRow();
    for (const auto& c : cases) {
        SpiderState damaged = c.onADeal ? dealt.state() : good;
        // Without a sound start, the message found below could come from something other than the
        // damage.
        ASSERT_EQ(SpiderStateValidator::check(damaged), "");
        c.damage(damaged);
        EXPECT_NE(SpiderStateValidator::check(damaged).find(c.says), std::string::npos)
            << c.what << ": " << SpiderStateValidator::check(damaged);
    }
}

TEST(SpiderStateValidatorTest, CountersMustAgreeWithTheRecords) {
    const SpiderState good = playedState();
    struct Case {
        const char* what;
        std::function<void(SpiderCounters&)> damage;
    };
    const Case cases[] = {
        {"a score off by one", [](SpiderCounters& c) { c.coins += 1; }},
        {"a Joker more", [](SpiderCounters& c) { c.usedJoker += 1; }},
        {"a Joker less", [](SpiderCounters& c) { c.usedJoker -= 1; }},
        {"negative time", [](SpiderCounters& c) { c.time = -1; }},
        {"negative hints", [](SpiderCounters& c) { c.hints = -1; }},
        {"fewer moves than actions", [](SpiderCounters& c) { c.moves = 0; }},
    };
    for (const auto& c : cases) {
        SpiderState damaged = good;
        c.damage(damaged.counters);
        EXPECT_NE(SpiderStateValidator::checkCounters(damaged), "") << c.what;
        // Wrong counters alone must not make check reject the state, so the two checks have to
        // stay separate.
        EXPECT_EQ(SpiderStateValidator::check(damaged), "") << c.what << ": the saved game still reads";
    }
}

}
