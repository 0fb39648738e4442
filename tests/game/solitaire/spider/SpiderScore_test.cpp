/*
 * Checks how a game's counters turn into the final score: as labelled rows, as one total and as a
 * time bonus on its own. countersOf fills in the counters, and tables of cases hold the expected
 * results. Together they fix the rate of the bonus and of each penalty, which rows drop out at
 * zero, and what happens at the limits of int.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/solitaire/spider/SpiderScore.h"

namespace {

using Rows = std::vector<SpiderScore::Row>;

SpiderCounters countersOf(int coins, int time, int hints = 0, int undos = 0, int jokers = 0) {
    SpiderCounters c;
    c.coins = coins;
    c.time = time;
    c.hints = hints;
    c.undoCount = undos;
    c.usedJoker = jokers;
    return c;
}

TEST(SpiderScoreTest, TheBoardRowsShowOnlyWhatIsNotZero) {
    struct Case {
        const char* what;
        SpiderCounters counters;
        Rows rows;
    };
    // Time is in milliseconds: 40 minutes leave 1200000 of the hour's 3600000, and one point per
    // 100 ms gives 12000. In the penalty case 90000 + 6000 - 3*100 - 2*500 - 1*2000 = 92700.
    const Case cases[] = {
        {"won in 40 minutes without help", countersOf(103000, 40 * 60 * 1000),
         {{"Base Score", 103000}, {"Time Bonus", 12000}, {"", 0}, {"Total", 115000}}},
        {"won after more than an hour", countersOf(103000, 3600001), {{"Base Score", 103000}, {"", 0}, {"Total", 103000}}},
        {"exactly an hour", countersOf(500, 3600000), {{"Base Score", 500}, {"", 0}, {"Total", 500}}},
        {"less than 100 ms short of an hour", countersOf(500, 3599901), {{"Base Score", 500}, {"", 0}, {"Total", 500}}},
        {"every penalty",
         countersOf(90000, 3000000, 3, 2, 1),
         {{"Base Score", 90000},
          {"Time Bonus", 6000},
          {"Hint Penalty", -300},
          {"Undo Penalty", -1000},
          {"Joker Penalty", -2000},
          {"", 0},
          {"Total", 92700}}},
        {"a base score of 0 still shows", countersOf(0, 3600000, 0, 1),
         {{"Base Score", 0}, {"Undo Penalty", -500}, {"", 0}, {"Total", -500}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpiderScore::rows(c.counters), c.rows) << c.what;
        EXPECT_EQ(SpiderScore::total(c.counters), c.rows.back().number) << c.what;
    }
}

TEST(SpiderScoreTest, TheTimeBonusCountsWhole100MsUnderAnHour) {
    struct Case {
        int time, bonus;
    };
    // Division drops the remainder: 101 ms leave 3599899, which gives 35998. Past the hour the
    // bonus stays 0 instead of going negative.
    const Case cases[] = {{0, 36000}, {99, 35999}, {100, 35999}, {101, 35998}, {2400000, 12000}, {3599899, 1},
                          {3599900, 1}, {3599901, 0}, {INT_MAX, 0}};
    for (const auto& c : cases) EXPECT_EQ(SpiderScore::timeBonus(c.time), c.bonus) << c.time;
}

TEST(SpiderScoreTest, CountersFromOutsideNeverOverflowTheTotal) {
    EXPECT_EQ(SpiderScore::total(countersOf(INT_MAX, 0)), INT_MAX);
    EXPECT_EQ(SpiderScore::total(countersOf(0, 3600000, INT_MAX, INT_MAX, INT_MAX)), INT_MIN);
    // At exactly an hour there is no bonus row, so the hint penalty directly follows the base
    // score at index 1.
    const Rows rows = SpiderScore::rows(countersOf(0, 3600000, INT_MAX));
    EXPECT_EQ(rows[1], (SpiderScore::Row{"Hint Penalty", INT_MIN}));
}

}
