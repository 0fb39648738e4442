/*
 * Checks CommandList::createImageButton: where it puts a button, how it scales it, whether it
 * registers it with the overlay, and how the button fades in and reports clicks. The fixture sets
 * a 360 x 640 ScrBase as the global overlay, and the fades run on the shared main Juggler, which
 * the tests advance by hand in seconds. The destructor purges that juggler and resets GameScreen,
 * so no fade or overlay reaches the next test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/QuorvaneButton.h"
#include "game/QuorvaneButtonDisplayState.h"
#include "game/ScrBase.h"
#include "rt/gpu/Event.h"
#include "rt/gpu/Quad.h"
#include "rt/tween/Juggler.h"
#include "support/Harness.h"

namespace {

using State = QuorvaneButtonDisplayState;

class ImageButtonTest : public ::testing::Test {
protected:
    ImageButtonTest() {
        GameScreen::scrBase = overlay;
        GameScreen::scrWidth = 360;
        GameScreen::scrHeight = 640;
        overlay->resize(360, 640);
    }
    ~ImageButtonTest() override {
        rt::tween::Juggler::main().purge();
        GameScreen::reset();
    }
    // Sends the trigger event straight to the inner button, so no touch has to be simulated.
    static void click(QuorvaneButton& button) { button.innerButton()->dispatchEventWith(rt::gpu::Event::TRIGGERED, true); }

    testsupport::Harness harness;
    std::shared_ptr<ScrBase> overlay = std::make_shared<ScrBase>();
    CommandList list;
    int clicks = 0;
    rt::gpu::EventDispatcher::Listener onclk = [this](rt::gpu::Event&) { ++clicks; };
};

TEST_F(ImageButtonTest, CentredAcrossTheParentOrTheGameAreaAtTheGivenYAndScale) {
    auto panel = std::make_shared<rt::gpu::Sprite>();
    // The quad gives the otherwise empty panel its width of 200, so a button in it must centre on
    // 100.
    panel->addChild(std::make_shared<rt::gpu::Quad>(200, 50));
    struct Case {
        std::shared_ptr<rt::gpu::Sprite> parent;
        double scale;
        double across;
    };
    for (const Case& c : {Case{nullptr, 1, 360}, Case{panel, 1, 200}, Case{nullptr, 1.5, 360}}) {
        auto button = list.createImageButton(State::QUOBTN_STYLE_START, 120, onclk, c.parent, false, c.scale);
        EXPECT_DOUBLE_EQ(button->scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(button->scaleY(), c.scale);
        // The middle is compared rather than x, so the check holds for a picture of any width,
        // scaled or not.
        EXPECT_DOUBLE_EQ(button->x() + button->width() / 2, c.across / 2) << c.across << " at " << c.scale;
        EXPECT_EQ(button->y(), 120);
        EXPECT_EQ(button->style(), State::QUOBTN_STYLE_START);
        // The cast gives both branches of the conditional one common pointer type.
        EXPECT_EQ(button->parent().get(), c.parent ? static_cast<rt::gpu::DisplayObjectContainer*>(c.parent.get()) : overlay.get());
    }
}

TEST_F(ImageButtonTest, OnTheOverlayItIsAStayTopControlAboveTheFade) {
    overlay->setBlackLevel(1);
    auto button = list.createImageButton(State::QUOBTN_STYLE_BACK, 0, onclk, nullptr, false);
    ASSERT_EQ(overlay->stayTopControls.size(), 1u);
    EXPECT_EQ(overlay->stayTopControls[0].lock(), button);
    // Children with a lower index are drawn first, so the button covers the sprite.
    EXPECT_LT(overlay->getChildIndex(overlay->sprite), overlay->getChildIndex(button));

    auto panel = std::make_shared<rt::gpu::Sprite>();
    list.createImageButton(State::QUOBTN_STYLE_BACK, 0, onclk, panel, false);
    EXPECT_EQ(overlay->stayTopControls.size(), 1u) << "a button in a parent is not registered";
}

TEST_F(ImageButtonTest, FadesInQuadraticallyOverSixTenthsUnlessPausedOrAskedNot) {
    auto fading = list.createImageButton(State::QUOBTN_STYLE_START, 0, onclk);
    EXPECT_EQ(fading->alpha(), 0);
    rt::tween::Juggler::main().advance(0.3);
    EXPECT_NEAR(fading->alpha(), 0.25, 1e-9);   // half the time, a quarter of the way
    rt::tween::Juggler::main().advance(0.3);
    EXPECT_EQ(fading->alpha(), 1);

    auto plain = list.createImageButton(State::QUOBTN_STYLE_START, 0, onclk, nullptr, false);
    EXPECT_EQ(plain->alpha(), 1);

    // With this flag off and the overlay paused, the button comes out opaque at once and adds no
    // tween. The empty juggler also shows that the first fade left it on finishing.
    overlay->showButtonsWhenPaused = false;
    overlay->setPaused(true);
    auto whilePaused = list.createImageButton(State::QUOBTN_STYLE_START, 0, onclk);
    EXPECT_EQ(whilePaused->alpha(), 1);
    EXPECT_TRUE(rt::tween::Juggler::main().empty());
    overlay->setPaused(false);
}

TEST_F(ImageButtonTest, ClickReachesTheCallbackAndAReleasedButtonEndsItsFade) {
    auto button = list.createImageButton(State::QUOBTN_STYLE_START, 0, onclk);
    click(*button);
    EXPECT_EQ(clicks, 1);

    // The overlay lets go first and the last reference here follows, so the unfinished fade is
    // left without its button.
    overlay->deleteStayTopControl(button);
    button->finalize();
    button.reset();
    // Only half of the 0.6 second fade has passed, so an empty juggler means the tween stopped
    // early rather than ran out.
    rt::tween::Juggler::main().advance(0.3);   // the fade finds its button gone and stops
    EXPECT_TRUE(rt::tween::Juggler::main().empty());
}

TEST_F(ImageButtonTest, WithoutAnOverlayOrParentTheButtonIsReturnedUnplaced) {
    // Clears only the global pointer; the fixture's own overlay member still keeps the object
    // alive.
    GameScreen::scrBase.reset();
    auto button = list.createImageButton(State::QUOBTN_STYLE_START, 10, onclk);
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->parent());
}

}
