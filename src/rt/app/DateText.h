#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace rt::app {

// Reads the date texts that item scripts carry. A text holds, in any order and separated by
// blanks or commas: a date ("2014/03/09", "2014-03-09", "03/09/2014", "Mar/09/2014", or a month
// name with a day and a four-digit year), an optional time of day ("18:05", "18:05:30",
// "18:05:30.250", with "AM"/"PM"), an optional zone ("GMT+0900", "UTC-05:30", "GMT", "+0900")
// and an optional weekday name. Without a zone the date is local time. "2014-03-09T18:05" works.
// Anything else, and impossible dates such as February 30, give no instant. Month and weekday
// names are English whatever the process locale, so the result never depends on it.
class DateText {
public:
    static std::optional<int64_t> parse(std::string_view text);   // ms since 1970-01-01 00:00 UTC

    // A time of day alone ("22:00", "7:30:15", "10:00 PM") as an instant on the local date of nowMs.
    static std::optional<int64_t> parseTimeToday(std::string_view text, int64_t nowMs);
};

}
