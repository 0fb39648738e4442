/*
 * Reads a number from the front of a text in two steps: takeSign() strips white space and one sign
 * from the caller's view, then std::from_chars reads the unsigned part and the sign is applied at
 * the end. Taking the sign by hand admits a plus, which from_chars refuses. A second sign is not
 * accepted, so "--5" gives nothing.
 */
#include "rt/xml/TextNumber.h"

#include <charconv>
#include <limits>

namespace rt::xml {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips leading white space and takes an optional sign; returns true for a minus.
bool takeSign(std::string_view& text)
{
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

}

std::optional<std::int64_t> TextNumber::leadingInteger(std::string_view text)
{
    const bool negative = takeSign(text);
    int base = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // from_chars does not take the prefix itself. After "0x" alone nothing is left, and the
        // parse below reports an invalid argument.
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error == std::errc::invalid_argument) return std::nullopt;
    // The negative side reaches one further: 9223372036854775808 is in range after a minus and
    // clamped without one.
    constexpr auto max = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (error == std::errc::result_out_of_range || magnitude > max + (negative ? 1 : 0))
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    // Subtracting while still unsigned wraps instead of overflowing, so even the lowest 64-bit
    // value comes out right.
    return negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
}

std::optional<double> TextNumber::leadingNumber(std::string_view text, std::size_t* length)
{
    const char* const start = text.data();
    const bool negative = takeSign(text);
    // from_chars would also accept "inf", "nan" and another minus, so a digit, or a point and a
    // digit, must come first.
    const bool digitFirst = !text.empty() && isDigit(text.front());
    const bool pointFirst = text.size() > 1 && text[0] == '.' && isDigit(text[1]);
    if (!digitFirst && !pointFirst) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves value untouched here, so the result is chosen from the exponent's sign:
    // "1e-400" gives 0, "1e400" infinity.
    if (error == std::errc::result_out_of_range) {
        // Beyond a double: a negative exponent means too small (0), anything else too large.
        const std::string_view matched(text.data(), std::size_t(end - text.data()));
        const auto e = matched.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < matched.size() && matched[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    // start was taken before takeSign() moved the view: "  -1.5px" gives 6. When no number is
    // found, length is not written.
    if (length) *length = std::size_t(end - start);
    return negative ? -value : value;
}

}
