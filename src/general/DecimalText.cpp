#include "general/DecimalText.h"

#include <charconv>
#include <limits>

#include "rt/xml/TextNumber.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}

std::string DecimalText::shortest(double value) {
    // Fixed notation keeps large whole values such as 300000 from turning into "3e+05".
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::optional<std::int64_t> DecimalText::leadingInteger(std::string_view text) {
    // The runtime's reader also takes "0x" hexadecimal; read as decimal, such a text is its 0.
    std::string_view body = text;
    while (!body.empty() && isSpace(body.front())) body.remove_prefix(1);
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
    if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return 0;
    return rt::xml::TextNumber::leadingInteger(text);
}

std::optional<std::int32_t> DecimalText::leadingInt32(std::string_view text) {
    const auto value = leadingInteger(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(*value);
}
