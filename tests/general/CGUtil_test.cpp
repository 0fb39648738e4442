/*
 * Checks the drawing helpers of CGUtil: turning display objects into bitmaps, textures and images,
 * releasing GPU objects, mixing colours, building frames from quads and fitting a bitmap to a
 * target size. Release is observed through weak pointers, which expire once the last holder of a
 * texture is gone. Frames are compared as lists of boxes in child order, and resampling through
 * bitmaps whose pixels encode their own coordinates.
 */
#include <gtest/gtest.h>

#include <memory>

#include "general/CGUtil.h"
#include "rt/draw/Shape.h"
#include "rt/draw/Sprite.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"

namespace {

using rt::draw::BitmapData;

std::shared_ptr<rt::gpu::Texture> solidTexture(int w = 4, int h = 4) {
    return rt::gpu::Texture::fromBitmapData(BitmapData(w, h, true, 0xFF336699));
}

// Sizes are compared first, as bitmaps of different shape, such as 2 x 3 and 3 x 2, can hold equal
// bytes.
bool samePixels(const BitmapData& a, const BitmapData& b) {
    return a.width() == b.width() && a.height() == b.height() && a.getPixels(a.rect()) == b.getPixels(b.rect());
}

// ---- rasterising ----

TEST(CGUtilRasterise, PositionOnTheParentPlaysNoPart) {
    // Both fields get the same text and format; one also has a parent and an offset of (10, 5). If
    // the offset leaked into the drawing, the text would be shifted or cut and the bitmaps would
    // differ.
    rt::draw::Sprite panel;
    auto placed = std::make_shared<rt::draw::TextField>();
    rt::draw::TextField alone;
    for (rt::draw::TextField* f : {placed.get(), &alone}) {
        f->setAutoSize(rt::draw::TextField::AutoSize::Left);
        f->setDefaultTextFormat(rt::draw::TextFormat("_arial", 16, 0x000000));
        f->setText("Close");
    }
    placed->setX(10);
    placed->setY(5);
    panel.addChild(placed);

    BitmapData a = CGUtil::createBitmapDataFrom(*placed), b = CGUtil::createBitmapDataFrom(alone);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.width(), int(alone.width()));
    EXPECT_TRUE(samePixels(a, b));
}

TEST(CGUtilRasterise, SizeIsTheExtentCutToWholePixelsWithContentFromTheOrigin) {
    // Content 10.7 × 6.5 that begins at (3, 2): the bitmap is 10 × 6 and the drawing keeps its
    // offset, so it is cut at the right and bottom.
    rt::draw::Shape shape;
    shape.graphics().beginFill(0xFF0000);
    shape.graphics().drawRect(3, 2, 10.7, 6.5);
    shape.graphics().endFill();

    BitmapData bmp = CGUtil::createBitmapDataFrom(shape);
    ASSERT_EQ(bmp.width(), 10);
    ASSERT_EQ(bmp.height(), 6);
    // The content begins at (3, 2), so this corner stays transparent. A bitmap that made room for
    // the offset would be 13 x 8 instead.
    EXPECT_EQ(bmp.getPixel32(1, 1), 0x00000000u);
    EXPECT_EQ(bmp.getPixel32(9, 5), 0xFFFF0000u);

    auto image = CGUtil::createImageFrom(shape);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->texture()->width(), 10);
    EXPECT_EQ(image->texture()->bitmapData().getPixel32(9, 5), 0xFFFF0000u);
}

TEST(CGUtilRasterise, EmptyDrawingGivesEmptyResultsNotErrors) {
    rt::draw::Shape nothing;
    rt::draw::Shape thin;
    // Half a pixel wide cuts to 0 whole pixels, so despite its height of 20 this shape counts as
    // empty, like the one with no drawing at all.
    thin.graphics().beginFill(0);
    thin.graphics().drawRect(0, 0, 0.5, 20);
    for (const rt::draw::DisplayObject* src : std::initializer_list<const rt::draw::DisplayObject*>{&nothing, &thin}) {
        EXPECT_TRUE(CGUtil::createBitmapDataFrom(*src).empty());
        // An empty bitmap is a valid result, but no texture or image is made from it: the callers
        // get null and have to test for it.
        EXPECT_EQ(CGUtil::createTextureFrom(*src), nullptr);
        EXPECT_EQ(CGUtil::createImageFrom(*src), nullptr);
    }
}

TEST(CGUtilRasterise, MultilineTextTextureIsTheWrappedField) {
    const std::string text = "a few words that cannot fit on one line of this width";
    auto wrapped = CGUtil::createMultilineTextTexture(120, text, "_arial", 14, 0x000000, false, false, 2, false);
    // Width 0 turns wrapping off, which gives the height of a single line to measure the wrapped
    // text against.
    auto line = CGUtil::createMultilineTextTexture(0, text, "_arial", 14, 0x000000, false, false, 2, false);
    ASSERT_TRUE(wrapped && line);
    // The limit of 120 applies to the text; the field adds its gutter on both sides.
    EXPECT_LE(wrapped->width(), 120 + 2 * rt::draw::TextField::GUTTER);
    EXPECT_GT(wrapped->height(), 2 * line->height());
    EXPECT_GT(line->width(), 120);
}

