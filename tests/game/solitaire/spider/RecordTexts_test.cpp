/*
 * Checks the texts that record tables show: durations made from milliseconds, ranks shared by
 * equal scores, and dates in the local time zone. The cases sit on the edges, such as part
 * seconds, negative times and the step from nine to ten. The date test sets the process-wide TZ
 * variable, so it puts the old value back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "game/solitaire/spider/RecordTexts.h"

namespace {

TEST(RecordTextsTest, TimesShowHoursMinutesAndSeconds) {
    struct Case {
        double ms;
        const char* average;
        const char* best;
    };
    const Case cases[] = {
        {0, "0:00:00", "0:00:00"},
        {999, "0:00:00", "0:00:00"},
        {3725500, "1:02:05", "1:02:05"},              // one hour, two minutes, five and a half seconds
        {36000000 + 61000, "10:01:01", "0:01:01"},    // a best time keeps one digit of hours
        {-5000, "0:00:00", "0:00:00"},                // a damaged stored value
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordTexts::averageTime(c.ms), c.average) << c.ms;
        EXPECT_EQ(RecordTexts::bestTime(c.ms), c.best) << c.ms;
    }
}

TEST(RecordTextsTest, EqualEntriesShareTheRankOfTheFirst) {
    std::vector<HighScoreData> table{HighScoreData(9000, 1), HighScoreData(8000, 2), HighScoreData(8000, 3),
                                     HighScoreData(7000, 4)};
    std::vector<std::string> ranks;
    for (std::size_t n = 0; n < table.size(); ++n) ranks.push_back(RecordTexts::rank(table, n));
    EXPECT_EQ(ranks, (std::vector<std::string>{" 1.", " 2.", " 2.", " 4."}));

    std::vector<HighScoreData> full;
    for (int i = 0; i < 10; ++i) full.emplace_back(1000 - i, i);
    EXPECT_EQ(RecordTexts::rank(full, 9), "10.");
    // Entry 9 goes from 991 to 992, the score of entry 8, so it shares rank 9 and the space that
    // pads a single digit returns.
    full[9].score = full[8].score;
    EXPECT_EQ(RecordTexts::rank(full, 9), " 9.");
}

TEST(RecordTextsTest, DatesAreLocalYearMonthDayHoursMinutes) {
    const char* saved = std::getenv("TZ");
    // Copied, because setenv may change the memory that getenv points to.
    const std::string before = saved ? saved : "";
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    EXPECT_EQ(RecordTexts::date(1394355900000.0), "2014-03-09 18:05");   // 09:05 UTC
    EXPECT_EQ(RecordTexts::date(0), "1970-01-01 09:00");
    if (saved) setenv("TZ", before.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

}
