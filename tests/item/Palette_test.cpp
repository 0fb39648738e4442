/*
 * Checks the indexed-colour layer beneath the items: palettes, 8-bit bitmaps, the picture bank and
 * the layered materials built from it. Index 255 is the usual transparent one, and a palette
 * entry's rgbReserved decides whether its pixels count as visible. Rectangles hold edges, with
 * right and bottom outside. The later tests feed hand-written bytes through ItemStream, bank
 * first, because material records refer to bank pictures by index.
 */
#include <gtest/gtest.h>

#include "item/DIB.h"
#include "item/ItemStream.h"
#include "item/RGBQuads.h"
#include "item/iconDIBList.h"
#include "item/iconMaterial.h"
#include "rt/draw/BitmapData.h"
#include "support/ItemWriter.h"

namespace {

using testsupport::ItemWriter;

DIB filled(int32_t w, int32_t h, uint8_t index) {
    DIB d;
    d.setSize(w, h);
    d.fillRect(d.clientRect(), index);
    return d;
}

TEST(RGBQuads, SettersAndCopies) {
    RGBQuads p;
    p.getRGB(3)->rgbReserved = 9;
    // The lowest byte is red: 0x3C is 60, and 0xBD is 189 for green and blue. The reserved byte
    // has to survive the change.
    p.setRGBColor(3, 0xBDBD3C);
    EXPECT_EQ(p.getRGB(3)->rgbRed, 60);
    EXPECT_EQ(p.getRGB(3)->rgbGreen, 189);
    EXPECT_EQ(p.getRGB(3)->rgbBlue, 189);
    EXPECT_EQ(p.getRGB(3)->rgbReserved, 9);
    RGBQuads source;
    for (int i = 0; i < 256; ++i) source.setRGBValue(i, 1, 2, uint8_t(i));
    RGBQuads into;
    // Only 250 to 255 fit, so entry 255 receives source entry 5. Blue holds each source entry's
    // own index, which makes a shifted copy visible.
    into.copyFrom(250, source, 0, 10);
    EXPECT_EQ(into.getRGB(255)->rgbBlue, 5);   // six entries, then the end of the palette
    EXPECT_EQ(into.getRGB(249)->rgbGreen, 0);
    EXPECT_FALSE(into.equals(source));
    into.assign(source);
    EXPECT_TRUE(into.equals(source));
    p.setRGB(300, RGBQuad(1, 1, 1));   // ignored
    EXPECT_EQ(p.getRGB(300), nullptr);
}

TEST(DIB, CopiesAndFillsAreClippedToBothBitmaps) {
    DIB canvas = filled(4, 3, 255);
    const DIB block = filled(3, 3, 7);
    // The block would cover columns -1 to 1 and rows 2 to 4; only (0, 2) and (1, 2) lie on the
    // canvas. The final -1 matches no index, so no pixel is left out.
    canvas.bitblt(-1, 2, 3, 3, block, 0, 0, -1);          // hangs off the left and the bottom
    EXPECT_EQ(canvas.getPixel(0, 2), 7);
    EXPECT_EQ(canvas.getPixel(1, 2), 7);
    EXPECT_EQ(canvas.getPixel(2, 2), 255);
    EXPECT_EQ(canvas.getPixel(0, 1), 255);
    // From (1, 1) the source has 2 by 2 pixels left. They fill columns 2 and 3 of rows 0 and 1,
    // and row 2 stays as it was.
    canvas.bitblt(2, 0, 100, 100, block, 1, 1, -1);       // reads only what the source holds
    EXPECT_EQ(canvas.getPixel(3, 1), 7);
    EXPECT_EQ(canvas.getPixel(3, 2), 255);
    // Adding a size to such offsets would overflow 32 bits, so clipping has to work without that
    // sum wrapping round.
    canvas.bitblt(0, 0, 4, 3, block, -2147483647, 2147483647, -1);   // nowhere near: nothing
    canvas.fillRect(Rect(-5, -5, 1, 1), 9);
    EXPECT_EQ(canvas.getPixel(0, 0), 9);
    EXPECT_EQ(canvas.getPixel(1, 0), 255);
    // The rectangle is cut to the canvas, leaving 2 by 2 pixels. The 7 that was at (3, 1) is now
    // at (1, 0).
    canvas.trimIn(Rect(2, 1, 50, 50));
    EXPECT_EQ(canvas.width, 2);
    EXPECT_EQ(canvas.height, 2);
    EXPECT_EQ(canvas.getPixel(1, 0), 7);
}

TEST(DIB, CopyLeavingOutAnIndexMatchesPixelByPixel) {
    // Rows wider than eight pixels, every index value, and every offset of the tail.
    for (int32_t width : {1, 7, 8, 9, 16, 37, 300}) {
        DIB source, dest, expected;
        source.setSize(width, 3);
        dest.setSize(width, 3);
        for (size_t i = 0; i < source.pixels.size(); ++i) {
            // 37 and 256 have no common factor, so any 256 pixels in a row hold each index once.
            // The widest bitmap, with 900 pixels, therefore meets all three skipped values.
            source.pixels[i] = uint8_t(i * 37 % 256);
            dest.pixels[i] = uint8_t(200 - i % 7);
        }
        for (int skip : {0, 5, 255}) {
            expected = dest;
            for (size_t i = 0; i < source.pixels.size(); ++i)
                if (source.pixels[i] != skip) expected.pixels[i] = source.pixels[i];
            DIB out = dest;
            out.bitblt(0, 0, width, 3, source, 0, 0, skip);
            EXPECT_TRUE(out.equals(expected)) << width << " " << skip;
        }
    }
}

TEST(DIB, QuantisingFitRectangleAndStretch) {
    rt::draw::BitmapData bitmap(2, 1, true);
    bitmap.setPixel32(1, 0, 0xFF102030);
    RGBQuads palette;
    DIB d;
    d.loadFromBitmapData(bitmap, palette);
    EXPECT_EQ(d.getPixel(0, 0), 255);
    EXPECT_EQ(d.getPixel(1, 0), 0);
    EXPECT_EQ(palette.getRGB(0)->getPixel(), 0xFF102030u);

    const DIB empty = filled(5, 4, 255);
    EXPECT_TRUE(empty.getFitRect(palette).isEqual(Rect()));
    // Any reserved value other than 0 makes an entry visible, so the same pixels now fill the
    // whole rectangle.
    palette.getRGB(255)->rgbReserved = 1;
    EXPECT_TRUE(empty.getFitRect(palette).isEqual(Rect(0, 0, 5, 4)));
    palette.getRGB(255)->rgbReserved = 0;
    DIB spot = empty;
    spot.setPixel(1, 2, 0);
    spot.setPixel(3, 1, 0);
    // The two pixels span columns 1 to 3 and rows 1 to 2, hence the edges 4 and 3.
    EXPECT_TRUE(spot.getFitRect(palette).isEqual(Rect(1, 1, 4, 3)));

    iconMaterialLayer layer;
    layer.dib = filled(1, 1, 6);
    layer.stretch(2);
    EXPECT_EQ(layer.width(), 2);
    EXPECT_EQ(layer.dib.getPixel(1, 1), 6);
    layer.dib = filled(3, 3, 6);
    // Half of 3 is 1.5, which is cut down to 1.
    layer.stretch(0.5);
    EXPECT_EQ(layer.width(), 1);
    layer.stretch(1e9);   // past the largest side: left as it is
    EXPECT_EQ(layer.width(), 1);
}

// A bank of one 2 by 2 picture and the material records read against it on a 3 by 3 canvas.
TEST(iconMaterial, LayerRecordsPlaceBankPicturesAndMerge) {
    iconDIBList bank(3, 3);
    ItemWriter::Bytes bankBytes;
    // One picture, 2 wide and 2 high, stored row by row: 1 and 2 above, 255 and 4 below.
    bankBytes.i32(1).i32(2).i32(2).raw(std::vector<uint8_t>{1, 2, 255, 4});
    ItemStream b(bankBytes.data());
    bank.loadFromBytes(b, 203, false);
    ASSERT_EQ(bank.items.size(), 1u);

    ItemWriter::Bytes m;
    m.i32(4);
    // Reading x and y here anyway would shift every record after it. The index -1 also overrides
    // the visible byte, which is written as 1.
    m.str("none").u8(1).i32(-1);                 // no x and y follow
    m.str("low").u8(1).i32(0).i32(0).i32(0);
    m.str("high").u8(1).i32(0).i32(1).i32(1);    // covers the low layer where they meet
    m.str("beyond").u8(1).i32(5).i32(0).i32(0);  // index past the bank: all 255
    ItemStream s(m.data());
    iconMaterial material;
    material.loadFromBytes(s, bank, 203, false);
    EXPECT_EQ(s.remaining(), 0u);
    ASSERT_EQ(material.items.size(), 4u);
    EXPECT_FALSE(material.items[0].visible);
    EXPECT_EQ(material.items[0].width(), 0);
    EXPECT_TRUE(material.items[3].visible);
    EXPECT_TRUE(material.items[3].isPixelEmpty());
    material.mergeLayers(3, 3);
    ASSERT_EQ(material.items.size(), 1u);
    const DIB& merged = material.items[0].dib;
    EXPECT_EQ(merged.getPixel(0, 0), 1);
    // The low layer has 4 at this spot, so a 1 shows that the later layer won.
    EXPECT_EQ(merged.getPixel(1, 1), 1);   // the high layer's pixel here is 1 too
    EXPECT_EQ(merged.getPixel(2, 1), 2);
    EXPECT_EQ(merged.getPixel(1, 0), 2);
    EXPECT_EQ(merged.getPixel(0, 1), 255); // low's 255 lets nothing through; high does not reach it
    EXPECT_EQ(merged.getPixel(2, 2), 4);

    iconMaterial hidden;
    hidden.items.resize(1);
    hidden.items[0].dib = filled(3, 3, 1);
    hidden.items[0].visible = false;
    EXPECT_TRUE(hidden.isPixelEmpty());
    // Merging must not bring hidden pixels back: the layer is filled with 1 but counts as empty
    // before and after.
    hidden.mergeLayers(3, 3);
    EXPECT_TRUE(hidden.isPixelEmpty());
}

TEST(iconMaterial, BankAndLayerCountsAreBoundedBeforeAllocating) {
    const struct {
        const char* what;
        std::vector<int32_t> ints;
    } cases[] = {
        {"bank count past the data", {1 << 30}},
        {"bank picture wider than a texture", {1, 5000, 1}},
        {"bank picture of negative size", {1, -1, 4}},
        {"bank picture past the data", {1, 4000, 4000}},
    };
    for (const auto& c : cases) {
        ItemWriter::Bytes bytes;
        for (int32_t v : c.ints) bytes.i32(v);
        ItemStream s(bytes.data());
        iconDIBList bank(8, 8);
        EXPECT_THROW(bank.loadFromBytes(s, 203, false), std::runtime_error) << c.what;
    }
    // The 100 records are complete, so the throw cannot come from running out of data. At canvas
    // size each layer would take 16777216 bytes, about 1.6 GiB together, so the count has to be
    // weighed against the canvas.
    iconDIBList big(4096, 4096);
    ItemWriter::Bytes layers;
    layers.i32(100);
    for (int i = 0; i < 100; ++i) layers.str("").u8(1).i32(-1);
    ItemStream s(layers.data());
    iconMaterial material;
    EXPECT_THROW(material.loadFromBytes(s, big, 203, false), std::runtime_error);
}

}
