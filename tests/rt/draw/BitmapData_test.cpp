/*
 * Checks BitmapData pixel by pixel on tiny bitmaps: clipping, copying, channel moves and drawing.
 * Colours are 0xAARRGGBB with straight alpha, meaning that the colour isn't multiplied by it.
 */
#include <gtest/gtest.h>
#include <stdexcept>
#include "rt/draw/BitmapData.h"

using rt::draw::BitmapData;
using rt::draw::Matrix;
using rt::draw::Rectangle;

TEST(BitmapData, OpaqueBitmapsKeepFullAlpha) {
    BitmapData opaque(2, 2, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
    opaque.setPixel32(1, 1, 0x00ABCDEF);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFFABCDEFu);
    EXPECT_EQ(opaque.getPixel32(5, 5), 0u);   // outside
    EXPECT_THROW(BitmapData(-1, 4), std::runtime_error);
}

TEST(BitmapData, FillRectClipsToTheBitmap) {
    BitmapData b(4, 4);
    // The rectangle reaches from 2 to 12 on both axes; just the 2 by 2 corner inside the bitmap is
    // filled.
    b.fillRect({2, 2, 10, 10}, 0xFF00FF00);
    EXPECT_EQ(b.getPixel32(1, 1), 0u);
    EXPECT_EQ(b.getPixel32(2, 2), 0xFF00FF00u);
    EXPECT_EQ(b.getPixel32(3, 3), 0xFF00FF00u);
}

TEST(BitmapData, CopyPixelsReplacesOrMergesAlpha) {
    BitmapData src(2, 1);
    src.setPixel32(0, 0, 0x80FF0000);   // half-transparent red
    src.setPixel32(1, 0, 0xFF0000FF);
    BitmapData dst(3, 1, true, 0xFF00FF00);

    BitmapData replaced = dst.clone();
    replaced.copyPixels(src, {0, 0, 2, 1}, 1, 0);
    EXPECT_EQ(replaced.getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(replaced.getPixel32(1, 0), 0x80FF0000u);
    EXPECT_EQ(replaced.getPixel32(2, 0), 0xFF0000FFu);

    BitmapData merged = dst.clone();
    merged.copyPixels(src, {0, 0, 1, 1}, 0, 0, true);
    uint32_t p = merged.getPixel32(0, 0);
    EXPECT_EQ(p >> 24, 0xFFu);
    // Alpha 0x80 is 128 / 255, so red gives 255 * 128 / 255 = 128 and the green below keeps 127.
    // The tolerance of 2 allows for rounding.
    EXPECT_NEAR(int((p >> 16) & 255), 128, 2);
    EXPECT_NEAR(int((p >> 8) & 255), 127, 2);
}

TEST(BitmapData, CopyPixelsOntoItselfReadsTheOriginal) {
    BitmapData b(3, 1);
    b.setPixel32(0, 0, 0xFF000001);
    b.setPixel32(1, 0, 0xFF000002);
    // Source and target overlap. Copying in place from left to right would read pixel 1 after it
    // was overwritten and leave 1 in both places.
    b.copyPixels(b, {0, 0, 2, 1}, 1, 0);
    EXPECT_EQ(b.getPixel32(1, 0), 0xFF000001u);
    EXPECT_EQ(b.getPixel32(2, 0), 0xFF000002u);
}

TEST(BitmapData, CopyChannelMovesRedIntoAlpha) {
    BitmapData mask(2, 1, false);
    mask.setPixel32(0, 0, 0xFF000000);
    mask.setPixel32(1, 0, 0xFFFF0000);
    BitmapData colour(2, 1, true, 0xFF336699);
    colour.copyChannel(mask, mask.rect(), 0, 0, BitmapData::CHANNEL_RED, BitmapData::CHANNEL_ALPHA);
    // The mask's red of 0 becomes the alpha, and the colour stays even though the pixel is now
    // fully transparent.
    EXPECT_EQ(colour.getPixel32(0, 0), 0x00336699u);
    EXPECT_EQ(colour.getPixel32(1, 0), 0xFF336699u);
    EXPECT_THROW(colour.copyChannel(mask, mask.rect(), 0, 0, 3, BitmapData::CHANNEL_ALPHA), std::runtime_error);
}

TEST(BitmapData, GetAndSetPixelsOfARect) {
    BitmapData b(3, 3);
    // Values go row by row: 1 and 2 fill row 1, 3 and 4 row 2. The list must match the area, so
    // three values for four pixels throw.
    b.setPixels({1, 1, 2, 2}, {1, 2, 3, 4});
    EXPECT_EQ(b.getPixels({1, 1, 2, 2}), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(b.getPixel32(2, 1), 2u);
    EXPECT_THROW(b.setPixels({0, 0, 2, 2}, {1, 2, 3}), std::runtime_error);
}

TEST(BitmapData, DrawsABitmapThroughAMatrixKeepingStraightAlpha) {
    BitmapData src(1, 1, true, 0x40FFFFFF);
    BitmapData dst(4, 4);
    // Scaling comes first: the pixel grows to 0..2 and then moves to 2..4. The other way round it
    // would land at 4..6, outside the bitmap.
    dst.draw(src, Matrix::scaling(2, 2).then(Matrix::translation(2, 2)));
    EXPECT_EQ(dst.getPixel32(1, 1), 0u);
    // With premultiplied colour this would read 0x40404040; the white must come back whole.
    EXPECT_EQ(dst.getPixel32(2, 2), 0x40FFFFFFu);
    EXPECT_EQ(dst.getPixel32(3, 3), 0x40FFFFFFu);
}
