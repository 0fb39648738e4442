/*
 * Checks inflating and deflating in the zlib and raw formats, the cap on output size, and that
 * damaged or foreign input ends in std::runtime_error instead of partial data.
 */
#include "rt/codec/Zlib.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using rt::codec::Bytes;
using rt::codec::bytesOf;
using rt::codec::Zlib;

namespace {

std::string text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Zlib, InflatesAStreamMadeElsewhere)
{
    // "hello" as Python's zlib.compress writes it, with a byte of trailing garbage.
    const Bytes stream = {0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x00, 0x06, 0x2c, 0x02, 0x15, 0xAA};
    // The stream ends with its checksum, so the 0xAA after it is ignored.
    EXPECT_EQ(text(Zlib::inflate(stream)), "hello");
}

TEST(Zlib, RoundTripsInBothFormats)
{
    std::string source;
    for (int i = 0; i < 20000; ++i) source += "line " + std::to_string(i) + "\n";
    for (auto format : {Zlib::Format::Zlib, Zlib::Format::Raw}) {
        const Bytes packed = Zlib::deflate(bytesOf(source), 9, format);
        EXPECT_LT(packed.size(), source.size() / 4);
        EXPECT_EQ(text(Zlib::inflate(packed, source.size(), format)), source);
    }
    // Empty data still packs into a real stream with a header, unlike the empty input that is
    // refused further down.
    EXPECT_TRUE(Zlib::inflate(Zlib::deflate({})).empty());
}

TEST(Zlib, RefusesOutputPastItsCap)
{
    // 10 MiB of zeros shrink to under 20000 bytes, more than 500 to 1, so the size of the input
    // says little about the memory its output needs.
    const Bytes zeros(10 << 20, 0);
    const Bytes bomb = Zlib::deflate(zeros, 9);
    ASSERT_LT(bomb.size(), 20000u);
    EXPECT_EQ(Zlib::inflate(bomb, zeros.size()).size(), zeros.size());   // exactly at the cap
    try {
        Zlib::inflate(bomb, zeros.size() - 1);
        FAIL() << "inflated past the cap";
    } catch (const std::runtime_error& e) {
        // The message tells the cap apart from a damaged stream, which throws the same type.
        EXPECT_NE(std::string(e.what()).find("exceeds"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Zlib::inflate(bomb, 1 << 20), std::runtime_error);
}

TEST(Zlib, RefusesDataThatIsNoStream)
{
    const Bytes packed = Zlib::deflate(bytesOf("some text that is long enough to matter, some text"));
    // Takes off the four checksum bytes and the last two bytes of the compressed data.
    const Bytes truncated(packed.begin(), packed.end() - 6);
    Bytes corrupted = packed;
    corrupted[corrupted.size() - 1] ^= 0xFF;   // the Adler-32 checksum
    const auto plain = bytesOf("<?xml version=\"1.0\"?><Game/>");
    const Bytes xml(plain.begin(), plain.end());
    for (const Bytes* bad : std::initializer_list<const Bytes*>{&truncated, &corrupted, &xml})
        EXPECT_THROW(Zlib::inflate(*bad), std::runtime_error);
    EXPECT_THROW(Zlib::inflate({}), std::runtime_error);
    // Raw data has no zlib header, so the default format must not accept it.
    EXPECT_THROW(Zlib::inflate(Zlib::deflate(bytesOf("raw"), -1, Zlib::Format::Raw)), std::runtime_error);
}

}
