/*
 * Checks where an item's pictures sit and how they are cut, looked up, copied and merged. The
 * ground test calls static functions with plain numbers; the others mostly build an ItemWriter
 * spec, load it into an ItemBitmap, and compare margins, cached bitmaps or pixels. Margins are
 * found while loading, so a changed spec has to be loaded again to have an effect. The last two
 * tests cover ItemBitmapList, which looks items up by id and must stay unchanged when a record
 * fails to load.
 */
#include <gtest/gtest.h>

#include "game/TextureRegionList.h"
#include "item/ItemBitmap.h"
#include "item/ItemBitmapList.h"
#include "support/ItemWriter.h"

namespace {

using testsupport::ItemWriter;

// Pairs can be compared and printed by the test library, so a failing case shows the four corners.
std::vector<std::pair<int, int>> points(const ItemBitmap::Ground& g) {
    std::vector<std::pair<int, int>> out;
    for (const IntPoint& p : g) out.emplace_back(p.x, p.y);
    return out;
}

TEST(ItemGeometry, GroundDiamondAndGenerationBase) {
    using P = std::vector<std::pair<int, int>>;
    // Corners come in the order bottom, right, top, left. With w 64, h 48 and margins 4, 8 and 2,
    // the visible part runs from x 4 to 55 and ends at y 45. It is 52 wide, so the diamond is 26
    // rows high and starts at y 20. A size of 0 by 0 gives the diamond of a 32 by 32 picture and
    // ignores the margins.
    const struct {
        int type, w, h, left, right, bottom, base, cx, cy;
        bool flipped;
        P ground;
        std::pair<int, int> gen;
    } cases[] = {
        {0, 0, 0, 9, 9, 9, 9, 0, 0, false, {{16, 31}, {31, 24}, {15, 16}, {0, 23}}, {15, 23}},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, true, {{16, 31}, {31, 24}, {15, 16}, {0, 23}}, {15, 23}},
        {0, 64, 48, 0, 0, 0, 0, 0, 0, false, {{32, 47}, {63, 32}, {31, 16}, {0, 31}}, {31, 31}},
        {0, 64, 48, 0, 0, 0, 0, 0, 0, true, {{32, 47}, {63, 32}, {31, 16}, {0, 31}}, {31, 31}},
        {0, 64, 48, 4, 8, 2, 0, 0, 0, false, {{30, 45}, {55, 33}, {29, 20}, {4, 32}}, {29, 32}},
        {0, 64, 48, 4, 8, 2, 0, 0, 0, true, {{33, 45}, {59, 32}, {34, 20}, {8, 33}}, {33, 32}},
        {0, 64, 48, 0, 0, 0, 10, 0, 0, false, {{10, 47}, {63, 21}, {53, 16}, {0, 42}}, {31, 31}},
        {0, 64, 48, 0, 0, 0, 10, 0, 0, true, {{53, 47}, {63, 42}, {10, 16}, {0, 21}}, {31, 31}},
        {6, 100, 80, 0, 0, 0, 0, 30, 60, false, {{30, 70}, {49, 60}, {29, 50}, {10, 60}}, {29, 60}},
        {6, 100, 80, 0, 0, 0, 0, 30, 60, true, {{70, 70}, {90, 60}, {71, 50}, {51, 60}}, {70, 60}},
        {2, 64, 48, 0, 0, 0, 0, 0, 0, false, {{32, 47}, {63, 32}, {31, 16}, {0, 31}}, {0, 0}},
    };
    // In the cases with margins or a base, flipping mirrors x and swaps the left and right
    // corners: (55, 33) becomes 63 - 55, so (8, 33). Type 6 is placed around the chara point
    // instead: (30, 60) gives x 10 to 49 and y 50 to 70.
    for (const auto& c : cases) {
        const IntPoint chara(c.cx, c.cy);
        EXPECT_EQ(points(ItemBitmap::getIconGroundPos(c.type, c.w, c.h, c.left, c.right, c.bottom, c.base, chara, c.flipped)),
                  c.ground)
            << c.type << " " << c.w << "x" << c.h << (c.flipped ? " flipped" : "");
        const IntPoint gen =
            ItemBitmap::getIconGenBasePos(c.type, c.w, c.h, c.left, c.right, c.bottom, c.base, chara, c.flipped);
        EXPECT_EQ(std::make_pair(int(gen.x), int(gen.y)), c.gen) << c.type << " " << c.w;
    }
}

