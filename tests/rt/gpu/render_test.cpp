/*
 * Draws small stages on a software canvas and reads the result back, checking both the pixels and
 * the number of draw calls. Most tests build a tree of quads, images and sprites, draw it once,
 * and some then change it and draw the same stage again. The images take their pictures from a
 * two-coloured atlas or a bitmap made in the test, so the expected colour of each pixel is known
 * beforehand. Blend factors are checked directly, without drawing.
 */
#include <gtest/gtest.h>
#include "SoftwareCanvas.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"

using namespace rt::gpu;

namespace {

// A 16 x 8 atlas: left half opaque red, right half opaque blue.
std::shared_ptr<TextureAtlas> twoColourAtlas() {
    rt::draw::BitmapData bitmap(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) bitmap.setPixel32(x, y, x < 8 ? 0xFFFF0000 : 0xFF0000FF);
    // The red entry gives no x or y, and the blue one no y; these count as 0. Both regions lie in
    // one texture, and the batching test depends on that.
    return std::make_shared<TextureAtlas>(Texture::fromBitmapData(std::move(bitmap)),
                                          "<TextureAtlas><SubTexture name='red' width='8' height='8'/>"
                                          "<SubTexture name='blue' x='8' width='8' height='8'/></TextureAtlas>");
}

std::shared_ptr<Quad> quadAt(double x, double y, double w, double h, uint32_t color) {
    auto q = std::make_shared<Quad>(w, h, color);
    q->setX(x);
    q->setY(y);
    return q;
}

std::shared_ptr<Image> imageAt(std::shared_ptr<Texture> texture, double x, double y) {
    auto image = std::make_shared<Image>(std::move(texture));
    image->setX(x);
    image->setY(y);
    return image;
}

// Compares red, green and blue and ignores alpha. Blending and rounding to whole steps may shift a
// channel a little, so up to 3 is allowed: 0x7F passes for 0x80, 0x7C does not.
bool near(uint32_t actual, uint32_t expected) {
    for (int shift : {0, 8, 16}) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > 3) return false;
    }
    return true;
}

}

TEST(Render, QuadsAndImagesLandWhereTheyShouldWithAlphaDownTheTree) {
    SoftwareCanvas canvas(64, 32);
    auto stage = std::make_shared<Stage>(64, 32, 0x000000);
    auto atlas = twoColourAtlas();
    stage->addChild(quadAt(0, 0, 20, 20, 0xFF0000));
    auto faded = std::make_shared<Sprite>();
    faded->setAlpha(0.5);
    faded->addChild(quadAt(20, 0, 20, 20, 0x00FF00));
    stage->addChild(faded);
    auto blue = imageAt(atlas->getTexture("blue"), 44, 4);
    // Doubled in size, the image covers x 44 to 60 and y 4 to 20. The pixel at (58, 18) would be
    // missed at its natural 8 x 8.
    blue->setWidth(16);                                  // scaled up from 8 x 8
    blue->setHeight(16);
    stage->addChild(blue);
    canvas.draw(*stage);

    EXPECT_EQ(canvas.rgb(10, 10), 0xFF0000u);
    // The quad is opaque green itself; the sprite's alpha of 0.5 over black halves it to about
    // 0x80.
    EXPECT_TRUE(near(canvas.rgb(30, 10), 0x008000)) << std::hex << canvas.rgb(30, 10);
    EXPECT_EQ(canvas.rgb(52, 12), 0x0000FFu);
    EXPECT_EQ(canvas.rgb(58, 18), 0x0000FFu);
    EXPECT_EQ(canvas.rgb(52, 24), 0x000000u);            // below the image
    EXPECT_EQ(canvas.rgb(30, 25), 0x000000u);
}

TEST(Render, DrawsFromOneTextureAreBatchedIntoOneCall) {
    SoftwareCanvas canvas(128, 128);
    auto stage = std::make_shared<Stage>(128, 128);
    auto atlas = twoColourAtlas();
    // Red and blue alternate, but changing the region within a texture does not end a batch.
    for (int i = 0; i < 40; ++i) stage->addChild(imageAt(atlas->getTexture(i % 2 ? "red" : "blue"), i * 3, i * 2));
    EXPECT_EQ(canvas.draw(*stage), 1);

    stage->addChild(quadAt(0, 0, 4, 4, 0xFFFFFF));        // a plain colour needs its own call
    stage->addChild(imageAt(atlas->getTexture("red"), 0, 0));
    // The three calls are the forty atlas images, the plain quad, and the atlas once more. The
    // last image cannot join the first run, because it has to be drawn over the quad.
    EXPECT_EQ(canvas.draw(*stage), 3);

    stage->getChildAt(1)->setBlendMode(BlendMode::Add);   // another blend mode splits the run
    // The first run now falls into child 0, child 1 and children 2 to 39; with the quad and the
    // last image that makes five.
    EXPECT_EQ(canvas.draw(*stage), 5);
}

