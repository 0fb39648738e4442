#include <gtest/gtest.h>
#include <SDL_image.h>
#include <fstream>
#include "support/TestPaths.h"
#include "rt/draw/ImageCodec.h"

using namespace rt::draw;

TEST(ImageCodec, PngRoundTripKeepsStraightAlphaExactly) {
    BitmapData b(3, 2);
    b.setPixel32(0, 0, 0xFF112233);
    b.setPixel32(1, 0, 0x01FFFFFF);   // nearly transparent: premultiplying would lose it
    b.setPixel32(2, 1, 0x80A0B0C0);
    auto path = testpaths::scratchDir("draw_png") / "round.png";
    ImageCodec::savePng(b, path);
    BitmapData back = ImageCodec::loadImage(path);
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    EXPECT_EQ(back.getPixels(back.rect()), b.getPixels(b.rect()));
}

TEST(ImageCodec, DecodesJpeg) {
    BitmapData b(8, 8, false, 0xFF2040C0);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(b.pixels(), 8, 8, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    auto path = testpaths::scratchDir("draw_jpg") / "flat.jpg";
    ASSERT_EQ(IMG_SaveJPG(s, path.string().c_str(), 95), 0);
    SDL_FreeSurface(s);
    BitmapData back = ImageCodec::loadImage(path);
    uint32_t p = back.getPixel32(4, 4);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int((p >> 16) & 255), 0x20, 6);
    EXPECT_NEAR(int(p & 255), 0xC0, 6);
}

TEST(ImageCodec, BadDataIsAClearError) {
    std::vector<uint8_t> truncated = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H'};
    for (const auto& bytes : {truncated, std::vector<uint8_t>{'n', 'o', 'p', 'e'}, std::vector<uint8_t>{}}) {
        try {
            ImageCodec::decodeImage(bytes);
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
