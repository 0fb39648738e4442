#pragma once
#include <cstdint>

// One entry of a personal top-ten table: a score (or a play time in milliseconds) and the
// moment it was made, in milliseconds since 1970, always whole.
class HighScoreData {
public:
    explicit HighScoreData(std::int32_t score = 0, double date = 0) : score(score), date(date) {}

    std::int32_t score;
    double date;
};
