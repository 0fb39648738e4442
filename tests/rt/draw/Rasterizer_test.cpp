/*
 * Pins down how a display object becomes a bitmap. The plain mode takes its size from the object's
 * bounds but draws from the object's own origin, so content away from the origin can be cut; the
 * bounds mode shifts the content to fit and returns the shift. Further tests build small Sprite
 * trees to see which properties of a child affect the picture and how parent links follow a child
 * that is moved.
 */
#include <gtest/gtest.h>
#include <memory>
#include "DrawTestSupport.h"
#include "rt/draw/Rasterizer.h"
#include "rt/draw/Shape.h"
#include "rt/draw/Sprite.h"
#include "rt/draw/TextField.h"

using namespace rt::draw;
using namespace drawtest;

namespace {

// An opaque fill without a stroke, so that the bounds equal the rectangle given. The result is
// shared because Sprite takes its children as shared pointers.
std::shared_ptr<Shape> rectShape(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x00FF00);
    s->graphics().drawRect(x, y, w, h);
    return s;
}

}

TEST(Rasterizer, ContentLeftOfTheOriginIsCutAndTheSizeKept) {
    auto s = rectShape(-5, -5, 20, 20);
    BitmapData b = Rasterizer::rasterize(*s);
    ASSERT_EQ(b.width(), 20);
    ASSERT_EQ(b.height(), 20);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF00FF00u);
    // The square spans -5 to 15. Its 20 px size is kept, but only 0 to 15 is on the bitmap, so
    // pixel 14 is the last one filled.
    EXPECT_EQ(b.getPixel32(14, 14), 0xFF00FF00u);
    EXPECT_EQ(alpha(b.getPixel32(15, 15)), 0);
}

TEST(Rasterizer, ContentRightOfTheOriginIsCutAtTheRight) {
    auto s = rectShape(5, 5, 10, 10);
    BitmapData b = Rasterizer::rasterize(*s);
    ASSERT_EQ(b.width(), 10);
    EXPECT_EQ(alpha(b.getPixel32(4, 4)), 0);
    EXPECT_EQ(b.getPixel32(5, 5), 0xFF00FF00u);
}

TEST(Rasterizer, PlaceOnTheParentPlaysNoPart) {
    auto field = std::make_shared<TextField>();
    field->setAutoSize(TextField::AutoSize::Left);
    field->setDefaultTextFormat(TextFormat("_sans", 16, 0x000000));
    field->setText("Panel");
    // Taken before the field has a parent, a position or an alpha, as the reference for the
    // comparison below.
    BitmapData atOrigin = Rasterizer::rasterize(*field);

    Sprite panel;
    panel.addChild(field);
    field->setX(30);
    field->setY(7);
    field->setAlpha(0.3);
    BitmapData placed = Rasterizer::rasterize(*field);
    // Two empty bitmaps would also compare equal, so emptiness is ruled out first.
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed.width(), atOrigin.width());
    EXPECT_EQ(placed.getPixels(placed.rect()), atOrigin.getPixels(atOrigin.rect()));

    // The parent is as wide as its content, which begins 30 px right of its origin: the
    // rasterised parent shows the field from column 30 and cuts the rest at the right.
    BitmapData parent = Rasterizer::rasterize(panel);
    ASSERT_EQ(parent.width(), int(field->width()));
    EXPECT_EQ(parent.getPixels({0, 0, 30, double(parent.height())}),
              std::vector<uint32_t>(size_t(30) * parent.height(), 0));
}

TEST(Rasterizer, SizeComesFromTheScaledBoundsButContentIsUnscaled) {
    auto s = rectShape(0, 0, 10, 10);
    // Doubling the scale doubles the bitmap to 20 columns, yet the content still ends at column
    // 10: the object's own scale counts for the size only.
    s->setScaleX(2);
    BitmapData b = Rasterizer::rasterize(*s);
    ASSERT_EQ(b.width(), 20);
    EXPECT_EQ(b.getPixel32(9, 5), 0xFF00FF00u);
    EXPECT_EQ(alpha(b.getPixel32(10, 5)), 0);
}

