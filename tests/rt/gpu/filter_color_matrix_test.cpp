/*
 * Checks ColorMatrixFilter twice: as arithmetic on single ARGB values through transformPixel, and
 * as drawn output read back from a SoftwareCanvas. The adjust calls build on the matrix already
 * there, so their order matters, and tests call reset between unrelated cases. The arithmetic
 * tests mostly expect exact values, while the drawing tests accept small rounding differences.
 * FilterScene supplies two coloured squares under one shared filter, so a change to the filter
 * shows at the next draw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "SoftwareCanvas.h"
#include "rt/gpu/ColorMatrixFilter.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Stage.h"

using rt::gpu::ColorMatrixFilter;

namespace {

// The helpers split a 0xAARRGGBB value; the shift binds tighter than the mask, so no brackets are
// needed.
int red(uint32_t argb) { return argb >> 16 & 0xFF; }
int green(uint32_t argb) { return argb >> 8 & 0xFF; }
int blue(uint32_t argb) { return argb & 0xFF; }
int alpha(uint32_t argb) { return argb >> 24; }

}

TEST(ColorMatrixFilter, IdentityAndResetLeavePixelsAlone) {
    ColorMatrixFilter f;
    EXPECT_TRUE(f.isIdentity());
    // Includes a fully and a partly transparent pixel, whose colour and alpha must come through
    // unchanged too.
    for (uint32_t p : {0x00000000u, 0xFF123456u, 0x80FF00FFu, 0xFFFFFFFFu}) EXPECT_EQ(f.transformPixel(p), p);

    f.adjustHue(0.3f).adjustBrightness(0.1f);
    EXPECT_FALSE(f.isIdentity());
    f.reset();
    EXPECT_TRUE(f.isIdentity());
    EXPECT_EQ(f.transformPixel(0xFF123456u), 0xFF123456u);
}

TEST(ColorMatrixFilter, NoSaturationGivesGreyOfTheSameLuminanceAndAlpha) {
    ColorMatrixFilter f;
    // −1 is the end of the range, where no colour is left.
    f.adjustSaturation(-1);
    for (uint32_t p : {0xFFFF0000u, 0x8000FF00u, 0xFF3366CCu}) {
        uint32_t q = f.transformPixel(p);
        EXPECT_EQ(red(q), green(q)) << std::hex << p;
        EXPECT_EQ(green(q), blue(q)) << std::hex << p;
        EXPECT_EQ(alpha(q), alpha(p));
    }
    EXPECT_EQ(red(f.transformPixel(0xFFFF0000u)), 54);    // 0.213 × 255
    EXPECT_EQ(red(f.transformPixel(0xFF00FF00u)), 182);   // 0.715 × 255
    EXPECT_EQ(f.transformPixel(0xFF808080u), 0xFF808080u) << "grey is already grey";
}

TEST(ColorMatrixFilter, BrightnessAddsToColourClampedAndLeavesAlpha) {
    ColorMatrixFilter f;
    f.adjustBrightness(0.2f);   // +51
    // 51 is 0x33, so 0x10, 0x20 and 0x30 become 0x43, 0x53 and 0x63.
    EXPECT_EQ(f.transformPixel(0xFF102030u), 0xFF435363u);
    // 0xF0 + 51 = 291 is held at 255, while the alpha of 0x40 stays.
    EXPECT_EQ(f.transformPixel(0x40F0F0F0u), 0x40FFFFFFu);
    f.reset().adjustBrightness(2);   // the card flash: everything white
    EXPECT_EQ(f.transformPixel(0xFF123456u), 0xFFFFFFFFu);
    f.reset().adjustBrightness(-1);
    EXPECT_EQ(f.transformPixel(0xFF123456u), 0xFF000000u);
}

TEST(ColorMatrixFilter, ContrastPivotsOnMiddleGrey) {
    ColorMatrixFilter f;
    f.adjustContrast(1);   // doubled about 128
    // Each channel becomes 2v − 128: 0x80 stays, 0xA0 goes from 160 to 192 (0xC0), and 0x60 from
    // 96 to 64 (0x40).
    EXPECT_EQ(f.transformPixel(0xFF80A060u), 0xFF80C040u);
    f.reset().adjustContrast(-1);   // everything middle grey
    EXPECT_EQ(f.transformPixel(0xFF00FF20u), 0xFF808080u);
}

TEST(ColorMatrixFilter, HueTurnsColoursAndKeepsGreys) {
    ColorMatrixFilter f;
    f.adjustHue(0.5f);
    EXPECT_EQ(f.transformPixel(0xFF606060u), 0xFF606060u);
    EXPECT_NE(f.transformPixel(0xFFFF0000u), 0xFFFF0000u);
    f.reset().adjustHue(1);   // half a turn: red becomes a cyan of red's luminance
    // 0x6D is 109, which is 2 × 0.213 × 255 = 108.6 rounded, with 0.213 being red's share of the
    // luminance.
    EXPECT_EQ(f.transformPixel(0xFFFF0000u), 0xFF006D6Du);
}

TEST(ColorMatrixFilter, ConcatAppliesTheNewMatrixAfterTheCurrentOne) {
    ColorMatrixFilter brightFirst;
    brightFirst.adjustBrightness(0.2f).adjustContrast(1);    // (100 + 51) × 2 − 128
    ColorMatrixFilter contrastFirst;
    contrastFirst.adjustContrast(1).adjustBrightness(0.2f);  // 100 × 2 − 128 + 51
    EXPECT_EQ(red(brightFirst.transformPixel(0xFF640000u)), 174);
    EXPECT_EQ(red(contrastFirst.transformPixel(0xFF640000u)), 123);

    ColorMatrixFilter swap;
    // Each row gives one output channel, in the order red, green, blue, alpha; the columns are the
    // four inputs and an offset. This one exchanges red and blue and halves alpha: 255 × 0.5 =
    // 127.5, rounded to 0x80.
    swap.setMatrix({0, 0, 1, 0, 0,
                    0, 1, 0, 0, 0,
                    1, 0, 0, 0, 0,
                    0, 0, 0, 0.5f, 0});
    EXPECT_EQ(swap.transformPixel(0xFF112233u), 0x80332211u);

    rt::draw::BitmapData bitmap(2, 1);
    bitmap.setPixel32(0, 0, 0xFF112233u);
    bitmap.setPixel32(1, 0, 0x00000000u);
    // Changes the bitmap in place, with the same result for each pixel as transformPixel gives.
    swap.applyTo(bitmap);
    EXPECT_EQ(bitmap.getPixel32(0, 0), 0x80332211u);
    EXPECT_EQ(bitmap.getPixel32(1, 0), 0x00000000u);
}

// --- drawn through the scene graph ---

namespace {

// Allows each colour channel to be off by 3, because blending and off-screen drawing round
// differently from the exact arithmetic above.
bool near(uint32_t actual, uint32_t expected) {
    for (int shift : {0, 8, 16}) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > 3) return false;
    }
    return true;
}

struct FilterScene {
    std::shared_ptr<rt::gpu::Stage> stage = std::make_shared<rt::gpu::Stage>(64, 64);
    std::shared_ptr<rt::gpu::Sprite> holder = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<rt::gpu::ColorMatrixFilter> filter = std::make_shared<rt::gpu::ColorMatrixFilter>();
    SoftwareCanvas canvas{64, 64};

    // A red and a green 10 × 10 square side by side at (20, 20), under one filter.
    FilterScene() {
        // The squares touch at x = 10 inside the holder, so on the stage they cover 20 to 30 and
        // 30 to 40.
        for (auto [x, color] : {std::pair{0.0, 0xFF0000u}, std::pair{10.0, 0x00FF00u}}) {
            auto q = std::make_shared<rt::gpu::Quad>(10, 10, color);
            q->setX(x);
            holder->addChild(q);
        }
        holder->setX(20);
        holder->setY(20);
        // Set on the holder and not on the squares, so a single filter covers both.
        holder->setFilter(filter);
        stage->addChild(holder);
    }
};

}

TEST(ColorMatrixFilterDrawing, OffsetsAndMixingAreAppliedInPlace) {
    FilterScene scene;
    scene.filter->adjustBrightness(0.5f);
    scene.canvas.draw(*scene.stage);
    // Adding half of 255 lifts the two empty channels to about 0x80; the full one is already at
    // its limit.
    EXPECT_PRED2(near, scene.canvas.rgb(25, 25), 0xFF8080u);
    EXPECT_PRED2(near, scene.canvas.rgb(35, 25), 0x80FF80u);
    // x = 19 is the last column before the object and x = 40 the first one after it, so an
    // off-screen pass that is shifted or too large shows up here.
    EXPECT_EQ(scene.canvas.rgb(19, 25), 0x000000u) << "nothing outside the object";
    EXPECT_EQ(scene.canvas.rgb(40, 25), 0x000000u);

    scene.filter->reset().adjustSaturation(-1);
    scene.canvas.draw(*scene.stage);
    // The same luminances as in the arithmetic test: 54 is 0x36 and 182 is 0xB6.
    EXPECT_PRED2(near, scene.canvas.rgb(25, 25), 0x363636u);   // luminance of red
    EXPECT_PRED2(near, scene.canvas.rgb(35, 25), 0xB6B6B6u);   // luminance of green
}

TEST(ColorMatrixFilterDrawing, ObjectAlphaAppliesToTheFilteredResult) {
    FilterScene scene;
    scene.filter->adjustBrightness(1);   // white
    scene.holder->setAlpha(0.5);
    scene.canvas.draw(*scene.stage);
    // The filter makes both squares white first; half of that over the black stage is about 0x80
    // in each channel.
    EXPECT_PRED2(near, scene.canvas.rgb(25, 25), 0x808080u);
}

TEST(ColorMatrixFilterDrawing, ScalingMatrixDrawsAsATint) {
    FilterScene scene;
    // Only the diagonal is filled and there are no offsets, so each channel is just multiplied by
    // a factor, which a vertex or texture colour can do as well.
    scene.filter->setMatrix({0.5f, 0, 0, 0, 0,
                             0, 0.25f, 0, 0, 0,
                             0, 0, 1, 0, 0,
                             0, 0, 0, 1, 0});
    int draws = scene.canvas.draw(*scene.stage);
    // One call for both squares also means that they were drawn as a single batch.
    EXPECT_EQ(draws, 1) << "drawn straight, no off-screen pass";
    // Red is 255 × 0.5, about 0x80; green, on the next line, is 255 × 0.25, about 0x40.
    EXPECT_PRED2(near, scene.canvas.rgb(25, 25), 0x800000u);
    EXPECT_PRED2(near, scene.canvas.rgb(35, 25), 0x004000u);
}
