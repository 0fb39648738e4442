#pragma once
#include <string>
#include <vector>

#include "game/solitaire/spider/HighScoreData.h"

// The texts the My Records screen shows for stored values: play times, ranks and entry dates.
// All of them are built from numbers, digit by digit, whatever the locale.
class RecordTexts {
public:
    RecordTexts() = delete;

    // h:mm:ss of whole seconds; the hours unpadded (the average time).
    static std::string averageTime(double ms);
    // As averageTime, but the hours kept to one digit (a best time of ten hours or more wraps).
    static std::string bestTime(double ms);
    // The competition rank of entry n (1 + the position of the first entry equal to it), padded
    // on the left to two characters and followed by ".": " 1.", " 2.", " 2.", " 4.", "10.".
    static std::string rank(const std::vector<HighScoreData>& table, std::size_t n);
    // The local date and time of day, "2014-03-09 18:05".
    static std::string date(double ms);

private:
    static std::string clock(long long seconds, long long hours);
};
