/*
 * Drives a Button with simulated touches and checks when it is down, when it triggers and how it
 * looks. ButtonScene feeds touches to a TouchProcessor working on the stage, and a listener on the
 * button's parent counts the TRIGGERED events that bubble up. Geometry is read from the button's
 * bounds in stage coordinates, and colours from a SoftwareCanvas after the stage has been drawn. A
 * press needs a Began on the button, so the tests send whole touch sequences in order.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "SoftwareCanvas.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/detail/TouchProcessor.h"

using namespace rt::gpu;

namespace {

// A one-colour picture, so that a single pixel read back from the canvas tells which picture was
// drawn.
std::shared_ptr<Texture> solid(int width, int height, uint32_t argb) {
    return Texture::fromBitmapData(rt::draw::BitmapData(width, height, true, argb));
}

bool near(uint32_t actual, uint32_t expected) {
    // Compares blue, green and red in turn and allows each to be off by 3, which absorbs rounding
    // in blending. The top byte is ignored.
    for (int shift : {0, 8, 16}) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > 3) return false;
    }
    return true;
}

// A white 40 × 20 button at (50, 50) inside a panel; the panel counts the triggers that bubble to it.
struct ButtonScene {
    // Must be declared before touches, which is built from it; members are initialised in the
    // order they are declared.
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200);
    std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
    std::shared_ptr<Button> button;
    detail::TouchProcessor touches{stage};
    int triggered = 0;

    explicit ButtonScene(std::shared_ptr<Texture> down = nullptr)
        : button(std::make_shared<Button>(solid(40, 20, 0xFFFFFFFF), "", std::move(down))) {
        button->setX(50);
        button->setY(50);
        panel->addChild(button);
        stage->addChild(panel);
        // The listener captures this, so the scene has to stay where it was built; a copy would
        // still count into the first one.
        panel->addEventListener(Event::TRIGGERED, [this](Event& e) {
            // The listener sits on the panel, yet the target stays the button that sent the event.
            EXPECT_EQ(e.target(), button.get());
            ++triggered;
        });
    }

    void touch(TouchPhase phase, double x, double y, int id = 0) { touches.process(id, phase, {x, y}); }
    // Measured in stage coordinates, so it includes the scaling of the pressed look.
    Rectangle shown() const { return button->bounds(stage.get()); }
};

}

TEST(Button, TriggersWhenATouchThatBeganOnItEndsOverIt) {
    ButtonScene s;
    s.touch(TouchPhase::Began, 60, 60);
    EXPECT_TRUE(s.button->isDown());
    EXPECT_EQ(s.triggered, 0) << "nothing until release";
    // The button spans x 50 to 90 and y 50 to 70, so (85, 65) is still on it and the release
    // counts.
    s.touch(TouchPhase::Moved, 85, 65);
    s.touch(TouchPhase::Ended, 85, 65);
    EXPECT_EQ(s.triggered, 1);
    EXPECT_FALSE(s.button->isDown());

    s.touch(TouchPhase::Began, 10, 10);    // began beside it
    s.touch(TouchPhase::Moved, 60, 60);
    s.touch(TouchPhase::Ended, 60, 60);
    EXPECT_EQ(s.triggered, 1);
}

TEST(Button, DraggingOffCancelsAndDraggingBackPressesAgain) {
    ButtonScene s;
    s.touch(TouchPhase::Began, 60, 60);
    s.touch(TouchPhase::Moved, 95, 60);    // just right of the 40 px wide button
    EXPECT_FALSE(s.button->isDown());
    // The touch ends beside the button after the press was dropped, so the release triggers
    // nothing.
    s.touch(TouchPhase::Ended, 95, 60);
    EXPECT_EQ(s.triggered, 0);

    s.touch(TouchPhase::Began, 60, 60);
    s.touch(TouchPhase::Moved, 60, 120);
    s.touch(TouchPhase::Moved, 88, 68);    // back on, near the corner the pressed look shrinks away from
    EXPECT_TRUE(s.button->isDown());
    s.touch(TouchPhase::Ended, 88, 68);
    EXPECT_EQ(s.triggered, 1);
}

TEST(Button, OnlyTheFingerThatPressedItCounts) {
    ButtonScene s;
    s.touch(TouchPhase::Began, 60, 60, 1);
    // A second finger lands on the button and leaves again; that neither triggers nor releases the
    // first finger's press.
    s.touch(TouchPhase::Began, 70, 60, 2);
    s.touch(TouchPhase::Ended, 70, 60, 2);
    EXPECT_EQ(s.triggered, 0);
    EXPECT_TRUE(s.button->isDown());
    s.touch(TouchPhase::Ended, 60, 60, 1);
    EXPECT_EQ(s.triggered, 1);
}

TEST(Button, ACancelledPressShowsTheUpLookAndTriggersNothingForThatTouch) {
    ButtonScene s;
    s.touch(TouchPhase::Began, 60, 60);
    s.button->cancelPress();
    EXPECT_FALSE(s.button->isDown());
    EXPECT_DOUBLE_EQ(s.shown().width, 40) << "the pressed look goes at once";
    s.touch(TouchPhase::Moved, 62, 60);    // still over it: the cancelled touch does not press again
    EXPECT_FALSE(s.button->isDown());
    s.touch(TouchPhase::Ended, 62, 60);
    EXPECT_EQ(s.triggered, 0);

    s.touch(TouchPhase::Began, 60, 60);    // the next touch presses as usual
    EXPECT_TRUE(s.button->isDown());
    s.touch(TouchPhase::Ended, 60, 60);
    EXPECT_EQ(s.triggered, 1);
}

TEST(Button, WithoutDownPictureShrinksAboutItsCentre) {
    ButtonScene s;
    s.touch(TouchPhase::Began, 60, 60);
    Rectangle r = s.shown();
    // The pressed look is 0.9 of the size: 40 × 0.9 = 36 and 20 × 0.9 = 18. Shrinking about the
    // centre moves the corner by half the loss, so x is 50 + 4 / 2 = 52 and y is 50 + 2 / 2 = 51.
    EXPECT_DOUBLE_EQ(r.width, 36);
    EXPECT_DOUBLE_EQ(r.height, 18);
    EXPECT_DOUBLE_EQ(r.x, 52);
    EXPECT_DOUBLE_EQ(r.y, 51);
    s.touch(TouchPhase::Ended, 60, 60);
    EXPECT_DOUBLE_EQ(s.shown().width, 40);
}

TEST(Button, DownPictureReplacesTheUpPictureWhileHeld) {
    // White up picture, red down picture, so the pixel colour shows which of them is in use.
    ButtonScene s(solid(40, 20, 0xFFFF0000));
    SoftwareCanvas canvas(200, 200);
    canvas.draw(*s.stage);
    EXPECT_EQ(canvas.rgb(60, 60), 0xFFFFFFu);
    s.touch(TouchPhase::Began, 60, 60);
    canvas.draw(*s.stage);
    EXPECT_EQ(canvas.rgb(60, 60), 0xFF0000u);
    EXPECT_DOUBLE_EQ(s.shown().width, 40) << "no shrinking with a down picture";
}

TEST(Button, DisabledLooksFadedAndIgnoresTouches) {
    ButtonScene s;
    s.touch(TouchPhase::Began, 60, 60);
    // Disabled in the middle of a press: neither the end of that touch nor the full touch after it
    // may trigger.
    s.button->setEnabled(false);
    EXPECT_FALSE(s.button->isDown()) << "disabling releases a press";
    s.touch(TouchPhase::Ended, 60, 60);
    s.touch(TouchPhase::Began, 60, 60);
    s.touch(TouchPhase::Ended, 60, 60);
    EXPECT_EQ(s.triggered, 0);

    SoftwareCanvas canvas(200, 200);
    canvas.draw(*s.stage);
    // White at half opacity over the black stage gives about 0x80 in each channel.
    EXPECT_PRED2(near, canvas.rgb(60, 60), 0x808080u);

    s.button->setEnabled(true);
    s.touch(TouchPhase::Began, 60, 60);
    s.touch(TouchPhase::Ended, 60, 60);
    EXPECT_EQ(s.triggered, 1);
}

TEST(Button, CaptionIsCentredOnTheUpPicture) {
    auto button = std::make_shared<Button>(solid(120, 40, 0xFF000000), "OK");
    EXPECT_EQ(button->text(), "OK");
    // Asked for in the text field's own coordinates, so the box starts from the field and not from
    // the button's place on a stage. It has the size of the up picture.
    Rectangle box = button->textField().bounds(&button->textField());
    EXPECT_DOUBLE_EQ(box.width, 120);
    EXPECT_DOUBLE_EQ(box.height, 40);
    Rectangle text = button->textField().textBounds();
    // The middle of the text should lie at (120 / 2, 40 / 2) = (60, 20); one pixel of slack allows
    // for glyph sizes that do not divide evenly.
    EXPECT_NEAR(text.x + text.width / 2, 60, 1);
    EXPECT_NEAR(text.y + text.height / 2, 20, 1);
    // The up picture is required, as the button takes its size from it.
    EXPECT_THROW(Button(nullptr), std::invalid_argument);
}
