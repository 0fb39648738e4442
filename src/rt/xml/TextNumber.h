#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rt::xml {

// Numbers at the start of a text, read the same way whatever the locale.
class TextNumber {
public:
    // Leading white space skipped, an optional sign, then decimal digits or, after "0x" or "0X",
    // hexadecimal digits, up to the first other character. No digit (also none after "0x")
    // gives nothing; digits past the 64-bit range give the nearest end of it.
    static std::optional<std::int64_t> leadingInteger(std::string_view text);

    // Leading white space skipped, an optional sign, digits with an optional fraction and
    // exponent ("12", "-0.5", ".5", "1e3"), up to the first other character. No digit gives
    // nothing; words such as "inf" or "nan" are no numbers. Beyond a double, a negative exponent
    // gives 0 and anything else infinity. length, when given, receives how many characters of
    // text the number took, white space and sign included.
    static std::optional<double> leadingNumber(std::string_view text, std::size_t* length = nullptr);
};

}
