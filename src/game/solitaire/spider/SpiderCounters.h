#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// The six live values of a Spider game, as the counters on the table show them.
struct SpiderCounters {
    bool operator==(const SpiderCounters&) const = default;

    // A counter changed by an amount, stopping at the ends of int instead of wrapping: a saved
    // game may hold any count up to the limit, and play goes on from there.
    static int added(int counter, std::int64_t amount) {
        return static_cast<int>(std::clamp<std::int64_t>(counter + amount, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
    }

    int time = 0;        // play time in milliseconds
    int moves = 0;       // moves, deals, Joker pulls and undos
    int usedJoker = 0;
    int undoCount = 0;
    int coins = 0;       // the base score: the points given during play
    int hints = 0;       // hints counted, one per table state
};
