/*
 * Converts between epoch milliseconds and calendar fields, using chrono for UTC and the C library
 * for local time. Both ways to an instant check the fields first, so bad ones give none instead of
 * carrying into the next unit. The current time comes from the replaced source when one is set,
 * otherwise from the system clock.
 */
#include "rt/app/WallClock.h"

#include <chrono>
#include <ctime>

namespace rt::app {

namespace {

std::function<int64_t()>& replacedSource() {
    static std::function<int64_t()> source;
    return source;
}

// Rounds down where C++ division rounds toward zero: -1 ms gives second -1, leaving 999 ms, so the
// milliseconds are not negative before 1970.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::chrono::year_month_day calendarDate(const WallClock::LocalDateTime& t) {
    using namespace std::chrono;
    return year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
}

}

bool WallClock::valid(const LocalDateTime& t) {
    // Month and day are tested before calendarDate casts them to unsigned, where a negative could
    // come out as a plausible number.
    return t.month >= 1 && t.day >= 1 && calendarDate(t).ok() && t.hours >= 0 && t.hours < 24 && t.minutes >= 0 &&
           t.minutes < 60 && t.seconds >= 0 && t.seconds < 60 && t.milliseconds >= 0 && t.milliseconds < 1000;
}

std::optional<int64_t> WallClock::fromUtc(const LocalDateTime& when) {
    if (!valid(when)) return std::nullopt;
    using namespace std::chrono;
    const auto instant = sys_days(calendarDate(when)) + hours(when.hours) + minutes(when.minutes) +
                         seconds(when.seconds) + milliseconds(when.milliseconds);
    return duration_cast<milliseconds>(instant.time_since_epoch()).count();
}

int64_t WallClock::nowMs() {
    if (replacedSource()) return replacedSource()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::setSource(std::function<int64_t()> source) {
    replacedSource() = std::move(source);
}

WallClock::LocalDateTime WallClock::local(int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(floorDiv(ms, 1000));
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
            static_cast<int>(ms - floorDiv(ms, 1000) * 1000), tm.tm_wday};
}

std::optional<int64_t> WallClock::fromLocal(const LocalDateTime& when) {
    if (!valid(when)) return std::nullopt;
    std::tm tm{};
    tm.tm_year = when.year - 1900;
    tm.tm_mon = when.month - 1;
    tm.tm_mday = when.day;
    tm.tm_hour = when.hours;
    tm.tm_min = when.minutes;
    tm.tm_sec = when.seconds;
    // A negative value has mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&tm);
    // mktime moves a time that falls in a daylight-saving gap; such a local time never happens.
    if (tm.tm_hour != when.hours || tm.tm_min != when.minutes || tm.tm_mday != when.day) return std::nullopt;
    return static_cast<int64_t>(seconds) * 1000 + when.milliseconds;
}

}