// ---- releasing ----

TEST(CGUtilDelete, NullIsIgnored) { EXPECT_NO_THROW(CGUtil::deleteGpuObject(nullptr)); }

// A texture shown by two images outlives the first one deleted, with or without its textures,
// and goes with the last.
TEST(CGUtilDelete, ImageIsDetachedAndItsTextureGoesWithItsLastHolder) {
    auto parent = std::make_shared<rt::gpu::Sprite>();
    // Watches the texture without holding it. The inner block ends the life of the local
    // reference, so the two images are the remaining holders.
    std::weak_ptr<rt::gpu::Texture> shared;
    {
        auto texture = solidTexture();
        shared = texture;
        parent->addChild(std::make_shared<rt::gpu::Image>(texture));
        parent->addChild(std::make_shared<rt::gpu::Image>(texture));
    }
    for (bool tex : {true, false}) {
        ASSERT_FALSE(shared.expired());
        // Index 0 both times: deleting the first image detaches it, and the second moves up into
        // its place.
        CGUtil::deleteGpuObject(parent->getChildAt(0), tex);
    }
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_TRUE(shared.expired());
}

TEST(CGUtilDelete, ButtonLetsGoOfBothStates) {
    auto button = std::make_shared<rt::gpu::Button>(solidTexture(), "", solidTexture());
    std::weak_ptr<rt::gpu::Texture> up = button->upState(), down = button->downState();
    CGUtil::deleteGpuObject(button);
    // With the test's own button gone as well, a texture that is still alive would have another
    // holder.
    button.reset();
    EXPECT_TRUE(up.expired());
    EXPECT_TRUE(down.expired());
}

// Deleting an image that shows an atlas region leaves the region, as it stood, drawn everywhere
// else it is shown: the atlas hands out the same one again.
TEST(CGUtilDelete, AtlasRegionDeletedWithItsImageStaysWholeForItsOtherHolders) {
    auto atlas = std::make_shared<rt::gpu::TextureAtlas>(
        solidTexture(8, 8), R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="4" height="4"/>
                                              <SubTexture name="b" x="4" y="0" width="4" height="4"/></TextureAtlas>)");
    auto region = atlas->getTexture("a");
    const auto table = std::make_shared<rt::gpu::Image>(region);
    // This image is a second holder of the region and goes away at once, while the first image and
    // the atlas go on using the region.
    CGUtil::deleteGpuObject(std::make_shared<rt::gpu::Image>(region));
    EXPECT_EQ(table->texture(), region);
    EXPECT_EQ(atlas->getTexture("a"), region);
    EXPECT_EQ(region->region().width, 4);
    EXPECT_FALSE(region->bitmapData().empty());
}

// ---- colours ----

TEST(CGUtilColours, MergeColors) {
    struct Case {
        uint32_t col1, col2;
        double per1;
        uint32_t mixed;
    };
    // Each channel is col1 * per1 + col2 * (1 - per1), cut to a whole number. For red in the third
    // row of cases 16 * 0.25 + 48 * 0.75 = 40 = 0x28, and 0 with 255 at one half is 127.5, so 0x7F
    // in either order. With weight 2, 0 and 255 would give -255, which comes out as 0.
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 0.5, 0x7F7F7F},    {0xFFFFFF, 0x000000, 0.5, 0x7F7F7F},
        {0x123456, 0xABCDEF, 1, 0x123456},      {0x123456, 0xABCDEF, 0, 0xABCDEF},
        {0x102030, 0x302010, 0.25, 0x282018},   // fractions drop towards the smaller channel
        {0xFF123456, 0x80123456, 0.5, 0x123456}, // alpha is dropped
        {0x00FF00, 0x000000, 2, 0x00FF00},      // a weight past 1 stays inside its channel
        {0x000000, 0x0000FF, 2, 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGUtil::mergeColors(c.col1, c.col2, c.per1), c.mixed) << std::hex << c.col1 << " " << c.col2;
    // The weight may be left out and is then one half.
    EXPECT_EQ(CGUtil::mergeColors(0x000000, 0xFFFFFF), 0x7F7F7Fu);
}

// ---- frames ----

struct QuadBox {
    double x, y, w, h;
    bool operator==(const QuadBox&) const = default;
};

// Works for quads alone: the object must be one, since its size is read through the cast pointer.
QuadBox boxOf(const std::shared_ptr<rt::gpu::DisplayObject>& object) {
    auto q = std::dynamic_pointer_cast<rt::gpu::Quad>(object);
    return {q->x(), q->y(), q->localWidth(), q->localHeight()};
}

std::vector<QuadBox> boxesOf(const rt::gpu::Sprite& sprite) {
    std::vector<QuadBox> boxes;
    for (const auto& child : sprite.children()) boxes.push_back(boxOf(child));
    return boxes;
}

