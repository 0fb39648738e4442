/*
 * Turns stored numbers into fixed-form text. Both play times go through wholeSeconds() and clock()
 * and differ only in how the hours are cut.
 */
#include "game/solitaire/spider/RecordTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "rt/app/WallClock.h"

namespace {

// Keeps the last two digits only: 5 gives "05" and 105 gives "05" too.
std::string twoDigits(long long value) {
    return std::string(1, char('0' + value / 10 % 10)) + char('0' + value % 10);
}

// Whole seconds of a stored time; a damaged negative or non-finite value shows as zero.
long long wholeSeconds(double ms) {
    if (!std::isfinite(ms) || ms < 0) return 0;
    // The cap keeps the cast to an integer within range for huge values.
    return static_cast<long long>(std::trunc(std::min(ms, 9e15) / 1000));
}

}

std::string RecordTexts::clock(long long seconds, long long hours) {
    return std::to_string(hours) + ":" + twoDigits(seconds % 3600 / 60) + ":" + twoDigits(seconds % 60);
}

std::string RecordTexts::averageTime(double ms) {
    const long long v = wholeSeconds(ms);
    return clock(v, v / 3600);
}

std::string RecordTexts::bestTime(double ms) {
    const long long v = wholeSeconds(ms);
    // 36061000 ms is 36061 s, or 10 hours, 1 minute and 1 second: "0:01:01" here, "10:01:01" as an
    // average.
    return clock(v, v / 3600 % 10);
}

std::string RecordTexts::rank(const std::vector<HighScoreData>& table, std::size_t n) {
    // Walks back over equal neighbours, so equal scores must be adjacent, and n must be a valid
    // index. Scores 50, 40, 40, 30 with n = 2 stop at first = 1, which gives " 2.".
    std::size_t first = n;
    while (first > 0 && table[first - 1].score == table[n].score) --first;
    std::string text = std::to_string(first + 1);
    if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
    return text + ".";
}

std::string RecordTexts::date(double ms) {
    const auto when = rt::app::WallClock::local(std::isfinite(ms) ? static_cast<int64_t>(ms) : 0);
    return std::to_string(when.year) + "-" + twoDigits(when.month) + "-" + twoDigits(when.day) + " " +
           twoDigits(when.hours) + ":" + twoDigits(when.minutes);
}
