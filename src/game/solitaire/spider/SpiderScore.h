#pragma once
#include <string>
#include <vector>

#include "game/solitaire/spider/SpiderCounters.h"

// The points of a Spider game: those given during play, and the rows of the score board, where
// the time bonus and the penalties are applied once to the base score.
class SpiderScore {
public:
    static constexpr int SCORE_MOVE = -10;     // each run moved between columns
    static constexpr int SCORE_OPEN = 100;     // each card turned face up
    static constexpr int SCORE_WASTE = 1000;   // each card of a cleared run
    static constexpr int SCORE_TIME = 1;       // each full 100 ms of play under an hour
    static constexpr int SCORE_HINT = -100;
    static constexpr int SCORE_UNDO = -500;
    static constexpr int SCORE_JOKER = -2000;
    static constexpr int TIME_VALUE = 3600000;

    struct Row {
        bool operator==(const Row&) const = default;
        std::string name;
        int number = 0;
    };

    static int timeBonus(int time);
    // "Base Score", then "Time Bonus", "Hint Penalty", "Undo Penalty" and "Joker Penalty" each
    // only when it is not 0 (the bonus only when positive), an empty row, and "Total".
    static std::vector<Row> rows(const SpiderCounters& counters);
    // The sum of the rows above "Total", held to the 32-bit range.
    static int total(const SpiderCounters& counters);
};
