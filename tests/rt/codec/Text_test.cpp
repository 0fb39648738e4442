/*
 * Checks the conversions between text and bytes: Shift-JIS to and from UTF-8, and percent-encoding
 * of single values and whole addresses. Decoding replaces what it can't read, while encoding
 * throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "rt/codec/PercentEncoding.h"
#include "rt/codec/ShiftJis.h"

using rt::codec::Bytes;
using rt::codec::PercentEncoding;
using rt::codec::ShiftJis;

namespace {

TEST(ShiftJis, DecodesToUtf8)
{
    const std::pair<Bytes, const char*> cases[] = {
        {{0x83, 0x51, 0x81, 0x5B, 0x83, 0x80}, "ゲーム"},
        {{0xB1, 0xB2, 0xB3}, "ｱｲｳ"},                     // half-width katakana, one byte each
        {{0x87, 0x40, 0x81, 0x60}, "①～"},               // the CP932 forms, not plain Shift-JIS's
        {{'A', '=', '1', 0x0A, 0x8E, 0x9E}, "A=1\n時"},
        {{}, ""},
    };
    for (const auto& [bytes, utf8] : cases) EXPECT_EQ(ShiftJis::toUtf8(bytes), utf8) << utf8;
}

TEST(ShiftJis, BadBytesBecomeReplacementCharacters)
{
    // A bad lead byte uses up just itself: in 0x83 0x20 the space survives. Neighbouring bad bytes
    // aren't merged, so two 0xFF give two replacement characters.
    const std::pair<Bytes, const char*> cases[] = {
        {{0x80, 'a'}, "\uFFFDa"},
        {{'a', 0xFF, 0xFF, 'b'}, "a\uFFFD\uFFFDb"},
        {{0x83, 0x20}, "\uFFFD "},       // a lead byte with no valid trail
        {{'x', 0x83}, "x\uFFFD"},        // cut off at the end
    };
    for (const auto& [bytes, utf8] : cases) EXPECT_EQ(ShiftJis::toUtf8(bytes), utf8) << utf8;
}

TEST(ShiftJis, EncodesForToolsAndRefusesWhatItCannotWrite)
{
    EXPECT_EQ(ShiftJis::fromUtf8("ゲームｱ①A"), (Bytes{0x83, 0x51, 0x81, 0x5B, 0x83, 0x80, 0xB1, 0x87, 0x40, 'A'}));
    // The euro sign has no place in CP932, and the 0xFF below can't occur in UTF-8; neither is
    // silently replaced.
    EXPECT_THROW(ShiftJis::fromUtf8("€"), std::runtime_error);
    EXPECT_THROW(ShiftJis::fromUtf8("a\xFF"), std::runtime_error);
}

TEST(PercentEncoding, QueryValuesKeepOnlyUnreservedCharacters)
{
    EXPECT_EQ(PercentEncoding::component("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(PercentEncoding::component("Jo Bloggs & co"), "Jo%20Bloggs%20%26%20co");
    EXPECT_EQ(PercentEncoding::component(":/?#[]@!$&'()*+,;=%"), "%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%25");
    // The escapes are per UTF-8 byte, not per character: é is the two bytes C3 A9.
    EXPECT_EQ(PercentEncoding::component("日本é"), "%E6%97%A5%E6%9C%AC%C3%A9");
}

TEST(PercentEncoding, AddressesKeepTheReservedCharacters)
{
    EXPECT_EQ(PercentEncoding::uri("http://example.com/game_recommend.php?game=1&lang=jp#top"),
              "http://example.com/game_recommend.php?game=1&lang=jp#top");
    // Reserved characters stay as they are, but a percent sign that starts no escape is itself
    // escaped, so 100% becomes 100%25.
    EXPECT_EQ(PercentEncoding::uri("http://example.com/a b?q=日本&r=100%\"<>"),
              "http://example.com/a%20b?q=%E6%97%A5%E6%9C%AC&r=100%25%22%3C%3E");
}

}
