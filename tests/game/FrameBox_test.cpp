/*
 * Checks how a framed panel paints itself and how it handles its single tween. The panel keeps its
 * painted picture as child 0 and repaints when a side changes, so the tests read pixels straight
 * from that child's texture. Tweens are handed to setTween and driven by run in 16 ms frames,
 * while CountingBox counts the completions that get through.
 */
#include "game/FrameBox.h"

#include <gtest/gtest.h>

#include "game/FramedPanelTesting.h"
#include "rt/tween/Tween.h"

namespace {

// A bare panel, with its completions counted and its tween slot open to the test.
class CountingBox : public FrameBox {
public:
    int completions = 0;
    // Only builds the tween; the caller must pass it to setTween to make it the panel's current
    // one.
    std::shared_ptr<rt::tween::Tween> moveTo(double x, double seconds) {
        auto tween = makeTween(seconds, rt::tween::Easing::Linear);
        tween->moveTo(x, 0);
        return tween;
    }

protected:
    void onTweenComplete() override {
        // The base handler comes first so that the panel's own completion work still happens.
        FrameBox::onTweenComplete();
        ++completions;
    }
};

class FrameBoxTest : public FramedPanelFixture {
protected:
    FrameBoxTest() { layer->addChild(box); }
    // Finalizing cuts off a tween still under way before the panel is released.
    ~FrameBoxTest() override { box->finalize(); }

    // Call this only while the panel is painted: child 0 is cast to an image without a check.
    const rt::draw::BitmapData& picture() const {
        return std::static_pointer_cast<rt::gpu::Image>(box->getChildAt(0))->texture()->bitmapData();
    }

    std::shared_ptr<CountingBox> box = std::make_shared<CountingBox>();
};

TEST_F(FrameBoxTest, PaintsOnlyOnceBothSidesArePositive) {
    box->setFrameWidth(120);
    EXPECT_EQ(box->numChildren(), 0);
    box->setFrameHeight(80);
    ASSERT_EQ(box->numChildren(), 1);
    EXPECT_EQ(picture().width(), 120);
    EXPECT_EQ(picture().height(), 80);
    EXPECT_EQ(rgb(picture().getPixel32(60, 40)), 0x398C63u);   // the green field
    EXPECT_EQ(rgb(picture().getPixel32(6, 40)), 0x286245u);    // the frame line
    EXPECT_EQ(rgb(picture().getPixel32(2, 40)), 0x879CD4u);   // the third band, inside the second
    EXPECT_EQ(picture().getPixel32(0, 0) >> 24, 0u);            // outside the rounded corner

    auto first = std::static_pointer_cast<rt::gpu::Image>(box->getChildAt(0))->texture();
    box->setFrameHeight(0);
    EXPECT_EQ(box->numChildren(), 0);
    // The local pointer is the last owner, which shows that the panel let go of its texture.
    EXPECT_EQ(first.use_count(), 1);
}

TEST_F(FrameBoxTest, BorderAloneFillsWithTheFourthColourAndAlphaSparesThatFill) {
    box->frameColor = -1;
    box->bgColor = -1;
    box->fillAlpha = 0.5;
    box->setFrameWidth(100);
    box->setFrameHeight(60);
    EXPECT_EQ(picture().getPixel32(50, 30), 0xFFBFCAE8u);   // opaque pale fill
    EXPECT_LT(picture().getPixel32(1, 30) >> 24, 0xFFu);    // the border lines see through
}

TEST_F(FrameBoxTest, NewTweenCutsTheOldOneOffWhereItStands) {
    EXPECT_FALSE(box->tweening());
    box->setTween(box->moveTo(100, 1));
    // 31 frames of 16 ms take the linear move to about 49.6 of 100; the bounds leave room for
    // frame timing.
    run(496);
    const double reached = box->x();
    EXPECT_GT(reached, 30);
    EXPECT_LT(reached, 70);
    box->setTween(box->moveTo(0, 0.5));
    run(64);
    EXPECT_LT(box->x(), reached);   // the new one drives it from where it stood
    // Rounds up to 38 frames, 608 ms, which is enough to finish the 0.5 s tween.
    run(600);
    EXPECT_EQ(box->x(), 0);
    EXPECT_EQ(box->completions, 1);   // only the second completed
    EXPECT_FALSE(box->tweening());
    EXPECT_FALSE(box->tween());
}

TEST_F(FrameBoxTest, NoCompletionReachesAReleasedPanel) {
    box->setTween(box->moveTo(100, 0.2));
    box->finalize();
    box->removeFromParent();
    run(400);
    EXPECT_EQ(box->completions, 0);
    EXPECT_FALSE(box->tweening());
}

}
