#pragma once

// The six live values of a Spider game, as the counters on the table show them.
struct SpiderCounters {
    bool operator==(const SpiderCounters&) const = default;

    int time = 0;        // play time in milliseconds
    int moves = 0;       // moves, deals, Joker pulls and undos
    int usedJoker = 0;
    int undoCount = 0;
    int coins = 0;       // the base score: the points given during play
    int hints = 0;       // hints counted, one per table state
};
