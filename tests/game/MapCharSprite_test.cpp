/*
 * Checks the sprite that shows a single glyph, in its two modes: cells found by name in an atlas,
 * and cells cut from a bitmap into bitmapChars. The fixture font paints cell c in 0xFF000000 + c +
 * 1, so the one pixel read at the centre of the shown texture tells which cell was picked, and 0
 * means that nothing is shown. Tests set a character by factory or setChar, then read the sprite's
 * child back. The last one covers prepareTexture, which files the cells in a TextureRegionList by
 * name instead of showing them.
 */
#include "game/MapCharSprite.h"

#include <gtest/gtest.h>

#include "MapCharSpriteTesting.h"
#include "game/TextureRegionList.h"
#include "rt/gpu/Sprite.h"

using glyphs::colour;
using glyphs::shownColour;

TEST(MapCharSpriteAtlas, ShowsTheRegionOfTheFirstCharacterOrNothing) {
    auto atlas = glyphs::atlas();
    auto sprite = MapCharSprite::createDirectTextureAtlas(5, 7, "7", atlas, "numchar", glyphs::MAP, 10, 12);
    EXPECT_EQ(sprite->x(), 5);
    EXPECT_EQ(sprite->y(), 7);
    // Shared pointers are compared here, so the sprite must show the very Texture the atlas hands
    // out, not an equal copy.
    EXPECT_EQ(glyphs::shown(*sprite), atlas->getTexture("numchar0_7"));

    struct Case { const char* text; uint32_t colour; };
    // In "0123456789:/-" the ":" stands at index 10, "/" at 11 and "-" at 12. Of "/3" just the "/"
    // counts. The closing "0" shows that the sprite recovers after characters that show nothing.
    for (auto c : {Case{":", colour(10)}, Case{"/3", colour(11)}, Case{"-", colour(12)}, Case{"x", 0}, Case{"", 0},
                   Case{"\n", 0}, Case{"0", colour(0)}}) {
        SCOPED_TRACE(c.text);
        sprite->setChar(c.text);
        EXPECT_EQ(shownColour(*sprite), c.colour);
        // A new glyph must replace the old child, not pile up on it.
        EXPECT_LE(sprite->numChildren(), 1);
    }
    EXPECT_EQ(sprite->getChar(), "0");
}

TEST(MapCharSpriteAtlas, AGlyphTheAtlasLacksShowsNothing) {
    // "3" is in the map, but the atlas has no numchar0_3, so the lookup fails at the atlas, not at
    // the map.
    auto sprite = MapCharSprite::createDirectTextureAtlas(0, 0, "3", glyphs::atlas("numchar", 3), "numchar",
                                                          glyphs::MAP, 10, 12);
    EXPECT_EQ(sprite->numChildren(), 0);
    sprite->setChar("4");
    EXPECT_EQ(shownColour(*sprite), colour(4));
}

TEST(MapCharSpriteAtlas, RowsAreSearchedInOrderAndTheFirstOccurrenceCounts) {
    // Row 1 is "3210": "2" stands at (0, 2) first, "x" only in row 1.
    std::string xml = "<a><SubTexture name=\"g0_2\" x=\"20\" y=\"0\" width=\"10\" height=\"12\"/>"
                      "<SubTexture name=\"g1_0\" x=\"30\" y=\"0\" width=\"10\" height=\"12\"/></a>";
    auto atlas = std::make_shared<rt::gpu::TextureAtlas>(rt::gpu::Texture::fromBitmapData(*glyphs::picture()), xml);
    auto sprite = std::make_shared<MapCharSprite>();
    sprite->initializeAtlas(atlas, "g", "012\nx210", 10, 12);
    EXPECT_EQ(sprite->chars, (std::vector<std::string>{"012", "x210"}));
    // "2" is also the second character of row 1, but the atlas has no g1_1, so a search that
    // preferred the later row would show nothing. "x" resolves to g1_0, the region at x = 30,
    // hence colour 3.
    sprite->setChar("2");
    EXPECT_EQ(shownColour(*sprite), colour(2));
    sprite->setChar("x");
    EXPECT_EQ(shownColour(*sprite), colour(3));
}

