/*
 * Checks the registry that packs named bitmaps into a square sheet and builds a texture atlas from
 * them. addBitmapData gives each new bitmap its rectangle at once, the lookups by name, point and
 * rectangle work on those regions, and createTextureAtlas later draws them into one texture, keeps
 * the atlas in textureAtlas and sends LOADED. Once cached is set, addBitmapData takes in nothing
 * new, and an unknown name is an error that also deletes the cache files.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/QuorvaneEvent.h"
#include "game/TextureRegionList.h"
#include "rt/app/Application.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "support/TestPaths.h"

namespace {

using rt::draw::BitmapData;

std::shared_ptr<BitmapData> bitmap(int w, int h, uint32_t fill = 0xFF808080) {
    return std::make_shared<BitmapData>(w, h, true, fill);
}

// Every pixel distinct, so a copy in the wrong place shows.
std::shared_ptr<BitmapData> coded(int w, int h) {
    auto bmp = bitmap(w, h);
    // x goes into the green byte and y into the blue one, so pixel (3, 2) is 0xFF000302. This
    // stays distinct up to 256 × 256.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp->setPixel32(x, y, 0xFF000000u | uint32_t(x) << 8 | uint32_t(y));
    return bmp;
}

void expectRect(const rt::gpu::Rectangle& r, double x, double y, double w, double h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}

TEST(TextureRegionList, PacksRowsLeftToRightWithGutters) {
    TextureRegionList list;
    auto first = list.addBitmapData(bitmap(100, 50), "a");
    auto second = list.addBitmapData(bitmap(100, 50), "b");
    ASSERT_TRUE(first && second);
    // Each rectangle is 2 px larger each way than its bitmap, so 100 × 50 becomes 102 × 52, and
    // the second starts right at the first one's edge.
    expectRect(first->rect, 0, 0, 102, 52);
    expectRect(second->rect, 102, 0, 102, 52);

    // Five 102-pixel rectangles fill a 512 row; the next row starts at the first multiple of 8
    // below the row's 52-pixel rectangles.
    for (const char* name : {"c", "d", "e"}) list.addBitmapData(bitmap(100, 50), name);
    auto next = list.addBitmapData(bitmap(100, 50), "f");
    expectRect(next->rect, 0, 56, 102, 52);
    EXPECT_EQ(list.curSize(), 512);

    // The 2 pixels left at the end of the first row are too narrow for a 3-pixel rectangle.
    expectRect(list.addBitmapData(bitmap(1, 1), "g")->rect, 102, 56, 3, 3);
    EXPECT_EQ(list.curSize(), 512);
}

TEST(TextureRegionList, GrowsTheSideUpTo2048AndRefusesWhatNeverFits) {
    TextureRegionList list;
    auto big = list.addBitmapData(bitmap(600, 600), "big");
    ASSERT_TRUE(big);
    EXPECT_EQ(list.curSize(), 1024);
    expectRect(big->rect, 0, 0, 602, 602);

    // 2047 + 2 is beyond the largest side, so the answer is null and the name isn't registered,
    // but the side has grown to 2048 in the attempt and stays there. 2046 + 2 = 2048 just fits.
    EXPECT_EQ(list.addBitmapData(bitmap(2047, 10), "wide"), nullptr);   // 2049 wide
    EXPECT_EQ(list.findRegion("wide"), nullptr);
    EXPECT_EQ(list.curSize(), 2048);
    // Placed regions keep their places as the side grows.
    expectRect(big->rect, 0, 0, 602, 602);
    EXPECT_TRUE(list.addBitmapData(bitmap(2046, 10), "fits"));
}

TEST(TextureRegionList, NamesAndSharing) {
    TextureRegionList list;
    auto original = bitmap(4, 4);
    auto region = list.addBitmapData(original, "x");
    EXPECT_EQ(region->bitmapData, original);   // a plain region keeps the caller's bitmap
    EXPECT_EQ(region->name, "x");
    EXPECT_FALSE(region->enlarged);
    // A name already taken gives back its region and ignores the new bitmap, even one of another
    // size.
    EXPECT_EQ(list.addBitmapData(bitmap(50, 50), "x"), region);
    EXPECT_EQ(region->bitmapData, original);

    // Only unnamed bitmaps advance the counter: "x" came first, yet the first made-up name ends in
    // 1. clear also sets the counter back.
    EXPECT_EQ(list.addBitmapData(bitmap(2, 2))->name, "__texture1");
    EXPECT_EQ(list.addBitmapData(bitmap(2, 2), "")->name, "__texture2");
    list.cached = true;
    list.clear();
    EXPECT_FALSE(list.cached);
    EXPECT_EQ(list.findRegion("x"), nullptr);
    EXPECT_EQ(list.curSize(), 512);
    EXPECT_EQ(list.addBitmapData(bitmap(2, 2))->name, "__texture1");

    // A missing or zero-sized bitmap throws, whereas one that is merely too large gives null.
    EXPECT_THROW(list.addBitmapData(nullptr, "none"), std::runtime_error);
    EXPECT_THROW(list.addBitmapData(bitmap(0, 3), "empty"), std::runtime_error);
}

TEST(TextureRegionList, EnlargedRegionRepeatsTheOppositeEdges) {
    TextureRegionList list;
    auto src = coded(4, 4);
    auto region = list.addBitmapData(src, "tile", true);
    ASSERT_TRUE(region);
    EXPECT_TRUE(region->enlarged);
    // A border of 1 px on each side makes 4 × 4 into 6 × 6, and the 2 px gutter brings the
    // rectangle to 8 × 8.
    expectRect(region->rect, 0, 0, 8, 8);
    const BitmapData& b = *region->bitmapData;
    ASSERT_EQ(b.width(), 6);
    ASSERT_EQ(b.height(), 6);
    // Pixel (x, y) here is source pixel ((x + 3) % 4, (y + 3) % 4), as in a repeating tile: (0, 0)
    // comes from (3, 3) and (5, 0) from (0, 3).
    EXPECT_EQ(b.getPixel32(0, 0), src->getPixel32(3, 3));
    EXPECT_EQ(b.getPixel32(5, 5), src->getPixel32(0, 0));
    EXPECT_EQ(b.getPixel32(5, 0), src->getPixel32(0, 3));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.getPixel32(1 + i, 1 + i), src->getPixel32(i, i));
        EXPECT_EQ(b.getPixel32(0, 1 + i), src->getPixel32(3, i));
        EXPECT_EQ(b.getPixel32(5, 1 + i), src->getPixel32(0, i));
        EXPECT_EQ(b.getPixel32(1 + i, 0), src->getPixel32(i, 3));
        EXPECT_EQ(b.getPixel32(1 + i, 5), src->getPixel32(i, 0));
    }
    // The border needs a larger bitmap, so unlike a plain region this one doesn't keep the
    // caller's.
    EXPECT_NE(region->bitmapData, src);
}

TEST(TextureRegionList, RegionsNeverOverlapAndStayInside) {
    TextureRegionList list;
    // The fixed seed makes a failure repeatable with the same toolchain; another standard library
    // may draw other sizes from it. One bitmap in three is enlarged, so both kinds are packed side
    // by side.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(1, 90);
    for (int i = 0; i < 300; ++i) list.addBitmapData(bitmap(side(random), side(random)), "", i % 3 == 0);
    std::vector<std::shared_ptr<TextureRegion>> all;
    for (int i = 1; i <= 300; ++i) {
        auto r = list.findRegion("__texture" + std::to_string(i));
        ASSERT_TRUE(r) << i;
        EXPECT_LE(r->rect.right(), list.curSize());
        EXPECT_LE(r->rect.bottom(), list.curSize());
        // A region intersects itself, so a list with just that one proves that it overlaps none of
        // the others.
        EXPECT_EQ(list.getIntersectRegions(r->rect), std::vector{r}) << r->name;
    }
}

TEST(TextureRegionList, LooksUpByPointAndRectangle) {
    TextureRegionList list;
    auto a = list.addBitmapData(bitmap(8, 8), "a");   // 0..10
    auto b = list.addBitmapData(bitmap(8, 8), "b");   // 10..20
    // A rectangle includes its left and top edges but not its right and bottom ones, so x 10
    // belongs to b and y 10 to neither. Touching isn't overlapping either, while 9 to 11 reaches
    // into both.
    EXPECT_EQ(list.getRegionAt({9.5, 9.5}), a);
    EXPECT_EQ(list.getRegionAt({10, 0}), b);          // a's right edge is outside a
    EXPECT_EQ(list.getRegionAt({5, 10}), nullptr);
    EXPECT_TRUE(list.getIntersectRegions({0, 10, 30, 5}).empty());   // touches both bottoms
    EXPECT_EQ(list.getIntersectRegions({9, 0, 2, 1}).size(), 2u);
    EXPECT_EQ(list.getIntersectRegions({15, 5, 1, 1}), std::vector{b});
}

TEST(TextureRegionList, BuildsTheAtlasAndSendsLoaded) {
    TextureRegionList list;
    auto plain = coded(5, 3);
    // The filler goes in first so that plain doesn't start at x 0, since the gutter check below
    // reads the pixel at ox − 1.
    list.addBitmapData(bitmap(30, 2, 0xFF0000FF), "filler");
    auto region = list.addBitmapData(plain, "plain");
    auto tile = list.addBitmapData(coded(4, 4), "tile", true);

    std::vector<std::string> traces;
    rt::app::setTraceSink([&](const std::string& t) { traces.push_back(t); });
    TextureRegionList* loadedFrom = nullptr;
    int loadedCount = 0;
    auto listener = list.addEventListener(QuorvaneEvent::LOADED, rt::gpu::EventDispatcher::makeListener([&](rt::gpu::Event& e) {
        ++loadedCount;
        loadedFrom = static_cast<QuorvaneEvent&>(e).objectAs<TextureRegionList*>();
    }));
    auto atlas = list.createTextureAtlas(false);
    // The sink refers to the local traces vector, so it must be taken off before the test ends.
    rt::app::setTraceSink(nullptr);

    ASSERT_TRUE(atlas);
    EXPECT_EQ(list.textureAtlas, atlas);
    EXPECT_EQ(loadedCount, 1);
    EXPECT_EQ(loadedFrom, &list);
    EXPECT_EQ(traces, std::vector<std::string>{"build texture atlas"});
    EXPECT_EQ(atlas->texture()->width(), 512);

    auto sub = atlas->getTexture("plain");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->width(), 5);
    EXPECT_EQ(sub->height(), 3);
    const BitmapData& pixels = sub->bitmapData();
    // The place has to be added because the subtexture's bitmapData is the whole sheet. Its size
    // is the bitmap's own 5 × 3 without the gutter, while the enlarged tile counts its border and
    // is 6 wide.
    const int ox = int(sub->region().x), oy = int(sub->region().y);
    EXPECT_EQ(pixels.getPixel32(ox, oy), plain->getPixel32(0, 0));
    EXPECT_EQ(pixels.getPixel32(ox + 4, oy + 2), plain->getPixel32(4, 2));
    EXPECT_EQ(pixels.getPixel32(ox - 1, oy), 0u);   // the gutter stays clear
    EXPECT_EQ(atlas->getTexture("tile")->width(), 6);

    EXPECT_EQ(list.findRegionFromTexture(sub), region);
    EXPECT_EQ(list.findRegionFromTexture(atlas->getTexture("tile")), tile);
    // A foreign texture gives null although it is 5 × 3 as well, so equal size doesn't make a
    // match.
    EXPECT_EQ(list.findRegionFromTexture(rt::gpu::Texture::fromBitmapData(BitmapData(5, 3))), nullptr);

    list.removeEventListener(QuorvaneEvent::LOADED, listener);
    auto rebuilt = list.createTextureAtlas(true);
    EXPECT_NE(rebuilt, atlas);
    EXPECT_EQ(loadedCount, 1);
}

// With no regions the result is an atlas without names and not null.
TEST(TextureRegionList, EmptyRegistryBuildsAnEmptyAtlas) {
    TextureRegionList list;
    auto atlas = list.createTextureAtlas(false);
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->getNames().empty());
}

TEST(TextureRegionList, CachedModeLooksUpOnlyAndDeletesTheCacheFilesOnAMiss) {
    const auto home = testpaths::scratchDir("texture_region_cache");
    // The user directory is pointed at a scratch folder before anything is written, because a miss
    // really deletes files in its tmp folder.
    rt::fs::Directories::setCurrent(rt::fs::Directories("com.example.regions", home));
    const rt::fs::Folder tmp = rt::fs::Directories::current().userDirectory().subfolder("tmp");
    tmp.writeText(TextureRegionList::CACHE_XML_NAME, "<x/>");
    tmp.writeText(TextureRegionList::CACHE_PNG_NAME, "png");
    tmp.writeText("other.txt", "kept");

    TextureRegionList list;
    // This has to come before cached is set, since afterwards a new name is refused.
    auto known = list.addBitmapData(bitmap(4, 4), "known");
    list.cached = true;
    EXPECT_EQ(list.addBitmapData(bitmap(9, 9), "known"), known);
    EXPECT_TRUE(tmp.exists(TextureRegionList::CACHE_XML_NAME));

    std::vector<std::string> traces;
    rt::app::setTraceSink([&](const std::string& t) { traces.push_back(t); });
    try {
        // A miss traces the name, deletes the two cache files and throws without registering
        // anything. The hit above left the files alone.
        list.addBitmapData(bitmap(4, 4), "unknown");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Sorry. Please restart!");
    }
    rt::app::setTraceSink(nullptr);
    EXPECT_EQ(traces, std::vector<std::string>{"undefined texture region unknown"});
    EXPECT_FALSE(tmp.exists(TextureRegionList::CACHE_XML_NAME));
    EXPECT_FALSE(tmp.exists(TextureRegionList::CACHE_PNG_NAME));
    EXPECT_TRUE(tmp.exists("other.txt"));
    EXPECT_EQ(tmp.root().parent_path(), home / "com.example.regions");
    EXPECT_EQ(list.findRegion("unknown"), nullptr);

    // Without the files a miss still fails the same way; an atlas build leaves textureAtlas be.
    EXPECT_THROW(list.addBitmapData(bitmap(4, 4), "unknown"), std::runtime_error);
    // No atlas had been built before cached was set, so there is none to return.
    EXPECT_EQ(list.createTextureAtlas(false), nullptr);
}

}
