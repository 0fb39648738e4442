/*
 * Pins down how ini text becomes sections, keys and typed values. IniArray splits text into
 * sections, KeyArray holds the key and value pairs, Module::trimString cleans strings and
 * TextNumber turns text into numbers. Many cases cover input that looks almost right, such as a
 * header with a trailing space, because the outcome there is easily changed by a small edit to the
 * parser.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "general/IniArray.h"
#include "general/Module.h"
#include "general/TextNumber.h"

namespace {

IniArray parse(const std::string& text) {
    IniArray ini;
    ini.loadFrom(text);
    return ini;
}

}

TEST(IniArray, SectionsMatchWithoutCaseButKeepTheirSpelling) {
    IniArray ini = parse("[Game]\nwidth=10\n[ Item ]\nver=1\n");
    ASSERT_NE(ini.findSection("game"), nullptr);
    EXPECT_NE(ini.findSection("GAME"), nullptr);
    EXPECT_EQ(ini.findSection("game")->name, "Game");
    // Spaces inside the brackets belong to the name, so "[ Item ]" is found only with them.
    EXPECT_EQ(ini.findSection("item"), nullptr);
    EXPECT_NE(ini.findSection(" item "), nullptr);
}

TEST(IniArray, HeaderWithTrailingSpaceIsNoHeader) {
    IniArray ini = parse("[Game]\na=1\n[Item] \nb=2\n");
    EXPECT_EQ(ini.findSection("item"), nullptr);
    // The rejected header opens no section, so b=2 still falls under Game.
    EXPECT_EQ(ini.readString("game", "b", "?"), "2");
}

TEST(IniArray, CrLfTextHasNoSections) {
    // The carriage return after the bracket spoils the header just as a trailing space does, and
    // the key line is then dropped for want of a section.
    IniArray ini = parse("[Game]\r\nwidth=10\r\n");
    EXPECT_TRUE(ini.sections.empty());
}

TEST(IniArray, LinesBeforeTheFirstHeaderAreDropped) {
    IniArray ini = parse("a=1\n[S]\nb=2\n");
    EXPECT_FALSE(ini.valueExists("s", "a"));
    EXPECT_TRUE(ini.valueExists("s", "b"));
}

TEST(IniArray, KeysAreLowerCasedAndNotTrimmed) {
    IniArray ini = parse("[S]\nWidth=5\n height=6\n");
    EXPECT_EQ(ini.readString("s", "width", "?"), "5");
    EXPECT_EQ(ini.readString("s", "height", "?"), "?");
    EXPECT_EQ(ini.readString("s", " height", "?"), "6");
}

TEST(IniArray, ValuesAreCleanedAndTheFirstDuplicateWins) {
    // Only the first equals sign splits a line, so v keeps "a=b". The tab inside t is removed, not
    // turned into a space.
    IniArray ini = parse("[S]\nv=a=b\nt=x\ty\nd=first\nd=second\np=  spaced  \n");
    EXPECT_EQ(ini.readString("s", "v", ""), "a=b");
    EXPECT_EQ(ini.readString("s", "t", ""), "xy");
    EXPECT_EQ(ini.readString("s", "d", ""), "first");
    EXPECT_EQ(ini.readString("s", "p", ""), "spaced");
}

TEST(IniArray, TypedReads) {
    IniArray ini = parse("[S]\nf=12.9\nn=-12.9\nh=0x10\ne=\nw=abc\nbig=4294967296\n"
                         "z=0\nzz=00\nhalf=0.5\nword=true\n");
    struct Case { const char* key; int32_t expected; };
    // The default of 77 serves only the missing key: an empty value or a word gives 0. Fractions
    // are cut toward zero, and big is 2^32, which wraps to 0 in 32 bits.
    for (Case c : {Case{"f", 12}, {"n", -12}, {"h", 16}, {"e", 0}, {"w", 0}, {"big", 0}, {"missing", 77}}) {
        EXPECT_EQ(ini.readInteger("s", c.key, 77), c.expected) << c.key;
    }
    EXPECT_TRUE(std::isnan(ini.readNumber("s", "w", 1)));
    EXPECT_DOUBLE_EQ(ini.readNumber("s", "f", 1), 12.9);
    EXPECT_DOUBLE_EQ(ini.readNumber("s", "missing", 1.5), 1.5);

    struct BoolCase { const char* key; bool expected; };
    // The default is false here, so the true results come from the values themselves: an empty
    // value and a word both count as true, while 0.5 counts as false.
    for (BoolCase c : {BoolCase{"e", true}, {"word", true}, {"z", false}, {"zz", false}, {"half", false}, {"h", true}}) {
        EXPECT_EQ(ini.readBool("s", c.key, false), c.expected) << c.key;
    }
    EXPECT_TRUE(ini.readBool("s", "missing", true));
    EXPECT_FALSE(ini.readBool("nosection", "z", false));
}

TEST(KeyArray, ValuesDefaultsAndEditing) {
    KeyArray keys;
    // The line without an equals sign and the blank line are skipped, so b lands at index 1.
    keys.loadFrom("a=1\nnoequals\n\nb=2\n");
    EXPECT_EQ(keys.count(), 2);
    EXPECT_EQ(keys.getKey(1), "b");
    EXPECT_EQ(keys.getValue("missing"), "");
    EXPECT_EQ(keys.getValue("missing", "def"), "def");
    EXPECT_DOUBLE_EQ(keys.getInt("a"), 1);
    EXPECT_DOUBLE_EQ(keys.getInt("missing", 3), 3);
    EXPECT_FALSE(keys.getBool("missing"));

    keys.setValue("a", "9");
    // Stored under its lower-case form, which is how the lookup below finds it.
    keys.setValue("New", "x");
    EXPECT_EQ(keys.getValue("a"), "9");
    EXPECT_EQ(keys.getValue("new"), "x");
    keys.deleteKey("a");
    EXPECT_EQ(keys.indexOf("a"), -1);
    // Two keys are left, b and new, so index 5 is out of range and throws instead of giving an
    // empty string.
    EXPECT_THROW(keys.getKey(5), std::out_of_range);
}

TEST(Module, TrimString) {
    EXPECT_EQ(Module::trimString("  a b \r\n"), "a b");
    EXPECT_EQ(Module::trimString("\tx\ty"), "xy");
    EXPECT_EQ(Module::trimString("   "), "");
}

TEST(TextNumber, Conversions) {
    EXPECT_DOUBLE_EQ(TextNumber::wholeText(" 1.5e2 "), 150);
    EXPECT_DOUBLE_EQ(TextNumber::wholeText("-0x1F"), -31);
    EXPECT_TRUE(std::isnan(TextNumber::wholeText("12px")));
    EXPECT_TRUE(std::isnan(TextNumber::wholeText("--1")));
    // leadingInteger stops at the first character that does not fit, whereas wholeText gives NaN
    // for such a tail.
    EXPECT_DOUBLE_EQ(TextNumber::leadingInteger("  -42abc"), -42);
    EXPECT_DOUBLE_EQ(TextNumber::leadingInteger("0x1Fz"), 31);
    EXPECT_DOUBLE_EQ(TextNumber::wholeText("0x10"), 16);
    EXPECT_TRUE(std::isnan(TextNumber::wholeText("0x")));
    EXPECT_TRUE(std::isnan(TextNumber::leadingInteger("abc")));
    // Conversion wraps modulo 2^32: 4294967295 is 2^32 - 1 and becomes -1, and 2^31 becomes the
    // lowest int32.
    EXPECT_EQ(TextNumber::toInt32(4294967295.0), -1);
    EXPECT_EQ(TextNumber::toInt32(2147483648.0), INT32_MIN);
    EXPECT_EQ(TextNumber::toUint32(-1), 4294967295u);
}

TEST(TextNumber, WholeTextTakesOnlyDecimalOrHexadecimalNumbers) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The words for infinity and NaN are refused although the C library's strtod accepts them.
    // Infinity comes only from a number too large for a double, as in 1e999, and blank text counts
    // as 0.
    const std::pair<const char*, double> cases[] = {
        {"inf", NaN},      {"-inf", NaN},     {"INF", NaN},      {"Infinity", NaN},  {"-infinity", NaN},
        {"nan", NaN},      {"NaN", NaN},      {" NAN ", NaN},    {"nan(1)", NaN},    {"+Inf", NaN},
        {"1e", NaN},       {".", NaN},        {"+", NaN},        {"- 1", NaN},       {"1 2", NaN},
        {"", 0},           {"  ", 0},         {"-0.5", -0.5},    {".5", 0.5},        {"+7", 7},
        {"1e999", inf},    {"-1e999", -inf},  {"1e-999", 0},     {"0x1f", 31},       {"\t12\n", 12},
    };
    for (const auto& [text, expected] : cases) {
        const double v = TextNumber::wholeText(text);
        // NaN compares unequal even to itself, so it needs its own branch.
        if (std::isnan(expected)) EXPECT_TRUE(std::isnan(v)) << '"' << text << "\" gave " << v;
        else EXPECT_EQ(v, expected) << '"' << text << '"';
    }
}
