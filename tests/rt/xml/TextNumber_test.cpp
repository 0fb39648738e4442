/*
 * Checks how integers and decimal numbers are read from the start of a text, ignoring what follows
 * them. Text that starts with no number gives no value, which keeps it apart from a real zero. The
 * last test changes the process locale for a while to show that the decimal point does not depend
 * on it.
 */
#include "rt/xml/TextNumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using rt::xml::TextNumber;

namespace {

TEST(TextNumber, LeadingInteger)
{
    // White space may come before the sign but not after it, \"0x\" needs at least one hexadecimal
    // digit, and values out of range stop at the nearest limit.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"42", 42},        {"  42abc", 42},    {"-7", -7},          {"+3", 3},
        {"\t\n 4 5", 4},   {"0x1F", 31},       {"-0XfG", -15},      {"1.9", 1},
        {"007", 7},        {"", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt},
        {"0x", std::nullopt}, {"0xZ", std::nullopt}, {"- 5", std::nullopt},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"-99999999999999999999", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(TextNumber::leadingInteger(text), expected) << text;
}

TEST(TextNumber, LeadingNumber)
{
    // Hexadecimal is not read here, so \"0x10\" gives the 0 before the x, and an exponent without
    // digits is left out, so \"1e\" gives 1.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"0.5", 0.5},      {"1", 1},          {" -1.25e2x", -125}, {".5", 0.5},
        {"5.", 5},         {"1e", 1},         {"+2", 2},           {"0x10", 0},
        {"1e-999", 0},     {"", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"-", std::nullopt}, {".", std::nullopt}, {"e5", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(TextNumber::leadingNumber(text), expected) << text;
    EXPECT_EQ(TextNumber::leadingNumber("1e999"), std::numeric_limits<double>::infinity());

    // The length counts the white space and sign before the number, and nothing after it.
    const std::pair<const char*, std::size_t> lengths[] = {{" -1.25e2x", 8}, {"1e", 1}, {"5.", 2}, {"+.5 ", 3}};
    for (const auto& [text, expected] : lengths) {
        // Starts at a value none of the cases expects, so a length that was never written fails
        // the check.
        std::size_t length = 99;
        TextNumber::leadingNumber(text, &length);
        EXPECT_EQ(length, expected) << text;
    }
}

TEST(TextNumber, IgnoresTheLocale)
{
    // A locale with a decimal comma, where one is installed; the C locale otherwise.
    const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(TextNumber::leadingNumber("0.75"), 0.75);
    // The comma ends the number even where the locale uses it as the decimal sign.
    EXPECT_EQ(TextNumber::leadingNumber("0,75"), 0);
    if (set) std::setlocale(LC_NUMERIC, "C");
}

}
