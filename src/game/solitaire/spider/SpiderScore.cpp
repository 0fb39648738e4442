/*
 * Turns the counters of a game into the rows of the score board and its final number. rows builds
 * the whole list, and total takes the number from its last row, so the two cannot disagree as long
 * as "Total" stays last.
 */
#include "game/solitaire/spider/SpiderScore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Counters read from a saved game can be anything: the products are taken wide and held in range.
int clamped(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

int penalty(int count, int points) { return clamped(static_cast<std::int64_t>(count) * points); }

}

int SpiderScore::timeBonus(int time) {
    const std::int64_t left = static_cast<std::int64_t>(TIME_VALUE) - time;
    // Only full steps of 100 count: at a time of 3,599,850 there are 150 left, and the integer
    // division makes that 1 point. At TIME_VALUE or later the bonus is 0.
    return left > 0 ? clamped(left / 100 * SCORE_TIME) : 0;
}

std::vector<SpiderScore::Row> SpiderScore::rows(const SpiderCounters& counters) {
    std::vector<Row> rows{{"Base Score", counters.coins}};
    auto add = [&rows](const char* name, int number) {
        if (number != 0) rows.push_back({name, number});
    };
    add("Time Bonus", timeBonus(counters.time));
    add("Hint Penalty", penalty(counters.hints, SCORE_HINT));
    add("Undo Penalty", penalty(counters.undoCount, SCORE_UNDO));
    add("Joker Penalty", penalty(counters.usedJoker, SCORE_JOKER));
    std::int64_t sum = 0;
    // Summed in 64 bits, since several rows already held at the ends of the int range would
    // overflow an int.
    for (const auto& row : rows) sum += row.number;
    rows.push_back({"", 0});
    rows.push_back({"Total", clamped(sum)});
    return rows;
}

int SpiderScore::total(const SpiderCounters& counters) { return rows(counters).back().number; }
