/*
 * Checks the text made of one glyph sprite per character, laid out at a fixed advance. Most checks
 * go through layout(), which turns the children into pairs of colour and x, so a single comparison
 * covers which glyphs show, where they stand and how many there are. The texts are changed on a
 * live object, because setText reuses the sprites already there, and its result can depend on the
 * text before. Atlas mode, bitmap mode and scaled text are covered in turn.
 */
#include "game/MapStringSprite.h"

#include <gtest/gtest.h>

#include "MapCharSpriteTesting.h"

using glyphs::colour;

namespace {

// Colour and x of each child glyph sprite, in order.
std::vector<std::pair<uint32_t, double>> layout(const MapStringSprite& text) {
    std::vector<std::pair<uint32_t, double>> out;
    for (const auto& child : text.children()) {
        auto glyph = std::dynamic_pointer_cast<MapCharSprite>(child);
        // A child that is no glyph sprite gives 1, a value that is neither 0 nor a fixture colour,
        // so the comparison fails.
        out.emplace_back(glyph ? glyphs::shownColour(*glyph) : 1u, child->x());
    }
    return out;
}

using Layout = std::vector<std::pair<uint32_t, double>>;

}

TEST(MapStringSprite, LaysGlyphsAtTheCellAdvanceAndSkipsCharactersOutsideTheMap) {
    auto text = std::make_shared<MapStringSprite>();
    text->initializeAtlas(glyphs::atlas(), "numchar", glyphs::MAP, 10, 12);
    EXPECT_EQ(text->charSize().x, 10);
    text->setText("1:2");
    EXPECT_EQ(layout(*text), (Layout{{colour(1), 0}, {colour(10), 10}, {colour(2), 20}}));
    for (const auto& child : text->children()) EXPECT_FALSE(child->touchable());

    text->setText("12x4");   // the third keeps its advance and shows nothing
    EXPECT_EQ(layout(*text), (Layout{{colour(1), 0}, {colour(2), 10}, {0, 20}, {colour(4), 30}}));
    text->setText("x24");    // a first character leaving the map keeps its sprite, showing nothing
    EXPECT_EQ(layout(*text), (Layout{{0, 0}, {colour(2), 10}, {colour(4), 20}}));

    // A fresh text makes no sprite for a character outside the map, so "12x" has two children. The
    // reused text above kept an emptied sprite in such a place and had one more.
    auto fresh = std::make_shared<MapStringSprite>();
    fresh->initializeAtlas(glyphs::atlas(), "numchar", glyphs::MAP, 10, 12);
    fresh->setText("12x");
    EXPECT_EQ(fresh->numChildren(), 2);
    fresh->setText("123");   // now the third position gets its glyph
    EXPECT_EQ(layout(*fresh), (Layout{{colour(1), 0}, {colour(2), 10}, {colour(3), 20}}));
}

TEST(MapStringSprite, ReusesGlyphSpritesAndFreesOnlyThoseBeyondTheNewLength) {
    auto text = std::make_shared<MapStringSprite>();
    text->initializeAtlas(glyphs::atlas(), "numchar", glyphs::MAP, 10, 12);
    text->setText("1:02:03");
    ASSERT_EQ(text->numChildren(), 7);
    auto first = text->getChildAt(0);
    // Holding the seventh glyph keeps it alive after the text drops it, so its state can be looked
    // at below.
    auto last = std::dynamic_pointer_cast<MapCharSprite>(text->getChildAt(6));
    text->setText("5");
    EXPECT_EQ(text->numChildren(), 1);
    // The same object, not an equal one: a shorter text keeps its leading sprites and changes
    // their character.
    EXPECT_EQ(text->getChildAt(0), first);
    EXPECT_EQ(glyphs::shownColour(*last), 0u);   // finalized
    EXPECT_EQ(last->parent(), nullptr);
    EXPECT_EQ(layout(*text), (Layout{{colour(5), 0}}));
}