// An upright picture drawn within a pixel of its texture's size is copied pixel for pixel onto
// whole pixels; one scaled further, or turned, is drawn as it is.
TEST(Render, PicturesWithinAPixelOfTheirSizeAreCopiedOneToOne) {
    // Every pixel gets its own mix of red and green, from 15 up to 225 in steps of 30, so a copy
    // shifted by one pixel or smoothed between neighbours cannot pass unnoticed.
    rt::draw::BitmapData bitmap(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) bitmap.setPixel32(x, y, 0xFF000000u | uint32_t(x * 30 + 15) << 16 | uint32_t(y * 30 + 15) << 8);
    const auto texture = Texture::fromBitmapData(bitmap);
    struct Case {
        double x, y, scale, rotation;
        bool copied;
        int left, top;
    };
    // At scale 1.1 the 8 px picture would be 8.8 wide, within a pixel of its size; at 1.5 it would
    // be 12. The position is rounded down, so 3.6 lands on 3. The last case is close enough in
    // size but turned by half a turn about its corner, which is why it is placed at 11.3 to cover
    // roughly the same pixels.
    for (const Case& c : {Case{3.3, 2.2, 1.1, 0, true, 3, 2}, Case{3.6, 2.5, 0.95, 0, true, 3, 2},
                          Case{3.3, 2.2, 1.5, 0, false, 3, 2}, Case{11.3, 10.2, 1.05, 3.14159265358979, false, 3, 2}}) {
        SCOPED_TRACE(c.scale);
        SoftwareCanvas canvas(24, 24);
        auto stage = std::make_shared<Stage>(24, 24, 0x000000);
        auto image = imageAt(texture, c.x, c.y);
        image->setScaleX(c.scale);
        image->setScaleY(c.scale);
        image->setRotation(c.rotation);
        stage->addChild(image);
        canvas.draw(*stage);
        int differing = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) differing += canvas.rgb(c.left + x, c.top + y) != (bitmap.getPixel32(x, y) & 0xFFFFFF);
        if (c.copied) {
            EXPECT_EQ(differing, 0);
            // Unsnapped, the first case would reach to 3.3 + 8.8 = 12.1 and colour this column.
            EXPECT_EQ(canvas.rgb(c.left + 8, c.top + 3), 0u);   // nothing beyond the texture's size
            EXPECT_EQ(canvas.rgb(c.left + 3, c.top + 8), 0u);
        } else {
            EXPECT_GT(differing, 0);
        }
    }
}

TEST(Render, ClipRectanglesCutChildrenAndNest) {
    SoftwareCanvas canvas(40, 40);
    auto stage = std::make_shared<Stage>(40, 40);
    auto outer = std::make_shared<Sprite>();
    outer->setX(5);
    // On the stage the outer clip covers x 5 to 25 and y 0 to 20, the inner one starts at (15,
    // 10). Only their overlap, x 15 to 25 and y 10 to 20, shows the white quad.
    outer->setClipRect(Rectangle{0, 0, 20, 20});
    auto inner = std::make_shared<Sprite>();
    inner->setClipRect(Rectangle{10, 10, 30, 30});
    inner->addChild(quadAt(0, 0, 40, 40, 0xFFFFFF));
    outer->addChild(inner);
    stage->addChild(outer);
    // This quad lies outside both clips, so it would vanish if either were still in force.
    stage->addChild(quadAt(30, 30, 5, 5, 0x00FF00));      // drawn after the clip is lifted
    canvas.draw(*stage);

    EXPECT_EQ(canvas.rgb(20, 15), 0xFFFFFFu);              // inside both clips
    EXPECT_EQ(canvas.rgb(12, 15), 0x000000u);              // outside the inner clip
    EXPECT_EQ(canvas.rgb(26, 15), 0x000000u);              // outside the outer clip
    EXPECT_EQ(canvas.rgb(32, 32), 0x00FF00u);

    // Moved with its parent, this clip starts at (35, 30), beyond the outer one's edge.
    inner->setClipRect(Rectangle{30, 30, 5, 5});           // no overlap: nothing of it drawn
    canvas.draw(*stage);
    EXPECT_EQ(canvas.rgb(20, 15), 0x000000u);
}

