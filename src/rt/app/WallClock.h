#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace rt::app {

// The wall clock and the device's local calendar (the process time zone, TZ). Tests may replace
// the source of the current time.
class WallClock {
public:
    struct LocalDateTime {
        int year = 1970;
        int month = 1;     // 1..12
        int day = 1;       // 1..31
        int hours = 0;     // 0..23
        int minutes = 0;
        int seconds = 0;
        int milliseconds = 0;
        int weekday = 4;   // 0 Sunday .. 6 Saturday
    };

    static int64_t nowMs();                              // ms since 1970-01-01 00:00 UTC
    static void setSource(std::function<int64_t()> source);   // nullptr: the system clock again

    static LocalDateTime local(int64_t ms);
    static LocalDateTime localNow() { return local(nowMs()); }
    // The instant of a local date and time (weekday ignored); none when the fields are out of
    // range or name a local time that does not exist.
    static std::optional<int64_t> fromLocal(const LocalDateTime& when);
    static std::optional<int64_t> fromUtc(const LocalDateTime& when);   // the same fields read as UTC
    static bool valid(const LocalDateTime& when);                        // a real calendar date and time
};

}