// A 40 by 10 item whose one material has visible pixels in columns 10 to 19 of rows 2 to 5.
ItemWriter::Item band(int type, bool flippedFrame) {
    ItemWriter::Item item;
    item.width = 40;
    item.height = 10;
    item.settings["Type"] = std::to_string(type);
    item.palettes = {{{255, 0, 0}}};
    item.alphas = {255};
    item.bank = {{10, 4, std::vector<uint8_t>(40, 0)}};
    // Bank picture 0 is placed at x 10, y 2. On the 40 by 10 canvas this leaves margins of 10
    // left, 20 right, 2 above and 4 below, the numbers the trimming test expects.
    item.materials = {{{"", true, 0, 10, 2}}};
    // Sequence 0 shows the material, which keeps it from counting as one used by objects alone.
    item.sequences[0].frames = {ItemWriter::Frame{0, true, 0, 100, flippedFrame}};
    return item;
}

// A failed load is reported with the item's own error text, but the item is still returned, so the
// calling test goes on with it.
std::shared_ptr<ItemBitmap> load(const ItemWriter::Item& spec) {
    auto item = std::make_shared<ItemBitmap>();
    EXPECT_TRUE(item->loadFrom(ItemWriter::keys(spec))) << item->lastError;
    return item;
}

TEST(ItemGeometry, TrimmingByTypeAndFlip) {
    // The cached width is 40 less both side margins. For the TV type the margins 10 and 20 both
    // become the smaller one, 10, so a flipped picture still fits; that leaves 20 columns.
    const struct {
        int type;
        bool flipped;
        int left, right, top, bottom, cachedWidth;
    } cases[] = {
        {ItemBitmap::ICON_TYPE_NORMAL, false, 0, 0, 0, 0, 40},      // never trimmed
        {ItemBitmap::ICON_TYPE_WALL, true, 0, 0, 0, 0, 40},
        {ItemBitmap::ICON_TYPE_HIGHGRADE, false, 10, 20, 2, 4, 10},
        {ItemBitmap::ICON_TYPE_TV, true, 10, 10, 2, 4, 20},        // widened to be symmetric
        {ItemBitmap::ICON_TYPE_CHARA, true, 10, 20, 2, 4, 10},     // a character is not widened
        {99, false, 10, 20, 2, 4, 10},
    };
    for (const auto& c : cases) {
        auto item = load(band(c.type, c.flipped));
        EXPECT_EQ(item->trimLeft, c.left) << c.type;
        EXPECT_EQ(item->trimRight, c.right) << c.type;
        EXPECT_EQ(item->trimTop, c.top) << c.type;
        EXPECT_EQ(item->trimBottom, c.bottom) << c.type;
        EXPECT_EQ(item->getMaterial(0, 0)->width(), c.cachedWidth) << c.type;
    }
    // Pictures that reach every edge are not trimmed; nothing visible trims to one pixel on top.
    ItemWriter::Item full = band(ItemBitmap::ICON_TYPE_HIGHGRADE, false);
    full.bank = {{40, 10, std::vector<uint8_t>(400, 0)}};
    full.materials = {{{"", true, 0, 0, 0}}};
    auto whole = load(full);
    EXPECT_EQ(whole->trimLeft + whole->trimRight + whole->trimTop + whole->trimBottom, 0);
    EXPECT_EQ(whole->getMaterial(0, 0)->width(), 40);
    // With alpha 0 nothing is visible, yet the bitmap may not become empty. One column is kept in
    // the middle, 20 + 1 + 19 = 40, and a bottom margin of 9 out of 10 rows leaves the top one.
    full.alphas = {0};
    auto invisible = load(full);
    EXPECT_EQ(invisible->trimLeft, 20);
    EXPECT_EQ(invisible->trimRight, 19);
    EXPECT_EQ(invisible->trimBottom, 9);
    EXPECT_EQ(invisible->getMaterial(0, 0)->width(), 1);
}