// One image let go of, with its region, leaves the region drawn by every other image showing it.
TEST(Render, ASharedRegionStaysDrawnWhenOneOfItsImagesGoes) {
    SoftwareCanvas canvas(32, 16);
    auto stage = std::make_shared<Stage>(32, 16);
    auto atlas = twoColourAtlas();
    auto borrowed = imageAt(atlas->getTexture("red"), 0, 0);
    stage->addChild(borrowed);
    stage->addChild(imageAt(atlas->getTexture("red"), 16, 0));
    // This draw puts the shared texture to use before one of its images is let go.
    canvas.draw(*stage);
    borrowed->removeFromParent(true);
    // Dropping the test's own reference as well leaves nothing here holding the image.
    borrowed.reset();
    canvas.draw(*stage);
    EXPECT_EQ(canvas.rgb(4, 4), 0x000000u);
    EXPECT_EQ(canvas.rgb(20, 4), 0xFF0000u);
}

TEST(Render, ParticleBlendFactorsMapToTheNearestMode) {
    struct Case {
        int source, destination;
        BlendMode expected;
    };
    // For Normal and Add the destination factor decides, and the source may be its alpha or one.
    // With the destination's colour as the source factor, the other factor tells Modulate from
    // Multiply.
    const Case cases[] = {
        {BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA, BlendMode::Normal},
        {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA, BlendMode::Normal},
        {BlendFactor::SRC_ALPHA, BlendFactor::ONE, BlendMode::Add},
        {BlendFactor::ONE, BlendFactor::ONE, BlendMode::Add},
        {BlendFactor::DST_COLOR, BlendFactor::ZERO, BlendMode::Modulate},
        {BlendFactor::DST_COLOR, BlendFactor::ONE_MINUS_SRC_ALPHA, BlendMode::Multiply},
        {BlendFactor::ONE, BlendFactor::ZERO, BlendMode::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blendModeForFactors(c.source, c.destination), c.expected) << c.source << "/" << c.destination;
}

// A top-to-bottom gradient is drawn in uniform bands; each row must still show the colour the
// gradient has there, to within a step, with no row left out and nothing past the quad's edges.
TEST(Render, AVerticalGradientShowsItsColourOnEveryRow) {
    SoftwareCanvas canvas(40, 140);
    auto stage = std::make_shared<Stage>(40, 140, 0x000000);
    auto quad = quadAt(10, 10, 20, 120, 0);
    // The two top corners match and so do the two bottom ones, so colour changes only from row to
    // row.
    quad->setVertexColor(Quad::TOP_LEFT, 0x00F010);
    quad->setVertexColor(Quad::TOP_RIGHT, 0x00F010);
    quad->setVertexColor(Quad::BOTTOM_LEFT, 0x101000);
    quad->setVertexColor(Quad::BOTTOM_RIGHT, 0x101000);
    stage->addChild(quad);
    canvas.draw(*stage);
    for (int y = 10; y < 130; ++y) {
        // Colour is taken at the middle of a row, hence the 0.5: the first row has t = 0.5 / 120
        // and the last 119.5 / 120. Green falls by 224 over 120 rows, nearly 2 a row, so the
        // allowance of 3 leaves little room for tall bands.
        const double t = (y - 10 + 0.5) / 120;
        const int green = int(0xF0 + (0x10 - 0xF0) * t), red = int(0x10 * t);
        const uint32_t expected = uint32_t(red << 16 | green << 8 | int(0x10 * (1 - t)));
        EXPECT_TRUE(near(canvas.rgb(20, y), expected)) << y << " " << std::hex << canvas.rgb(20, y);
        EXPECT_EQ(canvas.rgb(10, y), canvas.rgb(29, y)) << "uniform across the row " << y;
    }
    // The quad covers x 10 to 29 and y 10 to 129; these four pixels are the nearest ones outside
    // each edge.
    EXPECT_EQ(canvas.rgb(20, 9), 0u);
    EXPECT_EQ(canvas.rgb(20, 130), 0u);
    EXPECT_EQ(canvas.rgb(9, 60), 0u);
    EXPECT_EQ(canvas.rgb(30, 60), 0u);
}