TEST(MapCharSpriteAtlas, FinalizeLeavesItsParentAndTheAtlasUsable) {
    auto atlas = glyphs::atlas();
    auto parent = std::make_shared<rt::gpu::Sprite>();
    auto sprite = MapCharSprite::createDirectTextureAtlas(0, 0, "5", atlas, "numchar", glyphs::MAP, 10, 12);
    parent->addChild(sprite);
    auto region = glyphs::shown(*sprite);
    sprite->finalize();
    EXPECT_EQ(parent->numChildren(), 0);
    // The region is still held here; finalize must not dispose of pixels that belong to the shared
    // atlas.
    EXPECT_FALSE(region->bitmapData().empty());
}

TEST(MapCharSpriteBitmap, CutsItsOwnCellsAndStartsOneCellInSize) {
    auto picture = glyphs::picture();
    auto sprite = std::make_shared<MapCharSprite>();
    sprite->initialize(*picture, glyphs::MAP, 10, 12);
    EXPECT_EQ(sprite->width(), 10);   // the blank cell, before any character
    EXPECT_EQ(sprite->height(), 12);
    auto blank = glyphs::shown(*sprite);
    ASSERT_EQ(sprite->bitmapChars.size(), 1u);
    ASSERT_EQ(sprite->bitmapChars[0].size(), 13u);

    sprite->setChar("9");
    EXPECT_EQ(shownColour(*sprite), colour(9));
    // A count of 1 leaves just this variable as owner: the sprite let go of the blank cell when it
    // showed "9".
    EXPECT_EQ(blank.use_count(), 1);
    const auto& cell = glyphs::shown(*sprite)->bitmapData();
    EXPECT_EQ(cell.width(), 10);
    EXPECT_EQ(cell.getPixel32(0, 0), colour(9));
    EXPECT_EQ(cell.getPixel32(9, 11), colour(9));

    sprite->setChar("?");   // not in the map: no child at all
    EXPECT_EQ(sprite->numChildren(), 0);

    // Once finalized, the sprite must have dropped the cell from its grid as well, leaving this
    // pointer alone.
    auto owned = sprite->bitmapChars[0][9];
    sprite->finalize();
    EXPECT_EQ(owned.use_count(), 1);
}

TEST(MapCharSpriteBitmap, ReinitialisingKeepsTheCharacterWithTheNewCells) {
    auto picture = glyphs::picture();
    auto sprite = MapCharSprite::createDirect(0, 0, "1", *picture, glyphs::MAP, 10, 12);
    auto old = sprite->bitmapChars[0][1];
    // Colour 1 fits both the old and the new cell 1, so it is the count on the old cell that
    // proves the grid was cut anew.
    sprite->initialize(*picture, "-10", 10, 12);   // "1" now stands in cell 1 of a shorter map
    EXPECT_EQ(old.use_count(), 1);
    EXPECT_EQ(sprite->getChar(), "1");
    EXPECT_EQ(shownColour(*sprite), colour(1));
    EXPECT_EQ(sprite->numChildren(), 1);
}

TEST(MapCharSpriteBitmap, ACellBelowOnePixelIsRefused) {
    auto sprite = std::make_shared<MapCharSprite>();
    EXPECT_THROW(sprite->initialize(*glyphs::picture(), glyphs::MAP, 0, 12), std::runtime_error);
}

TEST(MapCharSpritePrepare, RegistersEveryCellUnderItsGlyphName) {
    TextureRegionList regions;
    // The newline starts a new row and restarts the column: "0" and "1" become numchar0_0 and
    // numchar0_1, ":" becomes numchar1_0.
    MapCharSprite::prepareTexture(*glyphs::picture(), regions, "numchar", "01\n:", 10, 12);
    for (auto [name, column] : {std::pair{"numchar0_0", 0}, {"numchar0_1", 1}, {"numchar1_0", 0}}) {
        SCOPED_TRACE(name);
        auto region = regions.findRegion(name);
        ASSERT_TRUE(region);
        EXPECT_EQ(region->bitmapData->width(), 10);
        EXPECT_EQ(region->bitmapData->height(), 12);
        // Row 1 of a one-row picture lies outside it: a transparent cell.
        EXPECT_EQ(region->bitmapData->getPixel32(5, 5), std::string(name) == "numchar1_0" ? 0u : colour(column));
    }
    // The picture has a third column, but row 0 of the map names just two characters, so no cell
    // is registered for it.
    EXPECT_FALSE(regions.findRegion("numchar0_2"));
}
