/*
 * Pins how a colour entry packs into a pixel and how the table hands out its entries by pointer,
 * so that a write through one lookup shows in the next.
 */
#include <gtest/gtest.h>

#include "item/RGBQuad.h"
#include "item/RGBQuads.h"

namespace {

TEST(RGBQuadTest, ConstructorTakesRedGreenBlueAndPixelPacksReservedOnTop) {
    RGBQuad quad(0x12, 0x34, 0x56);
    EXPECT_EQ(quad.rgbRed, 0x12);
    EXPECT_EQ(quad.rgbGreen, 0x34);
    EXPECT_EQ(quad.rgbBlue, 0x56);
    EXPECT_EQ(quad.rgbReserved, 0);
    EXPECT_EQ(quad.getPixel(), 0x00123456u);
    quad.rgbReserved = 0xFF;
    EXPECT_EQ(quad.getPixel(), 0xFF123456u);
    // Laid out in the palette data's order.
    EXPECT_EQ(sizeof(RGBQuad), 4u);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&quad)[0], 0x56);
}

TEST(RGBQuadsTest, EntriesStartBlackAndAreSharedNotCopied) {
    RGBQuads table;
    for (int n : {0, 255}) EXPECT_EQ(table.getRGB(n)->getPixel(), 0u);
    EXPECT_EQ(table.getRGB(-1), nullptr);
    EXPECT_EQ(table.getRGB(256), nullptr);

    table.getRGB(7)->rgbReserved = 0x80;
    table.setRGBValue(7, 1, 2, 3);
    // The 0x80 written through the earlier pointer is still on top: setRGBValue replaces the three
    // colour bytes and leaves rgbReserved alone.
    EXPECT_EQ(table.getRGB(7)->getPixel(), 0x80010203u);
    table.setRGBValue(256, 1, 2, 3);   // outside the table: nothing happens
}

}