TEST(CGUtilFrames, CreateFrameRect) {
    struct Case {
        int wd, ht, bdr;
        std::vector<QuadBox> boxes;
    };
    // A border of 5 on each side fills a 10 x 10 frame, so one quad is enough. With 4, top and
    // bottom take the full width, the bottom at 4 + 10 - 4 = 10, and the sides fill the 10 - 2 * 4
    // = 2 rows between them, so no two quads overlap at a corner. A side of zero or less gives no
    // quads.
    const Case cases[] = {
        {10, 10, 5, {{3, 4, 10, 10}}},
        {10, 10, 4, {{3, 4, 10, 4}, {3, 10, 10, 4}, {3, 8, 4, 2}, {9, 8, 4, 2}}},
        {0, 10, 1, {}},
        {10, -1, 1, {}},
    };
    for (const Case& c : cases) {
        auto parent = std::make_shared<rt::gpu::Sprite>();
        auto quads = CGUtil::createFrameRect(parent, 3, 4, c.wd, c.ht, c.bdr, 0x123456, 0);
        EXPECT_EQ(boxesOf(*parent), c.boxes) << c.wd << "x" << c.ht << " border " << c.bdr;
        ASSERT_EQ(quads.size(), c.boxes.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(quads[i], parent->getChildAt(int(i)));
            EXPECT_EQ(quads[i]->color(), 0x123456u);
            // Alpha 0 does not suppress the frame: the quads exist and can be touched, unlike
            // those of addFrameQuads.
            EXPECT_EQ(quads[i]->alpha(), 0);
            EXPECT_TRUE(quads[i]->touchable());
        }
    }
}

TEST(CGUtilFrames, NeedAParent) {
    EXPECT_THROW(CGUtil::createFrameRect(nullptr, 0, 0, 5, 5, 1, 0), std::invalid_argument);
    EXPECT_THROW(CGUtil::addFrameQuads(nullptr, {0, 0, 5, 5}, 1, 0, 1), std::invalid_argument);
}

TEST(CGUtilFrames, AddFrameQuadsIgnoresTheRectanglePosition) {
    struct Case {
        double w, h;
        std::vector<QuadBox> boxes;
    };
    // The border is 2. A height of 4 is used up by top and bottom, so one quad covers it. A width
    // of 3 is too narrow for two sides of 2, so a single quad of full width fills the middle, from
    // row 2 for 6 rows.
    const Case cases[] = {
        {20, 10, {{0, 0, 20, 2}, {0, 8, 20, 2}, {0, 2, 2, 6}, {18, 2, 2, 6}}},
        {20, 4, {{0, 0, 20, 4}}},
        {3, 10, {{0, 0, 3, 2}, {0, 8, 3, 2}, {0, 2, 3, 6}}},
    };
    for (const Case& c : cases) {
        auto parent = std::make_shared<rt::gpu::Sprite>();
        CGUtil::addFrameQuads(parent, {7, 9, c.w, c.h}, 2, 0xFF0000, 0.5);
        EXPECT_EQ(boxesOf(*parent), c.boxes) << c.w << "x" << c.h;
        for (const auto& child : parent->children()) {
            EXPECT_FALSE(child->touchable());
            EXPECT_DOUBLE_EQ(child->alpha(), 0.5);
        }
    }
}

// ---- resampling ----

BitmapData columnCoded(int w, int h) {
    // Green holds the column and blue the row, so a pixel tells where it came from. Both must stay
    // below 256 to fit their channel.
    BitmapData bmp(w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.setPixel32(x, y, 0xFF000000u | uint32_t(x) << 8 | uint32_t(y));
    return bmp;
}

TEST(CGUtilResample, CoversTheTargetAndCropsAtTheAlignment) {
    const BitmapData wide = columnCoded(200, 100);
    struct Case {
        const char* xpos;
        int firstColumn;
    };
    // The height already fits, so the scale is 1 and pixels can be compared exactly. The 100
    // columns too many are cut by alignment: none at the left, 50 on each side for the centre, 25
    // for a fraction of 0.25. A word that is not known counts as centre.
    const Case cases[] = {{"center", 50}, {"left", 0}, {"right", 100}, {"0.25", 25}, {"middle", 50}};
    for (const Case& c : cases) {
        BitmapData out = CGUtil::resampleBitmap(wide, {100, 100}, c.xpos);
        ASSERT_EQ(out.width(), 100);
        ASSERT_EQ(out.height(), 100);
        EXPECT_FALSE(out.transparent());
        EXPECT_EQ(out.getPixel32(0, 40), wide.getPixel32(c.firstColumn, 40)) << c.xpos;
        EXPECT_EQ(out.getPixel32(99, 40), wide.getPixel32(c.firstColumn + 99, 40)) << c.xpos;
    }
    EXPECT_EQ(wide.width(), 200);   // the source is left as it was
}

TEST(CGUtilResample, EmptySourceGivesABlackTarget) {
    BitmapData out = CGUtil::resampleBitmap(BitmapData(), {3, 2});
    ASSERT_EQ(out.width(), 3);
    // The target is still made in full size, opaque and black.
    EXPECT_EQ(out.getPixel32(2, 1), 0xFF000000u);
}

}
