/*
 * Turns a date text into an instant: the text is lowered and split into tokens, each token is read
 * by its shape into one shared Fields, and the parts are then settled and combined. A token that
 * fits no shape, or a second date, time or zone, makes the whole text give nothing. Calendar and
 * clock ranges, such as month 13, are left to WallClock when the instant is made. A text with a
 * zone is read as UTC and shifted by the offset; one without goes through the local calendar.
 */
#include "rt/app/DateText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <vector>

#include "rt/app/WallClock.h"

namespace rt::app {

namespace {

constexpr std::array<std::string_view, 12> MONTHS = {"jan", "feb", "mar", "apr", "may", "jun",
                                                     "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr std::array<std::string_view, 7> WEEKDAYS = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// What the tokens of one text said; each part may be given once.
struct Fields {
    std::optional<WallClock::LocalDateTime> date;   // year, month and day only
    std::optional<WallClock::LocalDateTime> time;   // hours, minutes, seconds and ms only
    std::optional<int> zoneMinutes;
    std::optional<bool> pm;
    int monthByName = 0;
    std::vector<std::string_view> numbers;           // bare numbers: a day and a year beside a month name
};

// Neighbouring separators give empty parts: "a, b" split at blanks and commas is "a", "", "b".
// Even an empty text gives one empty part, so callers may read the first part unchecked. The parts
// are views and live only as long as the text.
std::vector<std::string_view> split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of(separators, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The whole piece must be consumed, so "12a" gives none. The default limit of four characters
// keeps the value far from overflow.
std::optional<int> digits(std::string_view s, size_t minLength = 1, size_t maxLength = 4) {
    if (s.size() < minLength || s.size() > maxLength) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Compares the first three letters only, so "mar" and "march" both match. The word must already be
// in lower case, as the names are.
int nameIndex(std::string_view word, const auto& names) {
    if (word.size() < 3) return -1;
    const auto it = std::find(names.begin(), names.end(), word.substr(0, 3));
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// A miss turns from -1 into 0, which callers take as no month; "mar" at index 2 becomes 3.
int monthNumber(std::string_view word) {
    return nameIndex(word, MONTHS) + 1;
}

// "+0900", "-9", "+05:30"
std::optional<int> offsetMinutes(std::string_view s) {
    if (s.size() < 2 || (s[0] != '+' && s[0] != '-')) return std::nullopt;
    const int sign = s[0] == '-' ? -1 : 1;
    s.remove_prefix(1);
    // The minutes start at 0 so that an offset of hours alone, such as "-9", passes the check
    // below; the hours must be read.
    std::optional<int> h, m = 0;
    if (const auto colon = s.find(':'); colon != std::string_view::npos) {
        h = digits(s.substr(0, colon), 1, 2);
        m = digits(s.substr(colon + 1), 2, 2);
    } else if (s.size() == 4) {
        h = digits(s.substr(0, 2));
        m = digits(s.substr(2));
    } else {
        h = digits(s, 1, 2);
    }
    if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
    // The sign covers the hours and minutes together: "-05:30" is -(5 * 60 + 30) = -330.
    return sign * (*h * 60 + *m);
}

bool readZone(std::string_view token, Fields& f) {
    if (f.zoneMinutes) return false;
    if (token.starts_with("gmt") || token.starts_with("utc")) token.remove_prefix(3);
    // A bare "gmt" or "utc" is empty by now and means offset zero.
    f.zoneMinutes = token.empty() ? std::optional<int>(0) : offsetMinutes(token);
    return f.zoneMinutes.has_value();
}

bool readTime(std::string_view token, Fields& f) {
    const auto parts = split(token, ":");
    if (f.time || parts.size() < 2 || parts.size() > 3) return false;
    WallClock::LocalDateTime t;
    const auto h = digits(parts[0], 1, 2);
    const auto m = digits(parts[1], 2, 2);
    if (!h || !m) return false;
    t.hours = *h;
    t.minutes = *m;
    if (parts.size() == 3) {
        const auto secondsAndFraction = split(parts[2], ".");
        const auto s = digits(secondsAndFraction[0], 2, 2);
        if (!s || secondsAndFraction.size() > 2) return false;
        t.seconds = *s;
        if (secondsAndFraction.size() == 2) {
            const std::string_view fraction = secondsAndFraction[1];
            const auto ms = digits(fraction, 1, 3);
            if (!ms) return false;
            // The fraction's digits count from the left: ".5" is 500 ms, ".25" is 250 and ".007"
            // is 7.
            t.milliseconds = *ms * (fraction.size() == 1 ? 100 : fraction.size() == 2 ? 10 : 1);
        }
    }
    f.time = t;
    return true;
}

bool setDate(Fields& f, std::optional<int> y, std::optional<int> m, std::optional<int> d) {
    // Callers pass their conversions unchecked, so a piece that failed to read is caught here.
    if (f.date || !y || !m || !d) return false;
    WallClock::LocalDateTime date;
    date.year = *y;
    date.month = *m;
    date.day = *d;
    f.date = date;
    return true;
}

// "2014/03/09", "03/09/2014", "Mar/09/2014", "09-Mar-2014"
bool readDateGroup(std::string_view token, Fields& f) {
    const auto p = split(token, "/-");
    if (p.size() != 3) return false;
    // A month name settles the order, then a leading four-digit year; what is left is month first,
    // so "03/09/2014" is March 9.
    if (const int m = monthNumber(p[0]); m > 0) return setDate(f, digits(p[2], 4), m, digits(p[1], 1, 2));
    if (const int m = monthNumber(p[1]); m > 0) return setDate(f, digits(p[2], 4), m, digits(p[0], 1, 2));
    if (p[0].size() == 4) return setDate(f, digits(p[0], 4), digits(p[1], 1, 2), digits(p[2], 1, 2));
    return setDate(f, digits(p[2], 4), digits(p[0], 1, 2), digits(p[1], 1, 2));
}

bool readWord(std::string_view word, Fields& f) {
    if (word.ends_with('.')) word.remove_suffix(1);
    if (word == "am" || word == "pm") {
        if (f.pm) return false;
        f.pm = word == "pm";
        return true;
    }
    if (const int m = monthNumber(word); m > 0) {
        if (f.monthByName) return false;
        f.monthByName = m;
        return true;
    }
    // A weekday is accepted but not stored, so one that disagrees with the date changes nothing.
    return nameIndex(word, WEEKDAYS) >= 0;
}

bool readToken(std::string_view token, Fields& f) {
    if (token.empty()) return true;
    // Zones are tested before times because "gmt+05:30" also holds a colon. A leading minus counts
    // as an offset only when a digit follows and no further slash or dash does.
    if (token.starts_with("gmt") || token.starts_with("utc") || token[0] == '+' ||
        (token[0] == '-' && token.size() > 1 && std::isdigit(static_cast<unsigned char>(token[1])) &&
         token.find_first_of("/-", 1) == std::string_view::npos))
        return readZone(token, f);
    if (token.find(':') != std::string_view::npos) return readTime(token, f);
    if (token.find_first_of("/-") != std::string_view::npos) return readDateGroup(token, f);
    if (std::isdigit(static_cast<unsigned char>(token[0]))) {
        f.numbers.push_back(token);
        return true;
    }
    return readWord(token, f);
}

// A month name takes its day and year from the bare numbers: the four-digit one is the year.
bool settleNamedMonth(Fields& f) {
    // Without a month name a bare number has no meaning, so one left over fails the text.
    if (!f.monthByName) return f.numbers.empty();
    if (f.numbers.size() != 2) return false;
    // After the swap the day is first and the year second, so "2014 mar 9" and "mar 9 2014" read
    // alike.
    if (f.numbers[0].size() == 4) std::swap(f.numbers[0], f.numbers[1]);
    return setDate(f, digits(f.numbers[1], 4), f.monthByName, digits(f.numbers[0], 1, 2));
}

// Runs after all tokens are read, since the marker may come before its time. A marker without a
// time fails, and so does an hour outside 1 to 12.
bool applyMeridiem(Fields& f) {
    if (!f.pm) return true;
    if (!f.time || f.time->hours < 1 || f.time->hours > 12) return false;
    // The remainder makes 12 count as 0: 12 AM is 0, 12 PM is 12 and 10 PM is 22.
    f.time->hours = f.time->hours % 12 + (*f.pm ? 12 : 0);
    return true;
}

// Lower case, and the ISO "T" between a date and a time made a blank.
std::string normalized(std::string_view text) {
    std::string s(text);
    for (size_t i = 0; i < s.size(); ++i) {
        // Digits are required on both sides so that the "t" in "sat" or "oct" stays a letter.
        const bool isoT = (s[i] == 'T' || s[i] == 't') && i > 0 && i + 1 < s.size() &&
                          std::isdigit(static_cast<unsigned char>(s[i - 1])) &&
                          std::isdigit(static_cast<unsigned char>(s[i + 1]));
        s[i] = isoT ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    }
    return s;
}

std::optional<Fields> readFields(std::string_view text) {
    // The bare numbers in Fields are views into this string, so settleNamedMonth must use them
    // before the return, and callers must not read them.
    const std::string s = normalized(text);
    Fields f;
    for (const auto token : split(s, " \t\r\n,")) {
        if (!readToken(token, f)) return std::nullopt;
    }
    if (!settleNamedMonth(f) || !applyMeridiem(f)) return std::nullopt;
    return f;
}

// A missing time leaves the defaults, which is midnight.
WallClock::LocalDateTime combine(const WallClock::LocalDateTime& date, const std::optional<WallClock::LocalDateTime>& time) {
    WallClock::LocalDateTime t = time.value_or(WallClock::LocalDateTime{});
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    return t;
}

}

std::optional<int64_t> DateText::parse(std::string_view text) {
    const auto f = readFields(text);
    if (!f || !f->date) return std::nullopt;
    const auto when = combine(*f->date, f->time);
    if (!f->zoneMinutes) return WallClock::fromLocal(when);
    const auto utc = WallClock::fromUtc(when);
    if (!utc) return std::nullopt;
    // Local time east of UTC is ahead, so the offset is subtracted: 18:05 at +0900 is 540 minutes
    // less, 09:05 UTC.
    return *utc - int64_t{*f->zoneMinutes} * 60000;
}

// A date or a zone in the text is refused, since the date comes from nowMs in local time. The
// result may lie before or after nowMs.
std::optional<int64_t> DateText::parseTimeToday(std::string_view text, int64_t nowMs) {
    const auto f = readFields(text);
    if (!f || !f->time || f->date || f->zoneMinutes) return std::nullopt;
    return WallClock::fromLocal(combine(WallClock::local(nowMs), f->time));
}

}
