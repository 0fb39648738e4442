/*
 * Builds small BMP blocks byte by byte in memory and checks how CGUtil turns them into pixels,
 * alone or as a colour block paired with an alpha mask. BmpSpec describes a picture, makeBmp
 * serialises it, makePair puts two blocks behind their size words, and errorOf turns a refusal
 * into text that can be compared. The reader takes a byte vector and a position that it moves
 * forward, so the tests check where that position ends as well as the pixels.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "general/CGUtil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian, as BMP stores its numbers. The casts keep the low 16 bits of v and drop the rest.
void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A BMP block as the reader expects it. pixel(x, y) gives the stored bytes of one pixel: an
// index for 8 bits, blue-green-red for 24. Rows are written bottom-up and padded to 4 bytes.
struct BmpSpec {
    uint32_t width = 3;
    uint32_t height = 2;
    int bits = 24;
    // The default pixel carries its own x in blue and y in green, so a row or column read from the
    // wrong place shows up as a wrong value.
    std::function<Bytes(int x, int y)> pixel = [](int x, int y) { return Bytes{uint8_t(x), uint8_t(y), 0x30}; };
    std::vector<std::array<uint8_t, 4>> palette;   // 8 bits: entries given, the rest black
};

Bytes makeBmp(const BmpSpec& s) {
    Bytes b{'B', 'M'};
    put32(b, 0);   // file size, reserved words and pixel offset: not read
    put32(b, 0);
    put32(b, 0);
    // From here the fields sit at offsets that the refusal test patches directly: width at 18,
    // height at 22, bits per pixel at 28.
    put32(b, 40);
    put32(b, s.width);
    put32(b, s.height);
    put16(b, 1);
    put16(b, uint32_t(s.bits));
    // Zeroes the rest of the header, so that the palette or the first row begins at byte 54.
    b.resize(54, 0);
    if (s.bits == 8) {
        for (int i = 0; i < 256; ++i) {
            auto e = i < int(s.palette.size()) ? s.palette[i] : std::array<uint8_t, 4>{0, 0, 0, 0};
            b.insert(b.end(), e.begin(), e.end());
        }
    }
    // Rounds the row up to whole 32-bit words. Three pixels of 24 bits are 72 bits, so (72 + 31) /
    // 32 = 3 words or 12 bytes; at 8 bits they are 24 bits, 1 word or 4 bytes.
    const size_t stride = ((s.width * s.bits + 31) / 32) * 4;
    for (int y = int(s.height) - 1; y >= 0; --y) {
        size_t rowStart = b.size();
        for (int x = 0; x < int(s.width); ++x) {
            Bytes p = s.pixel(x, y);
            b.insert(b.end(), p.begin(), p.end());
        }
        b.resize(rowStart + stride, 0xEE);   // padding bytes must be skipped, not read as pixels
    }
    return b;
}

Bytes sized(uint32_t width, uint32_t height) {
    BmpSpec s;
    s.width = width;
    s.height = height;
    return makeBmp(s);
}

// Lays out two size words, the colour block and the mask. The colour part is padded with zeros or
// cut to declaredColourSize, so a test can declare a size that differs from the block's own; an
// empty mask gives a mask size of 0.
Bytes makePair(const Bytes& colour, const Bytes& mask, uint32_t declaredColourSize) {
    Bytes b;
    put32(b, declaredColourSize);
    put32(b, uint32_t(mask.size()));
    b.insert(b.end(), colour.begin(), colour.end());
    b.resize(8 + declaredColourSize, 0);
    b.insert(b.end(), mask.begin(), mask.end());
    return b;
}

// Reads from position 0 and returns the message of the refusal. Other exception types are not
// caught here and fail the calling test.
std::string errorOf(const Bytes& data, bool pair = false) {
    size_t pos = 0;
    try {
        if (pair) CGUtil::createBitmapDataWithAlphaFromBmp(data, pos);
        else CGUtil::createBitmapDataFromBmp(data, pos);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(CGUtilBmp, Reads24BitRowsBottomUpAndSkipsPadding) {
    // 3 pixels: 9 data bytes and 3 padding bytes per row.
    Bytes data = makeBmp({});
    ASSERT_EQ(data.size(), 54u + 2 * 12);
    size_t pos = 0;
    auto bmp = CGUtil::createBitmapDataFromBmp(data, pos);
    EXPECT_EQ(pos, data.size());
    ASSERT_EQ(bmp.width(), 3);
    ASSERT_EQ(bmp.height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(bmp.getPixel32(x, y), 0xFF300000u | uint32_t(y) << 8 | uint32_t(x)) << x << "," << y;

    BmpSpec one;
    // Three different bytes show the channel order: stored blue, green, red 10 20 30 becomes
    // 0xFF302010 with full alpha.
    one.pixel = [](int, int) { return Bytes{0x10, 0x20, 0x30}; };
    pos = 0;
    EXPECT_EQ(CGUtil::createBitmapDataFromBmp(makeBmp(one), pos).getPixel32(0, 0), 0xFF302010u);
}

TEST(CGUtilBmp, Reads8BitThroughThePaletteOrAsGrey) {
    // 3 pixels: 3 data bytes and 1 padding byte per row.
    BmpSpec s;
    s.bits = 8;
    s.palette.resize(6);
    s.palette[5] = {0x10, 0x20, 0x30, 0x00};
    s.palette[1] = {0x01, 0x02, 0x03, 0x7F};   // the reserved byte plays no part
    // The top row uses entry 5, the lower row entry 1 and then 0x80. Index 0x80 lies past the six
    // given entries, so it meets the black filler of makeBmp.
    s.pixel = [](int x, int y) { return Bytes{uint8_t(y == 0 ? 5 : x == 0 ? 1 : 0x80)}; };
    Bytes data = makeBmp(s);
    ASSERT_EQ(data.size(), 54u + 1024 + 2 * 4);

    size_t pos = 0;
    auto colour = CGUtil::createBitmapDataFromBmp(data, pos);
    EXPECT_EQ(pos, data.size());
    EXPECT_EQ(colour.getPixel32(2, 0), 0xFF302010u);
    EXPECT_EQ(colour.getPixel32(0, 1), 0xFF030201u);
    EXPECT_EQ(colour.getPixel32(1, 1), 0xFF000000u);

    pos = 0;
    // With the grey flag the palette is skipped and the index itself fills the four channels,
    // alpha included: index 5 gives 0x05050505.
    auto grey = CGUtil::createBitmapDataFromBmp(data, pos, true);
    EXPECT_EQ(grey.getPixel32(2, 0), 0x05050505u);
    EXPECT_EQ(grey.getPixel32(1, 1), 0x80808080u);
}

TEST(CGUtilBmp, ReadsConsecutiveBlocksFromTheStreamPosition) {
    // The leading byte belongs to no block, so a reader that started at 0 instead of at pos would
    // fail on the signature.
    Bytes first = makeBmp({}), data = {0xAB};
    BmpSpec small;
    small.width = 1;
    small.height = 1;
    small.pixel = [](int, int) { return Bytes{1, 2, 3}; };
    Bytes second = makeBmp(small);
    data.insert(data.end(), first.begin(), first.end());
    data.insert(data.end(), second.begin(), second.end());

    size_t pos = 1;
    CGUtil::createBitmapDataFromBmp(data, pos);
    // The position must also pass the padding of the last row, or the second block would be looked
    // for too early.
    EXPECT_EQ(pos, 1 + first.size());
    EXPECT_EQ(CGUtil::createBitmapDataFromBmp(data, pos).getPixel32(0, 0), 0xFF030201u);
    EXPECT_EQ(pos, data.size());
}

TEST(CGUtilBmp, RefusesBadTruncatedAndOversizedBlocks) {
    // Each case starts from a valid 78-byte block and spoils one thing, so the error has a single
    // cause.
    auto withHeader = [](auto edit) {
        Bytes b = makeBmp({});
        edit(b);
        return b;
    };
    auto setU32 = [](Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    struct Case {
        const char* what;
        Bytes data;
        std::string error;
    };
    // The data length is checked before the side limit, so huge sides report the end of the data.
    // Sizes need more than 32 bits: 2^30 rows of 12 bytes are 3 * 2^32, which would wrap to 0. A
    // height of -2 is read as 4294967294 rows. Zero width needs no row data and so gets as far as
    // the size check, as do the complete blocks with a side of 4097. The cut last row lacks just
    // one padding byte and is still refused.
    const Case cases[] = {
        {"signature", withHeader([](Bytes& b) { b[1] = 'X'; }), CGUtil::ERROR_SIGNATURE},
        {"16 bits", withHeader([](Bytes& b) { b[28] = 16; }), CGUtil::ERROR_BITS},
        {"empty", Bytes{}, CGUtil::ERROR_END_OF_DATA},
        {"inside the header", withHeader([](Bytes& b) { b.resize(30); }), CGUtil::ERROR_END_OF_DATA},
        {"last row cut", withHeader([](Bytes& b) { b.resize(b.size() - 1); }), CGUtil::ERROR_END_OF_DATA},
        {"8-bit palette cut", withHeader([](Bytes& b) { b[28] = 8; b.resize(54 + 100); }), CGUtil::ERROR_END_OF_DATA},
        {"huge sides", withHeader([&](Bytes& b) { setU32(b, 18, 0xFFFFFFFF); setU32(b, 22, 0xFFFFFFFF); }),
         CGUtil::ERROR_END_OF_DATA},
        {"huge height", withHeader([&](Bytes& b) { setU32(b, 22, 1u << 30); }), CGUtil::ERROR_END_OF_DATA},
        {"top-down", withHeader([&](Bytes& b) { setU32(b, 22, uint32_t(-2)); }), CGUtil::ERROR_END_OF_DATA},
        {"zero width", withHeader([&](Bytes& b) { setU32(b, 18, 0); }), CGUtil::ERROR_BITMAP_SIZE},
        {"wider than the largest texture", sized(4097, 1), CGUtil::ERROR_BITMAP_SIZE},
        {"taller than the largest texture", sized(1, 4097), CGUtil::ERROR_BITMAP_SIZE},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.data), c.error) << c.what;
    // 4096 is the largest side accepted.
    EXPECT_EQ(errorOf(sized(4096, 1)), "no error");
}

TEST(CGUtilBmp, PairWithoutMaskIsOpaqueAndEndsWhereItsSizesSay) {
    Bytes colour = makeBmp({});
    Bytes data = makePair(colour, {}, uint32_t(colour.size() + 10));   // the block's rows end 10 bytes early
    data.push_back(0x99);
    size_t pos = 0;
    auto bmp = CGUtil::createBitmapDataWithAlphaFromBmp(data, pos);
    // The end comes from the declared size, 8 + 78 + 10 = 96, not from the last row read; the
    // extra byte at the end stays unread.
    EXPECT_EQ(pos, 8 + colour.size() + 10);
    EXPECT_EQ(bmp.getPixel32(1, 0) >> 24, 0xFFu);
}

TEST(CGUtilBmp, MaskRedChannelBecomesAlpha) {
    BmpSpec mask;
    // Blue and green of the mask hold values that must not turn up in the result; red gives 0, 255
    // and 0x40 for the three columns.
    mask.pixel = [](int x, int) { return Bytes{0x11, 0x22, uint8_t(x == 0 ? 0 : x == 1 ? 255 : 0x40)}; };
    Bytes colour = makeBmp({}), maskBytes = makeBmp(mask);
    Bytes data = makePair(colour, maskBytes, uint32_t(colour.size()));
    size_t pos = 0;
    auto bmp = CGUtil::createBitmapDataWithAlphaFromBmp(data, pos);
    EXPECT_EQ(pos, data.size());
    EXPECT_EQ(bmp.getPixel32(0, 1) >> 24, 0u);
    // Where the mask is 255 the colour comes through unchanged, here the 0x30, 1, 1 of pixel (1,
    // 1).
    EXPECT_EQ(bmp.getPixel32(1, 1), 0xFF300101u);
    EXPECT_EQ(bmp.getPixel32(2, 0) >> 24, 0x40u);
}

TEST(CGUtilBmp, PairSizesAreBoundedByTheData) {
    Bytes colour = makeBmp({});
    Bytes tooLong = makePair(colour, {}, uint32_t(colour.size()));
    // Bytes 4 to 7 are the mask size; with these two set it reads 0x7F0000FF.
    tooLong[4] = 0xFF;   // a mask size far past the end
    tooLong[7] = 0x7F;
    EXPECT_EQ(errorOf(tooLong, true), CGUtil::ERROR_END_OF_DATA);

    // A colour block whose rows run past its declared size must not read into the mask.
    Bytes shortBlock = makePair(colour, colour, uint32_t(colour.size() - 4));
    shortBlock.erase(shortBlock.begin() + 8 + colour.size() - 4, shortBlock.begin() + 8 + colour.size());
    EXPECT_EQ(errorOf(shortBlock, true), CGUtil::ERROR_END_OF_DATA);

    // Three bytes cannot hold even the first size word.
    EXPECT_EQ(errorOf(Bytes{1, 0, 0}, true), CGUtil::ERROR_END_OF_DATA);
}

}
