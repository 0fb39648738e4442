/*
 * Drives a box effect through its two clocks. The spawner's update takes milliseconds and decides
 * when an image is created and when finished ones are dropped; growing and fading run as tweens on
 * the main juggler, which takes seconds. The tests move the two separately, and an image whose
 * tween has ended stays on the layer until the next update polls it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/particle/ParticleBox.h"
#include "game/particle/ParticleBoxImage.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Juggler.h"

namespace {

// A box spawner as the game starts one: spawning ends 100 ms after the first interval.
class ParticleBoxTest : public ::testing::Test {
protected:
    // The main juggler is shared by the whole process, so a tween left running would carry on into
    // the next test.
    void TearDown() override { rt::tween::Juggler::main().purge(); }
    std::shared_ptr<ParticleBox> start(double width, double height, double seconds) {
        auto box = std::make_shared<ParticleBox>(layer);
        // timeForOne is 200, so spawning ends at 300; the update below reaches 200 and makes the
        // first image.
        box->generateTime = box->timeForOne + 100;
        box->x = 50;
        box->y = 70;
        box->width = width;
        box->height = height;
        box->toscale = 1.6;
        box->delay = seconds;
        box->play();
        box->update(box->timeForOne);
        return box;
    }
    static void advance(double seconds) { rt::tween::Juggler::main().advance(seconds); }
    std::shared_ptr<ParticleBoxImage> frameOf(const ParticleBox& box) {
        return std::static_pointer_cast<ParticleBoxImage>(box.images().at(0));
    }
    std::shared_ptr<rt::gpu::Sprite> layer = std::make_shared<rt::gpu::Sprite>();
};

TEST_F(ParticleBoxTest, OneFrameGrowsFadesAndLeavesWhateverTheFrameTime) {
    auto box = start(40, 60, 0.3);
    ASSERT_EQ(box->images().size(), 1u) << "the first interval spawns at once";
    ASSERT_EQ(layer->numChildren(), 1);
    const auto frame = frameOf(*box);
    EXPECT_EQ(frame->x(), 50);
    EXPECT_EQ(frame->y(), 70);
    EXPECT_DOUBLE_EQ(frame->alpha(), 0.5);
    EXPECT_FALSE(frame->touchable());
    // Four bars two pixels thick round the 40 x 60 box centred on the frame's origin.
    ASSERT_EQ(frame->quads().size(), 4u);
    const auto rect = frame->bounds(frame.get());
    EXPECT_EQ(rect.x, -20);
    EXPECT_EQ(rect.y, -30);
    EXPECT_EQ(rect.width, 40);
    EXPECT_EQ(rect.height, 60);

    box->update(250);   // a long first frame: 450 ms, past the spawn time
    EXPECT_EQ(box->elapsedTime(), 450);
    EXPECT_EQ(box->images().size(), 1u) << "nothing more is spawned";
    // Half of 0.3 s: the scale is halfway from 1 to 1.6 and the alpha halfway from 0.5 to 0.
    advance(0.15);
    EXPECT_NEAR(frame->scaleX(), 1.3, 1e-9);
    EXPECT_NEAR(frame->alpha(), 0.25, 1e-9);
    advance(0.16);
    EXPECT_NEAR(frame->scaleY(), 1.6, 1e-9);
    EXPECT_TRUE(frame->particleFinished);
    EXPECT_FALSE(box->finished()) << "polled on the next update";
    box->update(16);
    EXPECT_TRUE(box->finished());
    EXPECT_TRUE(box->images().empty());
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(ParticleBoxTest, AThinOrEmptyBoxIsOneFilledQuadOrNothing) {
    // Two bars of 2 pixels need a height of 4, so a height of 3 has no room for a hollow frame.
    // The test keeps the image, while start's pointer to the spawner is released at the end of the
    // statement.
    const auto thin = frameOf(*start(40, 3, 0.3));
    ASSERT_EQ(thin->quads().size(), 1u);
    EXPECT_EQ(thin->quads()[0]->width(), 40);
    EXPECT_EQ(thin->quads()[0]->height(), 3);
    advance(0.31);
    EXPECT_TRUE(thin->particleFinished) << "it grows and fades the same way";
    EXPECT_TRUE(frameOf(*start(0, 60, 0.3))->quads().empty());
}

TEST_F(ParticleBoxTest, FinalizingMidAnimationTakesTheFramesOffTheLayerAtOnce) {
    auto box = start(40, 60, 0.9);
    // A second spawner on the same layer is finalized first; this must leave the first one's image
    // alone.
    start(40, 60, 0.9)->finalize();
    const auto frame = frameOf(*box);
    advance(0.2);
    box->finalize();
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_TRUE(box->images().empty());
    const double scale = frame->scaleX();
    advance(0.2);
    EXPECT_EQ(frame->scaleX(), scale) << "its animation stopped with it";
}

TEST_F(ParticleBoxTest, ASpawnerWithNoSpawnTimeFinishesOnItsFirstUpdate) {
    ParticleBox box(layer);
    box.generateTime = 0;
    box.update(16);
    EXPECT_FALSE(box.finished()) << "nothing happens before play";
    box.play();
    // 500 ms is past the first interval, yet with a generateTime of 0 no image is spawned.
    box.update(500);
    EXPECT_TRUE(box.images().empty());
    EXPECT_TRUE(box.finished());
}

TEST_F(ParticleBoxTest, RewindTakesEveryFrameAwayAndStops) {
    auto box = start(40, 60, 0.9);
    box->update(16);
    box->rewind();
    EXPECT_TRUE(box->images().empty());
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_EQ(box->elapsedTime(), 0);
    EXPECT_FALSE(box->playing());
    // An empty image list alone does not mean finished: a rewound box is idle, as before play.
    EXPECT_FALSE(box->finished());
}

}  // namespace
