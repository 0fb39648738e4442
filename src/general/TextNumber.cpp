/*
 * Converts text and doubles to numbers under fixed rules. Text parsing signals failure with NaN,
 * which the 32-bit store then turns into 0. Decimal and leading-integer parsing is left to
 * rt::xml::TextNumber, while signed hexadecimal is handled here.
 */
#include "general/TextNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "rt/xml/TextNumber.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool hasHexPrefix(std::string_view s) {
    return s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
}

double applySign(bool negative, double v) { return negative ? -v : v; }

}

double TextNumber::wholeText(std::string_view text) {
    std::string_view s = trim(text);
    if (s.empty()) return 0;
    bool negative = false;
    std::string_view body = s;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (hasHexPrefix(body)) {
        std::string_view digits = body.substr(2);
        uint64_t v = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
        // Parsing stops at the first bad digit, so the end is checked too: "0x1G" is NaN, as are a
        // bare "0x" and a value over 64 bits.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return NaN;
        return applySign(negative, static_cast<double>(v));
    }
    // A decimal number that takes the whole text. Words such as "inf" or "nan" are no numbers.
    std::size_t length = 0;
    const std::optional<double> v = rt::xml::TextNumber::leadingNumber(s, &length);
    // The length check rejects trailing characters: "12px" parses 2 of 4 and gives NaN.
    return v && length == s.size() ? *v : NaN;
}

double TextNumber::leadingInteger(std::string_view text) {
    std::optional<int64_t> v = rt::xml::TextNumber::leadingInteger(text);
    return v ? static_cast<double>(*v) : NaN;
}

int32_t TextNumber::toInt32(double value) {
    // Values from 2^31 up come out negative: 3000000000 becomes -1294967296.
    return static_cast<int32_t>(toUint32(value));
}

uint32_t TextNumber::toUint32(double value) {
    if (!std::isfinite(value)) return 0;
    double t = std::trunc(value);
    double m = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of its input, so negatives are shifted into range before the cast: -1
    // becomes 4294967295.
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}
