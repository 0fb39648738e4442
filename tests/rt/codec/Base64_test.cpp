/*
 * Checks Base64 in both directions against known pairs, then pins down which departures from
 * strict form decode() forgives and which it refuses with std::runtime_error.
 */
#include "rt/codec/Base64.h"

#include <gtest/gtest.h>

#include <stdexcept>

using rt::codec::Base64;
using rt::codec::Bytes;
using rt::codec::bytesOf;

namespace {

Bytes bytes(std::string_view text)
{
    const auto view = bytesOf(text);
    return {view.begin(), view.end()};
}

TEST(Base64, Rfc4648Vectors)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::encode(bytesOf(plain)), encoded);
        EXPECT_EQ(Base64::decode(encoded), bytes(plain)) << encoded;
    }
}

TEST(Base64, EveryByteValueRoundTrips)
{
    // 256 is 85 * 3 + 1, so the round trip also ends in a padded group, and the values reach both
    // non-alphanumeric digits, + and /.
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = std::uint8_t(i);
    const std::string text = Base64::encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(Base64::decode(text), all);
}

TEST(Base64, LenientAboutLineBreaksAndMissingPadding)
{
    EXPECT_EQ(Base64::decode("Zm9v\r\nYmFy\n"), bytes("foobar"));
    EXPECT_EQ(Base64::decode(" Zm9vYg"), bytes("foob"));
    EXPECT_EQ(Base64::decode("Zm9vYmE"), bytes("fooba"));
}

TEST(Base64, RejectsWhatIsNotBase64)
{
    // Padding may be absent but not wrong: "Zg=" has one sign where two belong. "Zm9vY" leaves a
    // lone digit, 6 bits, too few for a byte. The URL-safe digits - and _ are refused too.
    for (const char* bad : {"Zm9v!", "Zm-v", "Zm9v_w==", "Zg=", "Zm9vY", "=Zg=", "Zg==Zg==", "Zm9vYmE==", "Z===",
                            "Zm\x80v"})
        EXPECT_THROW(Base64::decode(bad), std::runtime_error) << bad;
}

}
