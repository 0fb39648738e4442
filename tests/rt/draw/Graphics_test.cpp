/*
 * Checks vector drawing from two sides: the bounds that a Graphics reports after some drawing
 * calls, and the pixels that appear when a Shape holding such calls is rasterised or drawn into a
 * bitmap. The bounds cases form a parameter table, and each entry brings its own drawing function
 * and expected rectangle. The pixel tests set a fill or line style first, add geometry next, and
 * then read single pixels. Exact colours are expected where a pixel is wholly covered, ranges
 * where gradients or antialiasing make the value approximate.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <numbers>
#include "DrawTestSupport.h"
#include "rt/draw/Rasterizer.h"
#include "rt/draw/Shape.h"

using namespace rt::draw;
using namespace drawtest;

namespace {

// The drawing is stored as a function so that it can run on the fresh Graphics made in the test
// body; no state passes from one case to the next.
struct BoundsCase {
    const char* name;
    std::function<void(Graphics&)> draw;
    Rectangle expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BoundsCase; without it a failing case would be printed as raw bytes.
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class GraphicsBounds : public ::testing::TestWithParam<BoundsCase> {};

}

TEST_P(GraphicsBounds, UnionOfShapesWithHalfTheStroke) {
    Graphics g;
    GetParam().draw(g);
    Rectangle b = g.bounds();
    Rectangle e = GetParam().expected;
    EXPECT_NEAR(b.x, e.x, 1e-6);
    EXPECT_NEAR(b.y, e.y, 1e-6);
    EXPECT_NEAR(b.width, e.width, 1e-6);
    EXPECT_NEAR(b.height, e.height, 1e-6);
}

// Strokes reach half their width past the path on every side: 4 px around 0 to 10 gives -2 to 12,
// hence 14. The curve's height is 2t(1-t) * 20, which peaks at 10 when t is 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicsBounds,
    ::testing::Values(
        BoundsCase{"filled rect", [](Graphics& g) { g.beginFill(0xFF0000); g.drawRect(2, 3, 10, 20); }, {2, 3, 10, 20}},
        BoundsCase{"invisible fill counts",
                   [](Graphics& g) { g.beginFill(0, 0); g.drawRect(-5, -5, 10, 10); }, {-5, -5, 10, 10}},
        BoundsCase{"4 px stroke", [](Graphics& g) { g.lineStyle(4, 0); g.drawRect(0, 0, 10, 10); }, {-2, -2, 14, 14}},
        BoundsCase{"hairline is one pixel",
                   [](Graphics& g) { g.lineStyle(0, 0); g.moveTo(0, 0); g.lineTo(10, 0); }, {-0.5, -0.5, 11, 1}},
        BoundsCase{"quadratic curve is bound by its peak, not its control point",
                   [](Graphics& g) { g.beginFill(0); g.moveTo(0, 0); g.curveTo(10, 20, 20, 0); }, {0, 0, 20, 10}},
        BoundsCase{"circle", [](Graphics& g) { g.beginFill(0); g.drawCircle(10, 10, 5); }, {5, 5, 10, 10}},
        BoundsCase{"fill and wider stroke",
                   [](Graphics& g) { g.beginFill(0); g.drawRect(0, 0, 4, 4); g.endFill();
                                     // The fill covers 0 to 4. The stroke adds 1 px around its
                                     // line and covers 9 to 21 across and 9 to 11 down, so the
                                     // union is 21 by 11.
                                     g.lineStyle(2, 0); g.moveTo(10, 10); g.lineTo(20, 10); },
                   {0, 0, 21, 11}},
        BoundsCase{"moves alone draw nothing", [](Graphics& g) { g.lineStyle(3, 0); g.moveTo(50, 50); }, {0, 0, 0, 0}}));

TEST(Graphics, LinearGradientEndsInItsEndColours) {
    Shape s;
    Graphics::Gradient across{Graphics::GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                              Matrix::createGradientBox(100, 10)};
    s.graphics().beginGradientFill(across);
    s.graphics().drawRect(0, 0, 100, 10);
    BitmapData b = Rasterizer::rasterize(s);
    EXPECT_GT(red(b.getPixel32(0, 5)), 245);
    EXPECT_LT(blue(b.getPixel32(0, 5)), 10);
    EXPECT_GT(blue(b.getPixel32(99, 5)), 245);
    // The centre of column 50 lies at 50.5 of 100, where red has fallen to about 255 * 0.495 =
    // 126.
    EXPECT_NEAR(red(b.getPixel32(50, 5)), 127, 6);

    // A quarter turn makes it run downwards, first colour at the top.
    Shape v;
    Graphics::Gradient down = across;
    down.matrix = Matrix::createGradientBox(10, 100, std::numbers::pi / 2);
    v.graphics().beginGradientFill(down);
    v.graphics().drawRect(0, 0, 10, 100);
    BitmapData vb = Rasterizer::rasterize(v);
    EXPECT_GT(red(vb.getPixel32(5, 0)), 245);
    EXPECT_GT(blue(vb.getPixel32(5, 99)), 245);
}

TEST(Graphics, GradientPadsBeyondItsBoxAndRepeatsWhenAsked) {
    // Each call builds its own shape. Red alone is enough to read, since the channels of a black
    // to white gradient are equal.
    auto colourAt = [](Graphics::Spread spread, int x) {
        Shape s;
        s.graphics().beginGradientFill({Graphics::GradientType::Linear, {0x000000, 0xFFFFFF}, {1, 1}, {0, 255},
                                        Matrix::createGradientBox(10, 10), spread});
        s.graphics().drawRect(0, 0, 40, 10);
        return red(Rasterizer::rasterize(s).getPixel32(x, 5));
    };
    EXPECT_GT(colourAt(Graphics::Spread::Pad, 35), 245);
    // Column 20 begins the third run of the 10 px box. Its centre is 5% into that run, about 13 of
    // 255, whereas padding would give white here.
    EXPECT_LT(colourAt(Graphics::Spread::Repeat, 20), 30);
}

TEST(Graphics, RadialGradientHasTheFirstColourAtTheCentre) {
    Shape s;
    s.graphics().beginGradientFill({Graphics::GradientType::Radial, {0xFFFFFF, 0x000000}, {1, 1}, {0, 255},
                                    Matrix::createGradientBox(40, 40)});
    s.graphics().drawRect(0, 0, 40, 40);
    BitmapData b = Rasterizer::rasterize(s);
    // The pixel's centre is about 0.7 px from the middle of a 20 px radius, so it is already some
    // 4% darker than white; the top row, 19.5 px away, is nearly black.
    EXPECT_GT(red(b.getPixel32(20, 20)), 240);
    EXPECT_LT(red(b.getPixel32(20, 0)), 15);
}

TEST(Graphics, RoundRectCornersStayTransparent) {
    Shape s;
    s.graphics().beginFill(0xFFFFFF);
    s.graphics().drawRoundRect(0, 0, 40, 30, 20);
    BitmapData b = Rasterizer::rasterize(s);
    ASSERT_EQ(b.width(), 40);
    EXPECT_EQ(alpha(b.getPixel32(0, 0)), 0);
    EXPECT_EQ(alpha(b.getPixel32(39, 29)), 0);
    // The middles of the top and left sides are solid, so the clear corners cannot come from a
    // shape that is drawn too small.
    EXPECT_EQ(alpha(b.getPixel32(20, 0)), 255);
    EXPECT_EQ(alpha(b.getPixel32(0, 15)), 255);
}

TEST(Graphics, HairlineIsOneDevicePixelAtAnyScale) {
    Shape s;
    s.graphics().lineStyle(0, 0x000000);
    s.graphics().moveTo(0, 5);
    s.graphics().lineTo(10, 5);
    // This line's bounds are only one pixel high, so a bitmap of a set size is used to leave rows
    // on both sides to probe.
    BitmapData b(10, 10);
    b.draw(s);
    EXPECT_EQ(b.getPixel32(5, 5), 0xFF000000u);
    EXPECT_EQ(alpha(b.getPixel32(5, 4)), 0);
    EXPECT_EQ(alpha(b.getPixel32(5, 6)), 0);

    BitmapData big(40, 40);
    // Scaling moves the line to y = 20 but must not thicken it: a stroke that scaled with the
    // drawing would spill into the neighbouring rows.
    big.draw(s, Matrix::scaling(4, 4));
    EXPECT_EQ(big.getPixel32(20, 20), 0xFF000000u);
    EXPECT_EQ(alpha(big.getPixel32(20, 19)), 0);
    EXPECT_EQ(alpha(big.getPixel32(20, 21)), 0);
}

TEST(Graphics, LineStyleChangeMidPathRecoloursTheNextSegment) {
    Shape s;
    Graphics& g = s.graphics();
    g.moveTo(2, 2);
    g.lineStyle(2, 0xFF0000, 1, false, Graphics::ScaleMode::Normal, Graphics::Caps::None);
    g.lineTo(18, 2);
    // The pen stays at (18, 2) through the style change, so the blue segment starts where the red
    // one ended.
    g.lineStyle(2, 0x0000FF, 1, false, Graphics::ScaleMode::Normal, Graphics::Caps::None);
    g.lineTo(18, 18);
    BitmapData b(20, 20);
    b.draw(s);
    // A 2 px line on y = 2 fills rows 1 and 2 completely, which allows an exact comparison. Both
    // probes keep away from the corner where the colours meet.
    EXPECT_EQ(b.getPixel32(10, 2), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel32(18, 10), 0xFF0000FFu);
}

TEST(Graphics, PixelHintingPutsAnOddLineOnWholePixels) {
    auto rows = [](bool hinting) {
        Shape s;
        s.graphics().lineStyle(1, 0x000000, 1, hinting);
        s.graphics().moveTo(0, 5);
        s.graphics().lineTo(10, 5);
        BitmapData b(10, 10);
        b.draw(s);
        return std::pair{alpha(b.getPixel32(5, 4)), alpha(b.getPixel32(5, 5))};
    };
    // Unhinted, the 1 px line spans 4.5 to 5.5 and covers half of each row; hinting shifts it to
    // fill row 5 alone.
    EXPECT_EQ(rows(true), std::pair(0, 255));
    auto [above, on] = rows(false);
    EXPECT_GT(above, 100);   // a line on a pixel edge blurs over two rows
    EXPECT_LT(on, 200);
}

TEST(Graphics, BitmapPatternStrokeDrawsDashes) {
    BitmapData dash(4, 2);
    dash.fillRect({0, 0, 2, 2}, 0xFFFFFFFF);
    Shape s;
    s.graphics().lineStyle(2, 0, 1, false, Graphics::ScaleMode::Normal, Graphics::Caps::None);
    // The pattern replaces the colour of the line style set before it, while width and caps still
    // apply. With no caps the stroke starts at x = 0, in step with the first dash.
    s.graphics().lineBitmapStyle(dash);
    s.graphics().moveTo(0, 1);
    s.graphics().lineTo(20, 1);
    BitmapData b = Rasterizer::rasterize(s);
    ASSERT_GE(b.width(), 20);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(alpha(b.getPixel32(2, 0)), 0);
    // The pattern repeats every 4 px: column 5 falls on pattern column 1, which is white, and
    // column 7 on column 3, which is clear.
    EXPECT_EQ(b.getPixel32(5, 1), 0xFFFFFFFFu);
    EXPECT_EQ(alpha(b.getPixel32(7, 1)), 0);
}

TEST(Graphics, BitmapFillTilesThroughItsMatrix) {
    BitmapData tile(2, 2);
    tile.setPixel32(0, 0, 0xFFFF0000);
    Shape s;
    // Doubling the 2 px tile makes it repeat every 4 px, with red in the first 2 by 2 pixels.
    // Pixel 5 is therefore pixel 1 of the second tile.
    s.graphics().beginBitmapFill(tile, Matrix::scaling(2, 2));
    s.graphics().drawRect(0, 0, 8, 8);
    BitmapData b = Rasterizer::rasterize(s);
    EXPECT_EQ(b.getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel32(5, 5), 0xFFFF0000u);
    EXPECT_EQ(alpha(b.getPixel32(2, 2)), 0);
}

TEST(Graphics, ClearForgetsEverything) {
    Graphics g;
    g.beginFill(0);
    g.drawRect(0, 0, 5, 5);
    g.clear();
    // Zero bounds would not prove this, since a drawing made of moves alone has them too.
    EXPECT_TRUE(g.empty());
}
