/*
 * Checks the messages shown over the table: how their font size is worked out, where they are
 * placed, how they fade or rise, and what they do to the step machine. The size comes from static
 * functions tested alone; the rest runs on a small stage where a test moves time on by asking for
 * frames of 16 ms. A fading box leaves the step as it is, while a rising message or a picture is
 * given a step to go on to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SolitaireTesting.h"
#include "game/solitaire/FadingMessage.h"
#include "rt/app/Application.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/TextField.h"

namespace {

using solitairetest::SolitaireStage;

TEST(FadingMessageTest, FontSizeFromTheWidestLineAndTheLineCount) {
    struct Case {
        const char* name;
        std::string text;
        double width, height, size;
    };
    // The size is the smaller of two limits: 80 % of the width over half the widest line's
    // half-width units, and the height over the line count plus one. The 23 Japanese characters
    // are 46 units: 256 / 23 = 11.13, below 400 / 2. Ten digits are 10 units: 80 / 5 = 16. Two
    // line breaks make three lines: 480 / 4 = 120.
    const std::vector<Case> cases = {
        // No characters: only the height decides, and nothing is divided by zero.
        {"empty text", "", 320, 480, 240},
        {"23 Japanese characters", "空いている列があるときはカードを配れません。。", 320, 400, 11.13},
        {"two lines, the height limits", "ab\ncd", 400, 100, 100.0 / 3},
        {"the width limits", "0123456789", 100, 400, 16},
        {"a line of empty lines", "\n\n", 320, 480, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(FadingMessage::fontSize(FadingMessage::splitLines(c.text), c.width, c.height), c.size, 0.01);
    }
    EXPECT_EQ(FadingMessage::halfWidthUnits("aあb"), 4);
    EXPECT_EQ(FadingMessage::splitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
}

class MessageTest : public ::testing::Test {
protected:
    ComMobileSolitaire& game() { return *stage.game; }
    SolitaireStage stage{320, 480};
};

TEST_F(MessageTest, TheBoxFadesInHoldsAndGoesAway) {
    stage.game->setStep(7);
    game().showMessage("You cannot deal\nnew cards", rt::gpu::Rectangle{10, 100, 300, 100}, 1);
    const FadingMessage* box = game().message();
    ASSERT_TRUE(box);
    const double s = 32;   // 15 half-width units in 80 % of 300, below 100 / 3
    EXPECT_EQ(box->base()->parent().get(), game().baseEffect().get());
    EXPECT_FALSE(box->base()->touchable());
    ASSERT_EQ(box->texts().size(), 2u);
    // Lines are 1.4 s apart and a text box is 2 s high, so two lines need 1.4 s + 2 s = 3.4 s.
    EXPECT_NEAR(box->texts()[1]->y(), 1.4 * s, 1e-9);
    EXPECT_NEAR(box->texts()[0]->boxHeight(), 2 * s, 1e-9);
    EXPECT_EQ(box->texts()[0]->color(), 0xFFFFFFu);
    EXPECT_NEAR(box->quad()->height(), 3.4 * s, 1e-9);
    EXPECT_EQ(box->quad()->width(), 300);
    EXPECT_EQ(box->base()->x(), 10);
    // 3.4 * 32 is 108.8, more than the rectangle's 100, so the box starts above it, at 95.6.
    EXPECT_NEAR(box->base()->y(), 100 + (100 - 3.4 * s) / 2, 1e-9) << "centred in the rectangle";
    EXPECT_EQ(box->base()->alpha(), 0);
    stage.frame(25);   // 0.4 s: faded in, holding
    EXPECT_NEAR(box->base()->alpha(), 0.8, 1e-9);
    stage.frame(80);   // past 0.3 + 1 + 0.3 s
    EXPECT_TRUE(box->finished());
    EXPECT_EQ(game().baseEffect()->numChildren(), 0);
    EXPECT_EQ(game().currentStep(), 7) << "the box never touches the step";
}

TEST_F(MessageTest, ANewMessageReplacesTheOneFadingAndAnEmptyOneFillsItsRectangle) {
    game().showMessage("first");
    stage.frame(5);
    // The first message is only five frames old; were it left to fade out, the layer would hold
    // two children.
    game().showMessage("");
    EXPECT_EQ(game().baseEffect()->numChildren(), 1);
    const FadingMessage* box = game().message();
    // s = H / 2: the bar, 2 s high, fills the whole screen.
    EXPECT_NEAR(box->quad()->height(), 480, 1e-9);
    EXPECT_EQ(box->base()->y(), 0);
    game().deleteMessage();
    EXPECT_EQ(game().baseEffect()->numChildren(), 0);
}

TEST_F(MessageTest, TheRisingMessageEndsItsWaitWhereItArrives) {
    stage.game->setStep(-1);
    game().showTweenMessage({"New record!", "Rank 1"}, game().baseEffect(), 200, 51500);
    // Holding the image here keeps it alive after clearStage lets it go, so its parent can still
    // be asked for.
    const auto image = game().tweenMesImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->parent().get(), game().baseEffect().get());
    EXPECT_EQ(image->y(), 480);
    EXPECT_NEAR(image->x(), (320 - image->width()) / 2, 1e-9);
    EXPECT_GT(image->height(), 2 * 14) << "two lines of int(480 / 22) = 21 px with their glow";
    EXPECT_EQ(game().currentStep(), -1);
    // 45 frames are 0.72 s, enough for the rise from the bottom edge; the step passed in takes
    // effect on arrival and nothing stays stored.
    stage.frame(45);
    EXPECT_EQ(image->y(), 200);
    EXPECT_EQ(game().currentStep(), 51500);
    EXPECT_EQ(game().storedStep(), -1);
    game().clearStage(false);
    EXPECT_FALSE(game().tweenMesImage());
    EXPECT_FALSE(image->parent());
}

TEST_F(MessageTest, MissingPicturesAndEmptyMessagesNeverParkTheStepMachine) {
    std::vector<std::string> traced;
    // The sink writes into a local vector, so it must be taken out before the test returns. The
    // checks in between are EXPECTs, which do not leave early.
    rt::app::setTraceSink([&](const std::string& line) { traced.push_back(line); });
    game().createPicture("spidersolitaire/nowhere.png", 850);
    EXPECT_EQ(game().currentStep(), 850);
    EXPECT_EQ(game().storedStep(), -1);
    EXPECT_FALSE(game().pictureBitmap());
    // Without lines there is no image to wait for, so the step changes within the call.
    game().showTweenMessage({}, game().baseEffect(), 200, 900);
    EXPECT_EQ(game().currentStep(), 900);
    EXPECT_FALSE(game().tweenMesImage());
    rt::app::setTraceSink(nullptr);
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_NE(traced[0].find("spidersolitaire/nowhere.png"), std::string::npos);
}

TEST(GradationQuadTest, CornersTakeTheColoursInOrder) {
    const auto quad = ComMobileSolitaire::createGradationQuad(100, 50, {0x007800, 0x007800, 0x000700, 0x000700});
    EXPECT_EQ(quad->width(), 100);
    EXPECT_EQ(quad->vertexColor(rt::gpu::Quad::TOP_RIGHT), 0x007800u);
    EXPECT_EQ(quad->vertexColor(rt::gpu::Quad::BOTTOM_LEFT), 0x000700u);
    // A short list colours the corners from the top left on; corners without a colour stay white.
    const auto partial = ComMobileSolitaire::createGradationQuad(10, 10, {0xFF0000});
    EXPECT_EQ(partial->vertexColor(rt::gpu::Quad::TOP_LEFT), 0xFF0000u);
    EXPECT_EQ(partial->vertexColor(rt::gpu::Quad::BOTTOM_RIGHT), 0xFFFFFFu);
}

}