TEST(MapStringSprite, ReinitialisingClearsTheTextAndItsGlyphs) {
    auto text = std::make_shared<MapStringSprite>();
    text->initializeAtlas(glyphs::atlas(), "numchar", glyphs::MAP, 10, 12);
    text->setText("42");
    // The regions are still 10 wide, but the second glyph lands at x = 20 below: the advance comes
    // from the cell width passed in, not from the region.
    text->initializeAtlas(glyphs::atlas(), "numchar", glyphs::MAP, 20, 12);
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(text->numChildren(), 0);
    text->setText("42");
    EXPECT_EQ(layout(*text), (Layout{{colour(4), 0}, {colour(2), 20}}));
}

TEST(MapStringSprite, BitmapModeCutsGlyphsFromTheBitmapSetWhenTheyAreMade) {
    auto text = std::make_shared<MapStringSprite>();
    text->initialize(glyphs::picture(), glyphs::MAP, 10, 12);
    text->setText("7");
    auto inverted = std::make_shared<rt::draw::BitmapData>(10 * glyphs::COUNT, 12, true, 0xFF00FF00);
    // Swapping the bitmap does not recut glyphs that exist: "7" keeps its colour from the first
    // picture, while the "8" added afterwards is cut from the green one.
    text->setBitmap(inverted);
    EXPECT_EQ(text->bitmap(), inverted);
    text->setText("78");
    EXPECT_EQ(layout(*text), (Layout{{colour(7), 0}, {0xFF00FF00, 10}}));
    text->finalize();
    EXPECT_EQ(text->numChildren(), 0);
}

// Scaled, each glyph shows its cell pressed to the scale and drawn at that picture's size, every
// glyph cut from one picture, so a counter's new text costs the renderer no texture; near scale 1
// the atlas cells are shown as they are.
TEST(MapStringSprite, AScaledTextShowsItsGlyphsPressedFromOnePicture) {
    auto holder = std::make_shared<rt::gpu::Sprite>();
    auto text = std::make_shared<MapStringSprite>();
    holder->addChild(text);
    text->initializeAtlas(glyphs::atlas(), "numchar", glyphs::MAP, 10, 12);
    text->setText("1:2");
    text->setTextScale(1.25);
    const rt::gpu::Texture* sheet = nullptr;
    // The second value is one character longer, so a glyph sprite made after the scale was set
    // must come from the same sheet as the reused ones.
    for (const std::string value : {"1:2", "9/-0"}) {
        SCOPED_TRACE(value);
        text->setText(value);
        EXPECT_EQ(text->scaleX(), 1.25);
        EXPECT_EQ(layout(*text).front().first, colour(int(glyphs::MAP.find(value[0]))));
        for (int i = 0; i < text->numChildren(); ++i) {
            const auto& glyph = dynamic_cast<const rt::gpu::DisplayObjectContainer&>(*text->getChildAt(i));
            const auto texture = glyphs::shown(glyph);
            ASSERT_TRUE(texture);
            // 10 x 1.25 = 12.5 gives 13, and 12 x 1.25 = 15 needs no rounding.
            EXPECT_EQ(texture->width(), 13);    // 12.5 rounded
            EXPECT_EQ(texture->height(), 15);
            // Measured in the holder, so the text's own scale is included. Positions keep the
            // exact advance of 12.5, while the width is the picture's 13: each pixel of the
            // picture covers one pixel of the holder.
            const auto box = glyph.getChildAt(0)->bounds(holder.get());
            EXPECT_DOUBLE_EQ(box.x, i * 12.5);
            EXPECT_DOUBLE_EQ(box.width, 13);
            EXPECT_DOUBLE_EQ(box.height, 15);
            // The first glyph sets the sheet; every later one, in both texts, must have the same
            // root texture.
            if (!sheet) sheet = &texture->root();
            EXPECT_EQ(&texture->root(), sheet);
        }
    }
    text->setTextScale(1.02);
    const auto& glyph = dynamic_cast<const rt::gpu::DisplayObjectContainer&>(*text->getChildAt(0));
    EXPECT_NE(&glyphs::shown(glyph)->root(), sheet);
    EXPECT_EQ(glyphs::shown(glyph)->width(), 10);
    // At scale 1.02 a plain child would measure 10.2. A width of 10 shows that the glyph undoes
    // the text's scale, so its cell is drawn unstretched.
    EXPECT_NEAR(glyph.getChildAt(0)->bounds(holder.get()).width, 10, 1e-9);
    EXPECT_EQ(layout(*text).front().first, colour(9));
}
