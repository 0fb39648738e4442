#pragma once
#include <cstdint>
#include <string_view>

// The two ways the framework turns texts into numbers, and its 32-bit integer store.
// Both are locale-free.
class TextNumber {
public:
    // The whole text, trimmed of white space, as a decimal number (sign, digits, fraction,
    // exponent) or as hexadecimal after "0x"; an empty text is 0; anything else is NaN.
    static double wholeText(std::string_view text);

    // Leading white space skipped, then an optional sign and decimal digits (hexadecimal after
    // "0x"), ending at the first other character; NaN when no digit starts the text.
    static double leadingInteger(std::string_view text);

    // The store into a 32-bit signed integer field: NaN and infinities give 0, a fraction is
    // cut toward zero, the rest wraps modulo 2^32.
    static int32_t toInt32(double value);

    // The same wrap into an unsigned 32-bit field.
    static uint32_t toUint32(double value);
};