TEST(Rasterizer, FractionalSizesAreCutAndTinyDrawingsGiveEmptyBitmaps) {
    EXPECT_EQ(Rasterizer::rasterize(*rectShape(0, 0, 10.9, 3.2)).width(), 10);
    // Half a pixel is cut to a width of 0, and one zero side is enough to make the bitmap empty,
    // whatever the height.
    EXPECT_TRUE(Rasterizer::rasterize(*rectShape(0, 0, 0.5, 10)).empty());
    EXPECT_TRUE(Rasterizer::rasterize(Shape()).empty());
    // An auto-sized field with text is 4 px wider than the text, but without text no bitmap made
    // of that margin alone may result.
    TextField emptyText;
    emptyText.setAutoSize(TextField::AutoSize::Left);
    EXPECT_TRUE(Rasterizer::rasterize(emptyText).empty());
    EXPECT_TRUE(Rasterizer::rasterizeBounds(Shape()).bitmap.empty());
}

TEST(Rasterizer, BoundsModeCoversContentAboveAndLeftOfTheOrigin) {
    auto s = rectShape(-5, -3, 20, 10);
    Rasterizer::Result r = Rasterizer::rasterizeBounds(*s);
    // Adding the offset to a bitmap position gives the object's own coordinates: pixel (19, 9) is
    // the point (14, 6) of the shape.
    EXPECT_EQ(r.offsetX, -5);
    EXPECT_EQ(r.offsetY, -3);
    ASSERT_EQ(r.bitmap.width(), 20);
    ASSERT_EQ(r.bitmap.height(), 10);
    EXPECT_EQ(r.bitmap.getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(r.bitmap.getPixel32(19, 9), 0xFF00FF00u);
}

TEST(Rasterizer, ChildrenDrawInOrderWithTheirAlphaAndVisibility) {
    Sprite root;
    auto below = rectShape(0, 0, 10, 10);
    auto above = std::make_shared<Shape>();
    above->graphics().beginFill(0xFF0000);
    above->graphics().drawRect(0, 0, 5, 10);
    // Added last, this would cover the red shape with green if it were drawn, so the red pixel
    // below proves that it is skipped.
    auto hidden = rectShape(0, 0, 10, 10);
    hidden->setVisible(false);
    root.addChild(below);
    root.addChild(above);
    root.addChild(hidden);
    BitmapData b = Rasterizer::rasterize(root);
    EXPECT_EQ(b.getPixel32(2, 5), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel32(7, 5), 0xFF00FF00u);

    above->setAlpha(0.5);
    // Half of red over solid green leaves about 255 * 0.5 in each channel. A child's alpha counts
    // here, unlike that of the object being rasterised itself.
    uint32_t mixed = Rasterizer::rasterize(root).getPixel32(2, 5);
    EXPECT_NEAR(red(mixed), 128, 3);
    EXPECT_NEAR(green(mixed), 127, 3);
}

TEST(Sprite, ReparentingMovesTheChild) {
    auto child = rectShape(0, 0, 1, 1);
    Sprite a, b;
    a.addChild(child);
    // The child leaves its old parent without an explicit removal. Index 5 is beyond the end of an
    // empty sprite, so the child lands at index 0.
    b.addChildAt(child, 5);
    EXPECT_EQ(a.numChildren(), 0);
    EXPECT_EQ(b.getChildAt(0), child);
    EXPECT_EQ(child->parent(), &b);
    b.removeChild(child);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_THROW(b.addChild(nullptr), std::runtime_error);

    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    outer->addChild(inner);
    // The outer sprite already holds the inner one, so this would close a loop in the tree. Adding
    // a sprite to itself is refused in the same way.
    EXPECT_THROW(inner->addChild(outer), std::runtime_error);
    EXPECT_THROW(outer->addChild(outer), std::runtime_error);
}
