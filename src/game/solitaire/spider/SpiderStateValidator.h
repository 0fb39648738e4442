#pragma once
#include <string>

#include "game/solitaire/spider/SpiderState.h"

// Checks a whole Spider game, as a saved game gives it or as play leaves it. Each check gives ""
// when all is well, else what is wrong, in words for the trace.
class SpiderStateValidator {
public:
    // The piles: each of the 104 cards exactly once, its mark and number those of its id at the
    // level, the stock face down in whole rows of ten, the waste face up in complete runs, and no
    // column with a face-down card over a face-up one.
    static std::string checkTable(const SpiderTable& table, int level);
    // The level 1 to 3, the table, the shuffle order naming each card once, and the undo
    // records: taken back one by one, newest first, each fits the table, leaves sound piles, and
    // the last leaves exactly the deal of the shuffle order.
    static std::string check(const SpiderState& state);
    // The counters agree with the records: the base score is the sum of their points, the Jokers
    // used are their Joker pulls, and no count is negative. A saved game need not pass this (its
    // counters are not covered by its check code); a game in play always does.
    static std::string checkCounters(const SpiderState& state);
};