TEST(ItemGeometry, ObjectOnlyMaterialsAreCroppedToThemselves) {
    ItemWriter::Item item = band(ItemBitmap::ICON_TYPE_HIGHGRADE, false);
    item.bank.push_back({2, 2, {0, 0, 0, 0}});
    item.materials.push_back({{"", true, 1, 30, 7}});   // shown only by the object
    ItemWriter::Object spark;
    spark.name = "spark";
    // The object's only frame is disabled and still marks material 1 as belonging to an object.
    spark.frames.frames = {ItemWriter::Frame{0, false, 1, 50}};
    item.objects = {spark};
    auto loaded = load(item);
    EXPECT_TRUE(loaded->getItem(1).forObjAnime);
    EXPECT_FALSE(loaded->getItem(0).forObjAnime);
    EXPECT_TRUE(loaded->getFitRect(-1).isEqual(Rect(10, 2, 20, 6)));   // without the object's picture
    EXPECT_EQ(loaded->getMaterial(0, 1)->width(), 2);
    // The last two numbers are margins, not edges. The 2 by 2 picture at (30, 7) ends at column 32
    // and row 9, which leaves 40 - 32 = 8 and 10 - 9 = 1. The fit rectangle above holds edges,
    // with right and bottom just outside.
    EXPECT_TRUE(loaded->getItem(1).trimRect.isEqual(Rect(30, 7, 8, 1)));

    item.settings["IndexOnLayout1"] = "1";   // a layout material is never object-only
    EXPECT_FALSE(load(item)->getItem(1).forObjAnime);
}

TEST(ItemGeometry, LayoutIndexAndMaterialLookups) {
    ItemWriter::Item spec = ItemWriter::sample();
    // The first record is a message, so the search for a layout picture has to pass over it to
    // reach the image of material 1.
    spec.sequences[0].frames = {ItemWriter::Frame{2}, ItemWriter::Frame{0, true, 1, 100}};
    spec.sequences[2].frames = {ItemWriter::Frame{0, true, 7, 100}};   // no such material
    spec.settings["IndexOnLayout0"] = "3";
    auto item = load(spec);
    EXPECT_EQ(item->getLayoutIndex(false), 1);   // 3 names no material: the first image of sequence 0
    EXPECT_EQ(item->getLayoutIndex(true), 0);
    // 0 is a valid setting and not a missing one: it wins over the first image, which would give
    // 1.
    spec.settings["IndexOnLayout0"] = "0";
    EXPECT_EQ(load(spec)->getLayoutIndex(false), 0);
    spec.sequences[0].frames.clear();
    spec.settings.erase("IndexOnLayout0");
    EXPECT_EQ(load(spec)->getLayoutIndex(false), 0);

    // The palette index comes first, then the material index. This item was loaded before the
    // later changes to spec, so they do not touch it.
    EXPECT_EQ(item->getMaterial(2, 0), nullptr);    // as many palettes as there are: none
    EXPECT_EQ(item->getMaterial(0, 2), nullptr);
    EXPECT_EQ(item->getMaterial(-1, 0), nullptr);
    auto cropped = item->getMaterial(1, 0, true);
    ASSERT_NE(cropped, nullptr);
    EXPECT_EQ(cropped->width(), 20);     // the picture without its transparent corners' margin
    EXPECT_EQ(cropped->height(), 16);
    EXPECT_EQ(cropped->getPixel32(1, 1) >> 24, 0xFFu);
    EXPECT_FALSE(item->isPixelEmpty(0));
    // 5 is past the item's materials; the answer is false rather than a failure.
    EXPECT_FALSE(item->isPixelEmpty(5));
}

TEST(ItemGeometry, TexturesCopiesAndComparison) {
    auto item = load(ItemWriter::sample());
    TextureRegionList registry;
    item->prepareTextures(registry, "box", 1, false);
    // The last part of a region name stands for the flip. With the fourth argument false only
    // names ending in 0 are registered; the call below runs again on a registry that already holds
    // them.
    EXPECT_NE(registry.findRegion("box_1_0_0"), nullptr);
    EXPECT_NE(registry.findRegion("box_1_1_0"), nullptr);
    EXPECT_EQ(registry.findRegion("box_1_0_1"), nullptr);
    item->prepareTextures(registry, "box", 1);
    const auto plain = item->getTextureBitmapData(1, 0, false);
    const auto mirror = item->getTextureBitmapData(1, 0, true);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->getPixel32(0, 5), plain->getPixel32(plain->width() - 1, 5));
    EXPECT_EQ(plain, item->getMaterial(1, 0));   // the cached bitmap itself

    auto copy = item->clone();
    EXPECT_TRUE(copy->equals(*item));
    EXPECT_TRUE(copy->pixelEmpty.empty());
    copy->frames[1].seRepeated = true;
    EXPECT_FALSE(copy->equals(*item));
    // The rectangle gives edges, so 2 to 12 makes a width of 10, and pixel (0, 0) of the part is
    // pixel (2, 2) of the item.
    auto part = item->cloneIn(Rect(2, 2, 12, 8));
    EXPECT_EQ(part->width, 10);
    EXPECT_EQ(part->getMaterial(0, 0)->width(), 10);
    EXPECT_EQ(part->getMaterial(0, 0)->getPixel32(0, 0), item->getMaterial(0, 0)->getPixel32(2, 2));
    auto half = item->clone();
    half->stretch(0.5);
    EXPECT_EQ(half->width, 12);
    EXPECT_EQ(half->getMaterial(0, 0)->width(), 12);
    half->stretch(1e9);   // a size past any texture is refused
    EXPECT_EQ(half->width, 12);
}

