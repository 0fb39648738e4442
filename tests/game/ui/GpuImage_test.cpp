/*
 * Checks a picture that answers touches like a button, but as the finger comes down and not on
 * release. The fixture hangs the image inside a plain sprite, and the log on that sprite shows
 * whether a touch leaks to the ancestors. Loading a picture replaces the one before, and loading
 * nothing leaves the image empty, so the tests follow texture use counts, child counts and events
 * across those changes. The final test compares a held picture with its released twin on a
 * screenshot.
 */
#include <gtest/gtest.h>

#include "game/LookChecks.h"
#include "game/ui/GpuButtonTesting.h"
#include "game/ui/GpuImage.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Texture.h"
#include "general/CGUtil.h"
#include "rt/draw/Shape.h"

namespace {

using widgettest::EventLog;
using widgettest::WidgetStage;

rt::draw::BitmapData picture(int w, int h, uint32_t argb) { return rt::draw::BitmapData(w, h, true, argb); }

class GpuImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage.root->addChild(list);
        list->addChild(image);
        image->setX(20);
        image->setY(20);
    }

    WidgetStage stage;
    std::shared_ptr<rt::gpu::Sprite> list = std::make_shared<rt::gpu::Sprite>();   // stands for a scrolling list
    std::shared_ptr<GpuImage> image = GpuImage::create();
    EventLog triggered{*image, "triggered"};
    EventLog listTouches{*list, "touch"};
};

TEST_F(GpuImageTest, ATouchTriggersWhenItBeginsAndNeverReachesTheList) {
    image->loadFromBitmapData(picture(64, 48, 0xFF336699));
    ASSERT_EQ(image->width(), 64);
    // The 64 by 48 picture sits at (20, 20) and so covers (40, 40).
    stage.harness.touchBegin(0, 40, 40);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.targets[0], image.get());
    EXPECT_EQ(listTouches.count(), 0);

    stage.harness.touchEnd(0, 40, 40);   // releasing over it sends nothing more
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(GpuImageTest, ANewPictureFreesTheOldOneAndAnAtlasStaysUsable) {
    auto atlas = rt::gpu::Texture::fromBitmapData(picture(64, 64, 0xFFFF0000));
    auto region = rt::gpu::Texture::fromTexture(atlas, {0, 0, 32, 16});
    image->loadFromTexture(region);
    // The button shows the very texture it was given, not a copy, so the use count below can tell
    // when it is let go.
    EXPECT_EQ(image->button()->upState(), region);
    EXPECT_EQ(image->height(), 16);

    image->loadFromBitmap(picture(10, 10, 0xFF00FF00));
    EXPECT_EQ(region.use_count(), 1);
    auto shown = image->button()->upState();
    // The old button has to leave as the new one arrives, or the pictures would pile up as
    // children.
    EXPECT_EQ(image->numChildren(), 1);

    image->loadFromBitmapData(picture(12, 12, 0xFF0000FF));
    EXPECT_EQ(shown.use_count(), 1);   // with it go the pixels it held

    shown = image->button()->upState();
    image->dispose();
    EXPECT_EQ(shown.use_count(), 1);
    // Unlike GpuButton, disposing leaves the image in its parent, so whoever added it must remove
    // it.
    EXPECT_EQ(list->numChildren(), 1);   // the owner detaches it
}

TEST_F(GpuImageTest, NoPictureShowsNothingAndSendsNothing) {
    image->loadFromBitmapData(picture(20, 20, 0xFFFFFFFF));
    image->loadFromTexture(nullptr);
    EXPECT_EQ(image->button(), nullptr);
    // An empty bitmap is accepted here and, like the null texture, leaves the image without a
    // child.
    image->loadFromBitmapData({});
    EXPECT_EQ(image->numChildren(), 0);
    // This point lay on the 20 by 20 picture loaded first, so a leftover button would answer.
    stage.harness.tap(25, 25);
    EXPECT_EQ(triggered.count(), 0);
}

TEST_F(GpuImageTest, SettingTheSizeScalesThePicture) {
    image->loadFromBitmapData(picture(40, 20, 0xFFFFFFFF));
    image->setWidth(80);
    image->setHeight(60);
    // Sizes become scale factors, 80 / 40 = 2 and 60 / 20 = 3, while the texture keeps its 40 px
    // width.
    EXPECT_DOUBLE_EQ(image->scaleX(), 2);
    EXPECT_DOUBLE_EQ(image->scaleY(), 3);
    EXPECT_EQ(image->button()->upState()->width(), 40);
}

// A preview picture as the settings screen shows them: a card back with a border.
rt::draw::BitmapData preview(double w, double h) {
    rt::draw::Shape shape;
    auto& g = shape.graphics();
    g.lineStyle(w / 20, 0xFFFFFF);
    g.beginFill(0x8A2030);
    // A stroke is centred on its path, so the inset of half its thickness keeps it inside the
    // picture. For w = 64 the line is 3.2 thick: 1.6 + 60.8 + 1.6 = 64.
    g.drawRoundRect(w / 40, w / 40, w - w / 20, h - w / 20, w / 5);
    g.endFill();
    g.lineStyle(w / 40, 0xE0C080);
    g.drawCircle(w / 2, h / 2, w / 4);
    return CGUtil::createBitmapDataFrom(shape);
}

TEST(GpuImageLooks, Screenshots) {
    for (auto [w, h] : {std::pair{320, 480}, std::pair{768, 1024}}) {
        WidgetStage stage(w, h);
        const double m = std::min(w, h);
        std::vector<std::shared_ptr<GpuImage>> images;
        for (int i = 0; i < 2; ++i) {
            auto image = GpuImage::create();
            images.push_back(image);
            image->loadFromBitmapData(preview(m * 0.2, m * 0.3));
            image->setX(m * 0.05 + i * m * 0.3);
            image->setY(m * 0.05);
            stage.root->addChild(image);
        }
        // The second image spans 0.35 to 0.55 of the short side across and 0.05 to 0.35 down, so
        // this is its centre.
        stage.harness.touchBegin(0, float(m * 0.45), float(m * 0.2));   // the second one held
        stage.shoot("GpuImage", std::to_string(w) + "x" + std::to_string(h));
        const auto shot = stage.harness.screenshot();
        for (auto& image : images) looktest::expectOnScreenAndPainted(shot, *image, 0.5);
        // The held picture looks pressed: not the same pixels as its released twin.
        const auto released = looktest::box(*images[0]), held = looktest::box(*images[1]);
        // The offset maps each pixel of the released box to its counterpart in the held one. More
        // than a tenth of the area must differ.
        EXPECT_GT(looktest::differingPixels(shot, released, int(held.x - released.x), int(held.y - released.y)),
                  released.width * released.height * 0.1);
    }
}

}
