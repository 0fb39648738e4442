/*
 * Checks how named regions are cut from one texture, how the XML list that describes them is read,
 * and how long the pixels live. An atlas comes either from a PNG and an XML file or from a texture
 * and an XML string, and bad input ends in a runtime_error whose text the tests search. Regions
 * refer to the root texture and share its bitmap, so ownership is followed through weak pointers.
 */
#include <gtest/gtest.h>
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "support/TestPaths.h"

using namespace rt::gpu;

namespace {

std::shared_ptr<TextureAtlas> fixtureAtlas() {
    return TextureAtlas::fromFiles(testpaths::sourceData("gpu/atlas.png"), testpaths::sourceData("gpu/atlas.xml"));
}

std::shared_ptr<Texture> blank() { return Texture::fromBitmapData(rt::draw::BitmapData(16, 16)); }

// Returns the message of the exception that the list causes. A list that is accepted gives "no
// error", which contains none of the expected fragments and so fails the comparison with a
// readable text.
std::string errorOf(const std::string& xml) {
    try {
        TextureAtlas atlas(blank(), xml);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

}

TEST(TextureAtlas, ReadsRegionsFromPngAndXml) {
    auto atlas = fixtureAtlas();
    EXPECT_EQ(atlas->getNames(), (std::vector<std::string>{"back", "card_blue", "card_red"}));
    EXPECT_EQ(atlas->getNames("card_"), (std::vector<std::string>{"card_blue", "card_red"}));
    auto cards = atlas->getTextures("card_");
    ASSERT_EQ(cards.size(), 2u);
    // Textures come in the order of their names, so the first one is card_blue. Comparing the
    // pointers shows that repeated lookups do not make new objects.
    EXPECT_EQ(cards[0], atlas->getTexture("card_blue"));   // one object per region
    EXPECT_EQ(cards[0]->region().x, 4);

    auto back = atlas->getTexture("back");
    EXPECT_EQ(back->width(), 4);
    EXPECT_EQ(back->height(), 2);
    // bitmapData is the whole atlas picture and not the part of the region: (7, 3) lies outside a
    // region that is 4 wide and 2 high.
    EXPECT_EQ(back->bitmapData().getPixel32(0, 0), 0xFFFF0000u);   // decoded PNG, left half red
    EXPECT_EQ(back->bitmapData().getPixel32(7, 3), 0xFF0000FFu);
    EXPECT_EQ(atlas->getTexture("missing"), nullptr);
}

TEST(TextureAtlas, BadListsGiveAnErrorNamingTheProblem) {
    struct Case {
        const char* xml;
        const char* message;
    };
    const Case cases[] = {
        {"", "malformed"},
        {"<TextureAtlas><SubTexture name='a' width='2'", "malformed"},
        {"<TextureAtlas/>", "no SubTexture"},
        {"<TextureAtlas><SubTexture width='2' height='2'/></TextureAtlas>", "without a name"},
        {"<TextureAtlas><SubTexture name='a' x='1' height='2'/></TextureAtlas>", "\"a\" has no width"},
        {"<TextureAtlas><SubTexture name='a' x='1px' width='2' height='2'/></TextureAtlas>", "\"a\" has a bad x \"1px\""},
        {"<TextureAtlas><SubTexture name='a' width='2' height='0'/></TextureAtlas>", "\"a\" is empty"},
    };
    // Only a fragment is searched for, so the wording around it is free to change.
    for (const Case& c : cases) EXPECT_NE(errorOf(c.xml).find(c.message), std::string::npos) << c.xml << " gave " << errorOf(c.xml);
}

TEST(TextureAtlas, MissingFilesAreNamed) {
    auto dir = testpaths::scratchDir("gpu_atlas");
    EXPECT_THROW(
        {
            try {
                TextureAtlas::fromFiles(dir / "none.png", dir / "none.xml");
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("none.xml"), std::string::npos);
                // The exception is thrown again after its text has been checked, because the outer
                // EXPECT_THROW has to see it as well.
                throw;
            }
        },
        std::runtime_error);
    // Here the list exists and only the picture is missing.
    EXPECT_THROW(TextureAtlas::fromFiles(dir / "none.png", testpaths::sourceData("gpu/atlas.xml")), std::runtime_error);
}

TEST(TextureAtlas, RegionsCanBeAddedAndRemovedAtRunTime) {
    auto atlas = fixtureAtlas();
    atlas->addRegion("corner", {6, 2, 2, 2});
    EXPECT_EQ(atlas->getTexture("corner")->region().y, 2);
    atlas->removeRegion("back");
    EXPECT_EQ(atlas->getRegion("back"), nullptr);
    // Three regions at the start, one added and one removed.
    EXPECT_EQ(atlas->getNames().size(), 3u);
}

// Every holder of a region shows the one object; the pixels stay while anyone holds it or the
// atlas, and go with the last holder.
TEST(TextureAtlas, ARegionIsSharedAndItsPixelsGoWithTheLastHolder) {
    auto atlas = fixtureAtlas();
    auto red = atlas->getTexture("card_red");
    EXPECT_EQ(atlas->getTexture("card_red"), red);
    std::weak_ptr<Texture> root = atlas->texture();
    std::weak_ptr<Texture> region = red;

    // From here on the region is the only thing in this test that still holds the root texture.
    atlas.reset();
    ASSERT_FALSE(root.expired()) << "a region holds its atlas texture";
    EXPECT_FALSE(red->bitmapData().empty());
    red.reset();
    EXPECT_TRUE(region.expired());
    EXPECT_TRUE(root.expired());
}

TEST(Texture, RegionsAreCutToTheirParent) {
    auto parent = blank();
    // The parent is 16 x 16, so a width of 20 from x 10 is cut to 16 - 10 = 6.
    auto region = Texture::fromTexture(parent, {10, 10, 20, 20});
    EXPECT_EQ(region->width(), 6);
    auto nested = Texture::fromTexture(region, {1, 1, 2, 2});
    // A nested region counts from the root and not from its parent region: 10 + 1 = 11.
    EXPECT_EQ(nested->region().x, 11);
    EXPECT_EQ(&nested->root(), parent.get());
    // A start at x 20 leaves nothing inside the parent, which is an error and not an empty region.
    EXPECT_THROW(Texture::fromTexture(parent, {20, 0, 4, 4}), std::runtime_error);
    EXPECT_THROW(Texture::fromBitmapData(rt::draw::BitmapData()), std::runtime_error);
}
