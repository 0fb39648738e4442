#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Plain decimal numbers in stored text, read and written the same way whatever the locale.
class DecimalText {
public:
    // The shortest decimal that reads back as the same double, never with an exponent:
    // "1.5", "400000", "0.1".
    static std::string shortest(double value);

    // Leading white space skipped, an optional sign, then decimal digits up to the first other
    // character. No digit gives nothing; digits past the 64-bit range give the nearest end of it.
    static std::optional<std::int64_t> leadingInteger(std::string_view text);

    // leadingInteger, when it fits a 32-bit signed integer; a value outside that range gives nothing.
    static std::optional<std::int32_t> leadingInt32(std::string_view text);
};
