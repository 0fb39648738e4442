/*
 * Checks the size, look and release of the close button on four simulated screens. For each Device
 * a headless Application and a Scene are set up first, because createCloseButton takes no
 * arguments and draws for the running application. The test then hangs the button on a parent,
 * releases it through its record and counts who still holds the textures.
 */
#include <gtest/gtest.h>

#include <memory>

#include "general/CGUtil.h"
#include "rt/app/Application.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Texture.h"

namespace {

struct Device {
    double dpi;
    int width, height;
    double side;
    int pixels;   // side plus the shadow offset, cut to whole pixels
};

class CGUtilCloseButton : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override {
        rt::app::Options options;
        options.headless = true;
        options.dpi = GetParam().dpi;
        options.width = GetParam().width;
        options.height = GetParam().height;
        _app = std::make_unique<rt::app::Application>(options);
        _scene = std::make_unique<rt::gpu::Scene>(*_app);
    }
    void TearDown() override {
        // The scene was built on the application, so it has to go first.
        _scene.reset();
        _app.reset();
    }

    std::unique_ptr<rt::app::Application> _app;
    std::unique_ptr<rt::gpu::Scene> _scene;
};

TEST_P(CGUtilCloseButton, SizedByDpiAndViewportAndReleasedWhole) {
    const Device& d = GetParam();
    EXPECT_NEAR(CGUtil::closeButtonSide(d.dpi, d.width, d.height), d.side, 0.001);

    CGUtil::CloseButton record = CGUtil::createCloseButton();
    ASSERT_TRUE(record.button);
    EXPECT_EQ(record.upBitmapData.width(), d.pixels);
    EXPECT_EQ(record.upBitmapData.height(), d.pixels);
    EXPECT_EQ(record.downBitmapData.width(), d.pixels);
    // These references outlive the button on purpose: at the end a use count of 1 proves that
    // nothing else holds the textures.
    auto up = record.button->upState(), down = record.button->downState();
    ASSERT_TRUE(up && down);
    EXPECT_EQ(up->width(), d.pixels);
    // The face is opaque light grey at its centre; the shadow shows at the far corner.
    const int mid = int(d.side / 2);
    EXPECT_EQ(record.upBitmapData.getPixel32(mid, 2) >> 24, 0xFFu);
    // Alpha is masked off, so this compares the shadow's colour, black, and not its strength.
    EXPECT_EQ(record.upBitmapData.getPixel32(d.pixels - 2, d.pixels - 2) & 0xFFFFFF, 0u);

    auto screen = std::make_shared<rt::gpu::Sprite>();
    screen->addChild(record.button);
    // A second reference keeps the button alive after the release, so that its listeners can still
    // be asked for.
    auto button = record.button;
    button->addEventListener(rt::gpu::Event::TRIGGERED, [](rt::gpu::Event&) {});

    CGUtil::deleteGpuButton(record);
    EXPECT_EQ(record.button, nullptr);
    EXPECT_EQ(screen->numChildren(), 0);
    EXPECT_FALSE(button->hasEventListener(rt::gpu::Event::TRIGGERED));
    button.reset();
    EXPECT_EQ(up.use_count(), 1);
    EXPECT_EQ(down.use_count(), 1);
    EXPECT_TRUE(record.upBitmapData.empty());
    EXPECT_TRUE(record.downBitmapData.empty());
    EXPECT_NO_THROW(CGUtil::deleteGpuButton(record));   // a second release finds nothing left
}

// The side is the larger of two lengths. At 160 dpi, 4 mm are 4 / 25.4 * 160 = 25.197 pixels, more
// than 5 % of 480, which is 24; with a short side of 1080 the 5 % give 54 and win.
INSTANTIATE_TEST_SUITE_P(Devices, CGUtilCloseButton,
                         ::testing::Values(Device{160, 480, 800, 25.197, 27},    // 4 mm wins
                                           Device{320, 480, 800, 50.394, 53},
                                           Device{160, 1080, 1920, 54, 57},     // 5 % of the short side wins
                                           Device{160, 800, 480, 25.197, 27}));  // landscape: the short side

}
