/*
 * Saves small pictures to scratch files and loads them back, then gives the decoder bytes that are
 * cut short, damaged or edited and checks how it refuses them. Real PNG and JPEG files serve as
 * raw material: helpers read them into memory and overwrite the size fields in their headers. Both
 * outcomes of a decode are turned into one string, so that successes and refusals can be compared
 * in the same way.
 */
#include <gtest/gtest.h>
#include <SDL_image.h>
#include <fstream>
#include <iterator>
#include <string>
#include "support/TestPaths.h"
#include "rt/draw/ImageCodec.h"

using namespace rt::draw;

TEST(ImageCodec, PngRoundTripKeepsStraightAlphaExactly) {
    BitmapData b(3, 2);
    b.setPixel32(0, 0, 0xFF112233);
    b.setPixel32(1, 0, 0x01FFFFFF);   // nearly transparent: premultiplying would lose it
    // Premultiplying would show here as well: red 160 at alpha 128 becomes 80, which divides back
    // to 159.
    b.setPixel32(2, 1, 0x80A0B0C0);
    auto path = testpaths::scratchDir("draw_png") / "round.png";
    ImageCodec::savePng(b, path);
    BitmapData back = ImageCodec::loadImage(path);
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    // Whole pixel arrays are compared, so the pixels that were never set must survive too.
    EXPECT_EQ(back.getPixels(back.rect()), b.getPixels(b.rect()));
}

TEST(ImageCodec, DecodesJpeg) {
    BitmapData b(8, 8, false, 0xFF2040C0);
    // The surface borrows the bitmap's pixels instead of copying them, so b must outlive it. The
    // pitch of 32 is 8 pixels of 4 bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(b.pixels(), 8, 8, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    auto path = testpaths::scratchDir("draw_jpg") / "flat.jpg";
    ASSERT_EQ(IMG_SaveJPG(s, path.string().c_str(), 95), 0);
    SDL_FreeSurface(s);
    BitmapData back = ImageCodec::loadImage(path);
    uint32_t p = back.getPixel32(4, 4);
    EXPECT_EQ(p >> 24, 0xFFu);
    // JPEG is lossy even for a flat colour, so the channels may drift by a few steps. It stores no
    // alpha, so that must come back as exactly 255.
    EXPECT_NEAR(int((p >> 16) & 255), 0x20, 6);
    EXPECT_NEAR(int(p & 255), 0xC0, 6);
}

TEST(ImageCodec, BadDataIsAClearError) {
    // The full PNG signature, then a chunk length of 13 and half of the chunk's type: enough to be
    // recognised as PNG, too little to hold a size.
    std::vector<uint8_t> truncated = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H'};
    for (const auto& bytes : {truncated, std::vector<uint8_t>{'n', 'o', 'p', 'e'}, std::vector<uint8_t>{}}) {
        try {
            ImageCodec::decodeImage(bytes);
            // A recorded failure does not end the loop, so the remaining inputs are still tried.
            ADD_FAILURE() << "decoded " << bytes.size() << " bad bytes";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("cannot decode image"), std::string::npos);
        }
    }
    // A whole PNG whose compressed pixel data is damaged.
    EXPECT_THROW(ImageCodec::loadImage(testpaths::sourceData("draw/corrupt.png")), std::runtime_error);
    EXPECT_THROW(ImageCodec::loadImage(testpaths::scratchDir("draw_missing") / "none.png"), std::runtime_error);
    EXPECT_THROW(ImageCodec::savePng(BitmapData(), testpaths::scratchDir("draw_empty") / "e.png"), std::runtime_error);
}