TEST(ItemGeometry, MergeGivesSourceColoursNewIndexes) {
    ItemWriter::Item a;
    a.width = a.height = 4;
    a.palettes = {{{1, 1, 1}}};
    a.alphas = {255};
    a.bank = {{1, 1, {0}}};
    a.materials = {{{"", true, 0, 0, 0}}};
    auto target = load(a);
    ItemWriter::Item b = a;
    b.palettes = {{{9, 9, 9}, {8, 8, 8}}};
    b.alphas = {255, 255};
    b.bank = {{2, 1, {1, 0}}};
    auto source = load(b);
    // The source area is three pixels wide and holds the indexes 1, 0 and 255. It lands at (1, 2),
    // so the three checks below read x 1, 2 and 3.
    target->merge(1, 2, *source, Rect(0, 0, 3, 1));
    const DIB& dib = target->getItem(0).items[0].dib;
    EXPECT_EQ(dib.getPixel(1, 2), 2);   // 255 and 0 were used: the first new index is 2
    EXPECT_EQ(dib.getPixel(2, 2), 3);
    EXPECT_EQ(dib.getPixel(3, 2), 255); // the source's transparent pixel is not copied
    // New indexes follow the order in which pixels are met: source index 1, with colour 8, comes
    // first and becomes 2; index 0, with colour 9, becomes 3.
    EXPECT_EQ(target->colors[0].getRGB(2)->rgbRed, 8);
    target->retouch([](iconMaterial&) {});
    EXPECT_EQ(target->getMaterial(0, 0)->getPixel32(1, 2), 0xFF080808u);
}

TEST(ItemBitmapList, RegistryOperations) {
    ItemBitmapList list;
    EXPECT_EQ(list.findItem("7"), nullptr);
    auto first = list.addItem("7");
    // An id may be registered twice. Lookup gives the earlier entry, and the later one is found
    // once the earlier is deleted.
    auto second = list.addItem("7");
    EXPECT_EQ(list.length(), 2);
    EXPECT_EQ(list.findItemId(7), first);
    EXPECT_EQ(list.indexOf(second.get()), 1);
    // Deletion goes by object, so an item that was never added changes nothing.
    ItemBitmap stranger;
    list.deleteItem(&stranger);
    EXPECT_EQ(list.length(), 2);
    ItemBitmapList other;
    auto third = other.addItem("12345");
    list.addItems(other);
    EXPECT_EQ(list.getId(2), "12345");
    // The lists share the item: adding from another list hands over the same pointer, not a copy.
    EXPECT_EQ(list.getItem(2), third);
    EXPECT_EQ(list.findItemId(12345), third);
    list.deleteItem(first.get());
    EXPECT_EQ(list.findItemId(7), second);
    list.clear();
    EXPECT_EQ(list.length(), 0);
}

TEST(ItemBitmapList, FailedRecordsLeaveTheRegistryAsItWas) {
    ItemBitmapList list;
    std::string error;
    ASSERT_NE(list.loadItem("1", ItemWriter::keys(ItemWriter::sample()), error), nullptr);
    EXPECT_EQ(error, "");
    KeyArray bad = ItemWriter::keys(ItemWriter::sample());
    bad.setValue("data", "!!!");
    EXPECT_EQ(list.loadItem("2", bad, error), nullptr);
    EXPECT_FALSE(error.empty());
    bad.setValue("data", "");
    EXPECT_EQ(list.loadItem("3", bad, error), nullptr);
    EXPECT_EQ(error, "data is empty");
    // Neither failed record may leave a half-loaded entry behind, or a later lookup of its id
    // would find it.
    EXPECT_EQ(list.length(), 1);
    EXPECT_EQ(list.getId(0), "1");
}

}
