/*
 * Exercises a button that shows either painted looks or atlas pictures and is rebuilt when its
 * caption, size or checked state changes. It wraps an inner button holding the released and
 * pressed textures, so the tests look through innerButton() at sizes, pixels and text style.
 * Texture regions are set on the class and serve the buttons created after them. Further tests
 * follow clicks to their listeners, full-screen latching and finalize, and the last one compares
 * released and latched buttons side by side in a screenshot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CustomWindowTesting.h"
#include "game/LookChecks.h"
#include "game/QuorvaneButton.h"
#include "rt/app/DisplayState.h"
#include "game/QuorvaneButtonDisplayState.h"
#include "game/QuorvaneEvent.h"
#include "game/TextureRegionList.h"
#include "general/CGUtil.h"
#include "rt/app/Application.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"

namespace {

using dialogtest::DialogStage;
using State = QuorvaneButtonDisplayState;

// Pixels are packed as ARGB, so the top byte is the alpha.
uint32_t alphaAt(const rt::gpu::Texture& texture, int x, int y) { return texture.bitmapData().getPixel32(x, y) >> 24; }
// The shift binds tighter than the mask, so this takes bits 16 to 23.
uint32_t redAt(const rt::gpu::Texture& texture, int x, int y) { return texture.bitmapData().getPixel32(x, y) >> 16 & 0xFF; }

// Collects trace lines while alive.
struct TraceLog {
    // The sink keeps a pointer to this object, so the log must stay where it was built and the
    // destructor has to take the sink out again. There is one sink at a time: a second log would
    // replace the first, and its end would leave none.
    TraceLog() { rt::app::setTraceSink([this](const std::string& line) { lines.push_back(line); }); }
    ~TraceLog() { rt::app::setTraceSink(nullptr); }
    bool contains(const std::string& part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

class QuorvaneButtonTest : public ::testing::Test {
protected:
    DialogStage stage;
};

TEST_F(QuorvaneButtonTest, GreyButtonIsItsPaintingSizePlusTheOutlineCutToWholePixels) {
    struct Case {
        double w, h;
        double expectW, expectH;
    };
    // The outline adds 1 and the fraction is then cut: 80.6 becomes 81.6 and ends as 81, and 20.4
    // ends as 21.
    for (const Case& c : {Case{80, 20, 81, 21}, Case{80.6, 20.4, 81, 21}, Case{70, 20, 71, 21}}) {
        auto button = QuorvaneButton::create();
        // The 80 by 20 row skips the resize and so checks the size a new button has by itself.
        if (c.w != 80 || c.h != 20) button->resize(c.w, c.h);
        EXPECT_EQ(button->width(), c.expectW) << c.w;
        EXPECT_EQ(button->height(), c.expectH) << c.h;
        EXPECT_EQ(button->innerButton()->upState()->width(), c.expectW);
        EXPECT_EQ(button->innerButton()->downState()->height(), c.expectH);
    }
    auto fresh = QuorvaneButton::create();
    EXPECT_EQ(fresh->text(), "");
    EXPECT_EQ(fresh->fontSize(), 12);
}

TEST_F(QuorvaneButtonTest, PaintedLooksReleasedPressedAndChecked) {
    auto button = QuorvaneButton::create();
    auto up = button->innerButton()->upState(), down = button->innerButton()->downState();
    // Released: the rectangle starts at the corner and is brighter at the top than pressed,
    // which starts 2 px in and leaves its corner transparent.
    EXPECT_GT(alphaAt(*up, 1, 1), 0xF0u);
    EXPECT_EQ(alphaAt(*down, 1, 1), 0u);
    EXPECT_GT(redAt(*up, 40, 4), redAt(*down, 40, 4));
    EXPECT_EQ(alphaAt(*up, 81, 10), 0u);   // nothing beyond the outline

    // The inner button is kept for comparison, since a change of the checked state shows as a
    // different inner button.
    auto inner = button->innerButton();
    button->setChecked(false);   // the current value builds nothing
    EXPECT_EQ(button->innerButton(), inner);

    button->setChecked(true);
    auto checkedUp = button->innerButton()->upState();
    EXPECT_NE(button->innerButton(), inner);
    EXPECT_EQ(alphaAt(*checkedUp, 1, 1), 0u);   // the pressed look while released
    // Both textures of a checked button hold the pressed look, so their centre pixels agree.
    EXPECT_EQ(checkedUp->bitmapData().getPixel32(40, 10), button->innerButton()->downState()->bitmapData().getPixel32(40, 10));

    button->setChecked(false);
    EXPECT_GT(alphaAt(*button->innerButton()->upState(), 1, 1), 0xF0u);
}

// The atlas holds a full pair of names for the grey style but just the released name for the close
// style, which therefore falls back to its painted picture.
TEST_F(QuorvaneButtonTest, AtlasPicturesAreUsedOnlyWhenBothNamesExist) {
    auto regions = std::make_shared<TextureRegionList>();
    regions->textureAtlas = dialogtest::colourAtlas(
        {{"__QuorvaneButton0", 0xFF0000}, {"__QuorvaneButtonDown0", 0x0000FF}, {"__QuorvaneButton5", 0x00FF00}}, 30, 12);
    QuorvaneButton::setTextureRegions(regions);

    auto grey = QuorvaneButton::create(State::QUOBTN_STYLE_GREY);
    EXPECT_EQ(grey->width(), 30);
    EXPECT_EQ(grey->height(), 12);
    EXPECT_TRUE(grey->innerButton()->upState()->isRegion());
    grey->resize(100, 30, 14);   // atlas pictures ignore the painting size
    EXPECT_EQ(grey->width(), 30);
    grey->setChecked(true);
    // The two pictures are 30 wide and lie side by side, so a region starting at x 30 is the
    // second one.
    EXPECT_EQ(grey->innerButton()->upState()->region().x, 30);   // the down picture, latched

    auto close = QuorvaneButton::create(State::QUOBTN_STYLE_CLOSE);   // only the released name
    EXPECT_FALSE(close->innerButton()->upState()->isRegion());
    EXPECT_EQ(close->width(), State::pictures().closeImage.width());

    // Releasing region textures leaves the atlas serving the next button.
    grey->finalize();
    auto again = QuorvaneButton::create();
    EXPECT_TRUE(again->innerButton()->upState()->isRegion());
    // The pixels must still be there after another button that used the same atlas was finalized.
    EXPECT_FALSE(again->innerButton()->upState()->bitmapData().empty());
}

// A style with no picture gets the painted grey look, hence 80 plus 1 wide. A round button of 30
// or 36 has no room for a middle part and is made of its two caps at exactly the width asked for.
// Each case must leave a trace line saying why.
TEST_F(QuorvaneButtonTest, StylesWithoutAPictureAndNarrowRoundButtonsPaintWhatTheyCanAndTrace) {
    struct Case {
        int style;
        double w, h;
        std::string why;
        double expectW;
    };
    for (const Case& c : {Case{State::QUOBTN_STYLE_REPLAY, 80, 20, "no atlas picture", 81},
                          Case{State::QUOBTN_STYLE_SPMORE, 80, 20, "no atlas picture", 81},
                          Case{State::QUOBTN_STYLE_ROUND, 30, 40, "caps only", 30},
                          Case{State::QUOBTN_STYLE_ROUND, 36, 40, "caps only", 36}}) {
        // A new log for each row ensures that the line found below comes from that row.
        TraceLog log;
        // Declared outside the macro, because a variable made inside its statement would be gone
        // before the checks.
        std::shared_ptr<QuorvaneButton> button;
        ASSERT_NO_THROW(button = QuorvaneButton::create(c.style);
                        button->resize(c.w, c.h, 20)) << c.style << " " << c.w;
        EXPECT_EQ(button->width(), c.expectW) << c.style;
        // The centre must not be transparent, so something was really painted.
        EXPECT_GT(alphaAt(*button->innerButton()->upState(), int(c.expectW) / 2, int(c.h) / 2), 0u) << c.style;
        EXPECT_TRUE(log.contains(c.why)) << c.style;
    }
    TraceLog quiet;
    auto zero = QuorvaneButton::create(State::QUOBTN_STYLE_CLOSE);
    // A size of zero must not throw; what is traced meanwhile is not checked.
    ASSERT_NO_THROW(zero->resize(0, 0));
}

TEST_F(QuorvaneButtonTest, RoundStyleIsAThreeSliceWithWhiteCaption) {
    auto button = QuorvaneButton::create(State::QUOBTN_STYLE_ROUND);
    button->setText("Play");
    button->resize(160, 40, 20);
    EXPECT_EQ(button->width(), 160);
    EXPECT_EQ(button->height(), 40);
    EXPECT_EQ(button->innerButton()->textField().color(), 0xFFFFFFu);
    const auto& source = State::pictures().buttonImage;
    const auto& up = button->innerButton()->upState()->bitmapData();
    // The caps are the picture's ends, unscaled in x; the middle repeats its middle columns.
    EXPECT_EQ(up.getPixel32(5, 20), source.getPixel32(5, 20));
    // Column 154 of 160 is the sixth from the right, so it is matched with the sixth from the
    // right in the picture.
    EXPECT_EQ(up.getPixel32(154, 20), source.getPixel32(source.width() - 6, 20));
    EXPECT_EQ(up.getPixel32(80, 20) >> 24, 0xFFu);
    // Pressed moves it 2 px right and down at the released size.
    const auto& down = button->innerButton()->downState()->bitmapData();
    EXPECT_EQ(down.width(), 160);
    // The released pixel (5, 20) turns up at (7, 22) after the shift.
    EXPECT_EQ(down.getPixel32(7, 22), source.getPixel32(5, 20));

    auto grey = QuorvaneButton::create();
    grey->setText("OK");
    EXPECT_EQ(grey->innerButton()->textField().color(), 0x000000u);
}

TEST_F(QuorvaneButtonTest, ResizeKeepsOrReplacesTheFontSize) {
    auto button = QuorvaneButton::create();
    button->setText("Go");
    // Without a third argument the font size stays at 12; with one, the button and its inner text
    // field both take it.
    button->resize(100, 30);
    EXPECT_EQ(button->fontSize(), 12);
    EXPECT_EQ(button->width(), 101);
    button->resize(100, 30, 14);
    EXPECT_EQ(button->fontSize(), 14);
    EXPECT_EQ(button->innerButton()->textField().fontSize(), 14);
}

TEST_F(QuorvaneButtonTest, ListenersFollowTheirRoutesAcrossRebuilds) {
    auto button = QuorvaneButton::create();
    std::vector<std::string> heard;
    button->addEventListener(QuorvaneEvent::CLICK, [&](rt::gpu::Event& e) {
        // The cast is to a reference, so an event of another class would throw rather than be
        // misread.
        auto& q = dynamic_cast<QuorvaneEvent&>(e);
        heard.push_back(q.objectAs<QuorvaneButton*>() == button.get() ? "quorvane_click" : "wrong object");
    });
    button->addEventListener(rt::gpu::Event::TOUCH, [&](rt::gpu::Event&) { heard.push_back("touch"); });
    // "click" has a single slot: the next registration replaces this one, so "first click" is
    // never heard.
    button->addEventListener("click", [&](rt::gpu::Event&) { heard.push_back("first click"); });
    button->addEventListener("click", [&](rt::gpu::Event& e) { heard.push_back(e.type() + " callback"); });
    // Nothing is registered for this type, so its text must not appear in the list.
    button->addEventListener("mouseOver", [&](rt::gpu::Event&) { heard.push_back("ignored"); });
    button->setText("OK");   // rebuilds: the touch listener is gone, the others stay
    stage.root->addChild(button);
    button->setX(20);
    button->setY(30);
    stage.frame();

    // The button covers x 20 to 101 and y 30 to 51, so the tap hits it. The plain callback runs
    // before the button's own click event.
    stage.harness.tap(40, 40);
    EXPECT_EQ(heard, (std::vector<std::string>{"click callback", "quorvane_click"}));

    heard.clear();
    // The listener passed here was never added, yet the removal still empties the "click" slot.
    // The listener for the button's own event is untouched.
    button->removeEventListener("click", rt::gpu::EventDispatcher::makeListener([](rt::gpu::Event&) {}));
    // Firing the inner button's event directly takes the same route as a tap, without any touch.
    button->innerButton()->dispatchEventWith(rt::gpu::Event::TRIGGERED);
    EXPECT_EQ(heard, (std::vector<std::string>{"quorvane_click"}));
}

TEST_F(QuorvaneButtonTest, PreparedRegionsServeButtonsOnceTheAtlasIsBuilt) {
    auto regions = std::make_shared<TextureRegionList>();
    // Preparing paints both looks under their names and also makes this list the current one. The
    // order matters: regions are prepared first, the atlas is built from them, and the button is
    // created last so that it finds the pictures.
    QuorvaneButton::prepareTextureRegions(regions, State::QUOBTN_STYLE_GREY, 50, 16);
    EXPECT_EQ(QuorvaneButton::textureRegions(), regions);
    ASSERT_TRUE(regions->findRegion("__QuorvaneButton0"));
    ASSERT_TRUE(regions->findRegion("__QuorvaneButtonDown0"));
    regions->createTextureAtlas();
    auto button = QuorvaneButton::create();
    EXPECT_TRUE(button->innerButton()->upState()->isRegion());
    // The prepared width of 50 plus the outline wins over the default painting size.
    EXPECT_EQ(button->width(), 51);
}

TEST_F(QuorvaneButtonTest, FullScreenButtonLatchesOnNativePressesInsideIt) {
    auto button = QuorvaneButton::create();
    stage.root->addChild(button);
    button->setX(100);
    button->setY(100);
    button->setFullScreenButton(true);
    // The button starts at (100, 100), so this press is outside and must not latch it, while (110,
    // 110) is inside.
    stage.harness.tap(50, 50);
    EXPECT_FALSE(button->checked());
    stage.harness.tap(110, 110);
    EXPECT_TRUE(button->checked());
    EXPECT_TRUE(rt::app::DisplayState::isFullScreen(QuorvaneButton::displayState())) << "the window itself";
    stage.harness.tap(110, 110);
    EXPECT_FALSE(button->checked());
    // Once the mode is off, the same press no longer toggles the button, and the window is left in
    // its normal state.
    button->setFullScreenButton(false);
    stage.harness.tap(110, 110);
    EXPECT_FALSE(button->checked());
    EXPECT_EQ(QuorvaneButton::displayState(), rt::app::DisplayState::NORMAL);
}

TEST_F(QuorvaneButtonTest, FinalizeDetachesAndReleasesItsTextures) {
    auto button = QuorvaneButton::create();
    stage.root->addChild(button);
    auto up = button->innerButton()->upState();
    button->finalize();
    EXPECT_FALSE(button->parent());
    EXPECT_FALSE(button->innerButton());
    // This local pointer must be the last owner, so the button gave up its reference to the
    // texture.
    EXPECT_EQ(up.use_count(), 1);
}

}

namespace {

TEST(QuorvaneButtonScreenshot, PaintedLooksOfEveryDrawnStyle) {
    DialogStage stage;
    std::vector<std::shared_ptr<QuorvaneButton>> buttons;
    const std::vector<std::pair<int, const char*>> styles = {
        {State::QUOBTN_STYLE_GREY, "OK"},   {State::QUOBTN_STYLE_ROUND, "Play"}, {State::QUOBTN_STYLE_BGM, ""},
        {State::QUOBTN_STYLE_MUTE, ""},     {State::QUOBTN_STYLE_QUORVANENET, ""}, {State::QUOBTN_STYLE_CLOSE, ""},
        {State::QUOBTN_STYLE_PAUSE, ""},    {State::QUOBTN_STYLE_MENU, "Menu"}};
    double y = 20;
    for (const auto& [style, caption] : styles) {
        // Each style adds its released button first and its latched one second. The loop over
        // pairs below relies on this: buttons i and i + 1 belong to styles[i / 2].
        for (bool checked : {false, true}) {
            auto button = QuorvaneButton::create(style);
            button->setText(caption);
            if (style == State::QUOBTN_STYLE_ROUND) button->resize(160, 40, 20);
            button->setChecked(checked);
            // The widest button ends at 20 + 160 = 180, so the latched column at 190 does not
            // touch it.
            button->setX(checked ? 190 : 20);
            button->setY(y);
            stage.root->addChild(button);
            buttons.push_back(button);
        }
        // The round buttons are 40 high and need a larger step to the next row.
        y += style == State::QUOBTN_STYLE_ROUND ? 55 : 35;
    }
    stage.shoot("buttons");
    // Released and latched side by side: each whole on the screen, painted, the two looks apart,
    // and the grey captions whole.
    const auto shot = stage.harness.screenshot();
    for (size_t i = 0; i < buttons.size(); i += 2) {
        const int style = styles[i / 2].first;
        SCOPED_TRACE(style);
        auto& released = *buttons[i];
        auto& latched = *buttons[i + 1];
        looktest::expectOnScreenAndPainted(shot, released, 0.5);
        looktest::expectOnScreenAndPainted(shot, latched, 0.5);
        const auto r = looktest::box(released), l = looktest::box(latched);
        // The offset leads from the released box to the latched one, so matching pixels are
        // compared. More than a twentieth of the area has to differ.
        EXPECT_GT(looktest::differingPixels(shot, r, int(l.x - r.x), int(l.y - r.y)), r.width * r.height * 0.05);
        if (style == State::QUOBTN_STYLE_GREY || style == State::QUOBTN_STYLE_MENU) {
            looktest::expectCaptionInside(shot, released);
            looktest::expectCaptionInside(shot, latched);
        }
    }
    // Finalized while the stage still exists, which takes each button off it.
    for (auto& button : buttons) button->finalize();
}

}