namespace {

// Binary mode and stream buffer iterators keep each byte as it is, whitespace and line ends
// included. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The name becomes part of the directory, so pictures with different names get different paths.
// jpegOf can share a name because its file is called p.jpg.
std::vector<uint8_t> pngOf(const BitmapData& b, const std::string& name) {
    auto path = testpaths::scratchDir("draw_big_" + name) / "p.png";
    ImageCodec::savePng(b, path);
    return fileBytes(path);
}

std::vector<uint8_t> jpegOf(int w, int h, const std::string& name) {
    BitmapData b(w, h, false, 0xFF808080);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(b.pixels(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    auto path = testpaths::scratchDir("draw_big_" + name) / "p.jpg";
    // GoogleTest's ASSERT macros need a function returning void, so this check can only record the
    // failure and go on.
    EXPECT_EQ(IMG_SaveJPG(s, path.string().c_str(), 90), 0);
    SDL_FreeSurface(s);
    return fileBytes(path);
}

// Writes the highest byte first: 17000 in 4 bytes becomes 00 00 42 68. The caller must make sure
// that at + bytes stays within the vector.
void putBigEndian(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = uint8_t(v >> (8 * (bytes - 1 - i)));
}

// The frame header's height and width, after the markers before it.
void setJpegSize(std::vector<uint8_t>& b, uint16_t w, uint16_t h) {
    for (size_t i = 2; i + 9 < b.size(); ++i) {
        // FF C0 marks a baseline frame. Two length bytes and one precision byte follow it, which
        // puts the height at i + 5 and the width at i + 7. The loop limit keeps these writes
        // inside the vector.
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            putBigEndian(b, i + 5, h, 2);
            putBigEndian(b, i + 7, w, 2);
            return;
        }
    }
    ADD_FAILURE() << "no frame header";
}

// Only runtime_error is turned into text; an exception of another type escapes and fails the test.
std::string errorOf(const std::vector<uint8_t>& bytes) {
    try {
        BitmapData b = ImageCodec::decodeImage(bytes);
        return "decoded " + std::to_string(b.width()) + " x " + std::to_string(b.height());
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

}

TEST(ImageCodec, RefusesPicturesLargerThanTheLargestTextureFromTheirHeaders) {
    // Whole, decodable pictures just over the limit, and a header that declares a huge picture
    // in a file far too small for it: every one is refused by its declared size.
    std::vector<uint8_t> hugeHeader = pngOf(BitmapData(2, 2), "header");
    // In a PNG, 8 signature bytes, the chunk length and the chunk type come before the width at 16
    // and the height at 20. The chunk's checksum is left as it was, so the expected message
    // requires the size to be judged first.
    putBigEndian(hugeHeader, 16, 17000, 4);
    putBigEndian(hugeHeader, 20, 17000, 4);
    std::vector<uint8_t> tallJpeg = jpegOf(8, 8, "tall");
    setJpegSize(tallJpeg, 8, 5000);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    const Case cases[] = {
        {"wide PNG", pngOf(BitmapData(4097, 1), "wide"), "cannot decode image: 4097 x 1 is larger than 4096 x 4096"},
        {"tall PNG", pngOf(BitmapData(1, 5000), "tall"), "cannot decode image: 1 x 5000 is larger than 4096 x 4096"},
        {"PNG header", hugeHeader, "cannot decode image: 17000 x 17000 is larger than 4096 x 4096"},
        {"wide JPEG", jpegOf(4100, 8, "wide"), "cannot decode image: 4100 x 8 is larger than 4096 x 4096"},
        {"JPEG header", tallJpeg, "cannot decode image: 8 x 5000 is larger than 4096 x 4096"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.bytes), c.error) << c.what;

    // The limit is inclusive: a side of 4096 decodes, while 4097 was refused above.
    EXPECT_EQ(errorOf(pngOf(BitmapData(4096, 1), "edge")), "decoded 4096 x 1");
    EXPECT_EQ(errorOf(jpegOf(1, 4096, "edge")), "decoded 1 x 4096");
}

TEST(ImageCodec, HeadersWithoutASizeAreRefused) {
    std::vector<uint8_t> png = pngOf(BitmapData(2, 2), "nosize");
    // Twenty bytes hold the width, at 16 to 19, but end before the height.
    std::vector<uint8_t> noIhdr(png.begin(), png.begin() + 20);
    std::vector<uint8_t> jpeg = jpegOf(8, 8, "nosize");
    std::vector<uint8_t> jpegCut(jpeg.begin(), jpeg.begin() + 20);
    // This header is complete, so a zero side gets a message of its own, different from that for a
    // missing size.
    std::vector<uint8_t> zeroWidth = png;
    putBigEndian(zeroWidth, 16, 0, 4);
    EXPECT_EQ(errorOf(noIhdr), "cannot decode image: no picture size in the PNG header");
    EXPECT_EQ(errorOf(jpegCut), "cannot decode image: no picture size in the JPEG header");
    EXPECT_EQ(errorOf(zeroWidth), "cannot decode image: the picture has no pixels");
    EXPECT_EQ(errorOf({'B', 'M', 0, 0, 0, 0}), "cannot decode image: not a PNG or JPEG picture");
}
