/*
 * Checks date parsing and local calendar fields against fixed instants in milliseconds since 1970.
 * Texts that name a zone need no setup, while the local-time tests first set the process zone
 * through a scoped helper. The wall clock's source is replaced for one reading, so that "now" is a
 * known value.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "rt/app/DateText.h"
#include "rt/app/WallClock.h"

using rt::app::DateText;
using rt::app::WallClock;

namespace {

// 18:05 in Japan is 09:05 UTC, nine hours earlier.
constexpr int64_t MARCH_9_2014_1805_JST = 1394355900000;

// The calendar tests need a known zone; each puts the process zone back when it ends.
class InZone {
public:
    explicit InZone(const char* tz) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~InZone() {
        // A variable that was not set is removed again, since an empty TZ is not the same as none.
        _old ? setenv("TZ", _old->c_str(), 1) : unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> _old;
};

}

// The offset is subtracted to get UTC: 23:59:59 at -0530 is 05:29:59 on the next day. A date alone
// means midnight, and dates before 1970 give negative values.
TEST(DateText, TextsWithAZone) {
    const std::pair<const char*, int64_t> cases[] = {
        {"2014/03/09 18:05:00 GMT+0900", MARCH_9_2014_1805_JST},
        {"2014/3/9 18:05 GMT+0900", MARCH_9_2014_1805_JST},
        {"2014-03-09 18:05:30.250 UTC+09:00", MARCH_9_2014_1805_JST + 30250},
        {"03/09/2014 18:05:00 GMT+0900", MARCH_9_2014_1805_JST},
        {"Sun Mar 9 18:05:00 GMT+0900 2014", MARCH_9_2014_1805_JST},
        {"Mar 9, 2014 6:05 PM GMT+0900", MARCH_9_2014_1805_JST},
        {"Mar/09/2014 18:05 +0900", MARCH_9_2014_1805_JST},
        {"2014-03-09T18:05:00 GMT+0900", MARCH_9_2014_1805_JST},
        {"2012/02/29 GMT", 1330473600000},
        {"2011/12/31 23:59:59 GMT-0530", 1325395799000},
        {"1969/12/31 GMT+0000", -86400000},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(DateText::parse(text), expected) << text;
}

TEST(DateText, BadTextsGiveNoInstant) {
    const char* cases[] = {
        "", "   GMT+0900", "hello GMT+0900", "2014/13/01 GMT+0900", "2013/02/29 GMT+0900",
        "2014/03/09 24:00 GMT+0900", "2014/03/09 18:60 GMT+0900", "2014/03/09 18:05 GMT+2500",
        "14/03/09 GMT+0900", "2014/03/09 18:05 GMT+0900 GMT+0900", "2014/03/09 2014/03/10 GMT+0900",
        "Mar 2014 GMT+0900", "2014/03/09 13:00 PM GMT+0900", "2014/03/09 18:05:00:00 GMT+0900",
        "99999999999999999999/1/1 GMT",
    };
    for (const char* text : cases) EXPECT_EQ(DateText::parse(text), std::nullopt) << text;
}

TEST(DateText, TextWithoutAZoneIsLocalTime) {
    InZone tokyo("JST-9");
    EXPECT_EQ(DateText::parse("2014/03/09 18:05"), MARCH_9_2014_1805_JST);
    // The zones nest: this one is undone first, back to JST-9, and then tokyo restores the
    // original. In this notation the sign is reversed, so JST-9 lies nine hours ahead of UTC.
    InZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(DateText::parse("2014/03/30 02:30"), std::nullopt);   // skipped by the clocks going forward
}

TEST(DateText, TimeOfDayIsReadOnTodaysLocalDate) {
    InZone tokyo("JST-9");
    constexpr int64_t march9At2200 = 1394370000000;
    EXPECT_EQ(DateText::parseTimeToday("22:00", MARCH_9_2014_1805_JST), march9At2200);
    EXPECT_EQ(DateText::parseTimeToday(" 10:00 PM ", MARCH_9_2014_1805_JST), march9At2200);
    // Midnight is 22 hours before 22:00, and the text adds one second.
    EXPECT_EQ(DateText::parseTimeToday("0:00:01", MARCH_9_2014_1805_JST), march9At2200 - 22 * 3600000 + 1000);
    for (const char* bad : {"", "22", "24:00", "tonight", "2014/03/09 22:00", "22:00 GMT+0900"})
        EXPECT_EQ(DateText::parseTimeToday(bad, MARCH_9_2014_1805_JST), std::nullopt) << bad;
}

TEST(WallClock, LocalFieldsAndReplacedSource) {
    InZone tokyo("JST-9");
    WallClock::setSource([] { return MARCH_9_2014_1805_JST + 250; });
    const auto now = WallClock::localNow();
    // Null brings back the real clock, which the last check relies on.
    WallClock::setSource(nullptr);
    EXPECT_EQ((std::array{now.year, now.month, now.day, now.hours, now.minutes, now.seconds, now.milliseconds, now.weekday}),
              (std::array{2014, 3, 9, 18, 5, 0, 250, 0}));
    EXPECT_EQ(WallClock::fromLocal(now), MARCH_9_2014_1805_JST + 250);
    // One millisecond before the epoch must round down to second 59 and millisecond 999, not
    // toward zero.
    const auto beforeEpoch = WallClock::local(-1);   // 1970-01-01 08:59:59.999 in Tokyo
    EXPECT_EQ((std::array{beforeEpoch.hours, beforeEpoch.seconds, beforeEpoch.milliseconds}), (std::array{8, 59, 999}));
    EXPECT_GT(WallClock::nowMs(), MARCH_9_2014_1805_JST);
}
