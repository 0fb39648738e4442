/*
 * Exercises the caption that GameScreen shows on its overlay, from the choice of text size through
 * placement and glow to the entry and exit tweens. captionFormat sets the look for the captions
 * that follow, setCaption draws the text into an image on the layer, and setCaption with an empty
 * text takes it away again, with a fade if a fade time is set. The format and the caption are
 * static state, so a test that depends on a format sets it before the caption. The last tests
 * cover captions made apart from the shared one, a lacking overlay, and the shared message box.
 */
#include "game/CaptionService.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/FramedPanelTesting.h"
#include "game/MessageBox.h"
#include "rt/draw/TextField.h"
#include "rt/fs/AssetFolder.h"

namespace {

class CaptionTest : public FramedPanelFixture {
protected:
    // A derived destructor's body runs before its base is torn down, so the caption is cleared
    // while the fixture's layer still exists.
    ~CaptionTest() override { GameScreen::setCaption(""); }
    const std::shared_ptr<rt::gpu::Image>& image() const { return GameScreen::textFieldImage(); }
    // The last child is drawn over the others. The first check also demands that the layer reports
    // a topmost child; its index is -1 when none is kept.
    bool onTop() const {
        return layer->getTopChildIndex() >= 0 && layer->getChildIndex(image()) == layer->numChildren() - 1;
    }
};

TEST_F(CaptionTest, AutoSizeTakesTheLargestSizeThatFits) {
    // Size 0 asks for automatic sizing, which the expectations bound between 60 and 10.
    GameScreen::captionFormat(0);
    GameScreen::setCaption("OK");
    EXPECT_EQ(GameScreen::textField()->defaultTextFormat().size, 60);
    GameScreen::setCaption("Far too long for sixty");
    EXPECT_LT(*GameScreen::textField()->defaultTextFormat().size, 60);
    // The text has to leave 40 px of the 360 px screen free.
    EXPECT_LE(GameScreen::textField()->width(), 360 - 40);
    GameScreen::setCaption(std::string(200, 'W'));
    EXPECT_EQ(GameScreen::textField()->defaultTextFormat().size, 10);   // nothing fits: the least size stays
}

TEST_F(CaptionTest, CentredAboveTheFadeAndReCentredAfterAResize) {
    // The final argument is the fade time. At 0 the caption stands in its place at once, and its
    // position can be read without running any frames.
    GameScreen::captionFormat(20, 0xFFFFFF, GameScreen::CAPTION_HALIGN_CENTER, GameScreen::CAPTION_VALIGN_MIDDLE, 10, 1, 0, 0, "", 0);
    layer->setBlackLevel(0.5);
    GameScreen::setCaption("<p align='center'>Well <b>done</b></p>");
    EXPECT_EQ(GameScreen::caption(), "Well done");   // the plain text
    ASSERT_TRUE(image());
    EXPECT_FALSE(image()->touchable());
    EXPECT_TRUE(onTop());
    EXPECT_DOUBLE_EQ(image()->x(), (360 - image()->width()) / 2);
    EXPECT_DOUBLE_EQ(image()->y(), (640 - image()->height()) / 2);
    layer->setBlackLevel(1);   // redrawing the fade keeps the caption above it
    EXPECT_TRUE(onTop());

    // The new size is written to the fields first, because scrSizeChanged takes no arguments and
    // works from them.
    GameScreen::scrWidth = 640;
    GameScreen::scrHeight = 360;
    GameScreen::scrSizeChanged();
    EXPECT_DOUBLE_EQ(image()->x(), (640 - image()->width()) / 2);
    EXPECT_DOUBLE_EQ(image()->y(), (360 - image()->height()) / 2);
}

TEST_F(CaptionTest, EdgeCodesKeepTheMargin) {
    GameScreen::captionFormat(16, 0xFFFFFF, GameScreen::CAPTION_HALIGN_RIGHT, GameScreen::CAPTION_VALIGN_BOTTOM, 12, 1, 0, 0, "", 0);
    GameScreen::setCaption("corner");
    EXPECT_DOUBLE_EQ(image()->x(), 360 - 12 - image()->width());
    EXPECT_DOUBLE_EQ(image()->y(), 640 - 12 - image()->height());
    // 33 and 44 are no alignment codes, so they are taken as the caption's left and top in pixels,
    // and the margin of 12 has no effect.
    GameScreen::captionFormat(16, 0xFFFFFF, 33, 44, 12, 1, 0, 0, "", 0);
    GameScreen::setCaption("placed");
    EXPECT_EQ(image()->x(), 33);
    EXPECT_EQ(image()->y(), 44);
}

// Entries run for captionFormat's fade time: slides with an elastic ease-out from the edge, any
// other name a fade; the exit always fades.
TEST_F(CaptionTest, EntriesSlideAndFadeOnTheirTimings) {
    struct Case {
        const char* tween;
        char axis;
        double start;   // -1: the caption's own size off the near edge
    };
    // A start of -1 stands for a value known only once the caption is drawn: a caption 30 px high
    // that slides down starts at y -30, just out of sight. The empty name is the plain fade, which
    // moves nothing and starts at alpha 0.
    const Case cases[] = {{"slideup", 'y', 640}, {"slidedown", 'y', -1}, {"slideleft", 'x', 360}, {"slideright", 'x', -1}, {"", 'a', 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tween);
        // The two -2 centre the caption, as placedX and placedY expect, and the alpha of 0.8 shows
        // that a tween ends at the format's alpha and not at 1.
        GameScreen::captionFormat(24, 0xFFFFFF, -2, -2, 10, 0.8, 0, 0, c.tween, 0.5);
        GameScreen::setCaption("Entering");
        const auto& img = *image();
        const double placedX = (360 - img.width()) / 2, placedY = (640 - img.height()) / 2;
        const double along = c.axis == 'x' ? img.x() : c.axis == 'y' ? img.y() : img.alpha();
        const double size = c.axis == 'x' ? img.width() : img.height();
        EXPECT_DOUBLE_EQ(along, c.start < 0 ? -size : c.start);
        EXPECT_TRUE(GameScreen::captionTweening());
        // The fade time is 500 ms, so after 256 ms the tween is still running and after 512 ms it
        // has ended. The same two halves are used for the exit.
        run(256);
        EXPECT_TRUE(GameScreen::captionTweening());
        run(256);
        EXPECT_FALSE(GameScreen::captionTweening());
        EXPECT_DOUBLE_EQ(img.x(), placedX);
        EXPECT_DOUBLE_EQ(img.y(), placedY);
        EXPECT_DOUBLE_EQ(img.alpha(), 0.8);

        auto texture = img.texture();
        // Clearing only starts the exit. Text and image remain until the fade is over, so both are
        // read again afterwards.
        GameScreen::setCaption("");
        EXPECT_EQ(GameScreen::caption(), "Entering");   // until the exit has ended
        run(256);
        EXPECT_GT(image()->alpha(), 0);
        EXPECT_LT(image()->alpha(), 0.8);
        run(256);
        EXPECT_FALSE(image());
        EXPECT_EQ(GameScreen::caption(), "");
        EXPECT_EQ(texture.use_count(), 1);   // a caption's picture goes with it
    }
}

TEST_F(CaptionTest, NewCaptionWhileOneMovesShowsAtOnceAndTheOldTweenDoesNothingMore) {
    GameScreen::captionFormat(24, 0xFFFFFF, -2, -2, 10, 1, 0, 0, "slideup", 1);
    GameScreen::setCaption("first");
    run(200);
    auto first = image()->texture();
    // Replacing a caption in mid-slide drops the old image at once: the only owner left of its
    // texture is the pointer taken above.
    GameScreen::setCaption("second");
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_FALSE(GameScreen::captionTweening());
    const double y = image()->y();
    EXPECT_DOUBLE_EQ(y, (640 - image()->height()) / 2);
    // Longer than the 1 s slide, so if the first caption's tween were still alive it would have
    // moved the second one by now.
    run(1200);
    EXPECT_EQ(image()->y(), y);
    EXPECT_EQ(GameScreen::caption(), "second");

    GameScreen::setCaption("");   // leaving
    run(200);
    // Set while the exit fade runs. The end of that fade must neither remove the new caption nor
    // leave it half transparent.
    GameScreen::setCaption("third");
    run(1200);
    ASSERT_TRUE(image());
    EXPECT_EQ(image()->alpha(), 1);
    EXPECT_EQ(GameScreen::caption(), "third");
}

TEST_F(CaptionTest, ClearingWithoutCaptionDoesNothingAndNoFadeRemovesAtOnce) {
    GameScreen::setCaption("");
    EXPECT_FALSE(image());
    // Written directly instead of through captionFormat; with no fade time both showing and
    // clearing finish within the call.
    GameScreen::captionFadeTime = 0;
    GameScreen::setCaption("now");
    EXPECT_FALSE(GameScreen::captionTweening());
    GameScreen::setCaption("");
    EXPECT_FALSE(image());
    EXPECT_EQ(layer->getTopChildIndex(), -1);
}

TEST_F(CaptionTest, GameOverShowsTheEmbeddedPictureKeptForTheRun) {
    GameScreen::captionFormat(0, 0xFFFFFF, -2, -2, 10, 1, 0, 0, "", 0);
    GameScreen::setCaption("GAME OVER");
    EXPECT_EQ(GameScreen::caption(), "GAME OVER");
    // Holding the texture across the clearing also keeps its address from being reused, so the
    // equal pointers at the end really mean the same picture.
    auto picture = image()->texture();
    const auto onDisk = rt::gpu::Texture::fromPngFile(rt::fs::AssetFolder::file("framework/gameover.png"));
    EXPECT_EQ(picture->width(), onDisk->width());
    EXPECT_DOUBLE_EQ(image()->x(), (360 - picture->width()) / 2);
    EXPECT_GE(image()->x(), 10);   // whole on the narrowest phone
    GameScreen::setCaption("");
    GameScreen::setCaption("GAME OVER");
    EXPECT_EQ(image()->texture(), picture);
}

TEST_F(CaptionTest, OutsideMarkupIsShownAsText) {
    const std::string name = "<font size='90'>Bob</font> & <b>co</b>";
    GameScreen::captionFormat(20, 0xFFFFFF, -2, -2, 10, 1, 0, 0, "", 0);
    GameScreen::setCaption("Winner: " + GameScreen::htmlOf(name));
    EXPECT_EQ(GameScreen::caption(), "Winner: " + name);
    // "Winner: " takes indexes 0 to 7, so index 10 lies inside the name. Had the font tag acted,
    // the size there would be 90.
    EXPECT_EQ(GameScreen::textField()->getTextFormat(10).size, 20);
}

// The picture is the field's box, glow or not, so a glowing caption is placed like a plain one.
TEST_F(CaptionTest, AGlowingCaptionKeepsTheFieldsSizeAndPlaceAndTakesTheGlowsColour) {
    GameScreen::captionFormat(30, 0xFFFFFF, -2, -2, 10, 1, 0, 0, "", 0);
    GameScreen::setCaption("Glow");
    // The plain caption's place is the yardstick for the glowing one with the same text and size.
    const double plainX = image()->x(), plainY = image()->y();
    GameScreen::captionFormat(30, 0xFFFFFF, -2, -2, 10, 1, -0.25, 0x2D4FAF, "", 0);
    GameScreen::setCaption("Glow");
    EXPECT_EQ(image()->width(), std::floor(GameScreen::textField()->width()));
    EXPECT_EQ(image()->height(), std::floor(GameScreen::textField()->height()));
    EXPECT_EQ(image()->x(), plainX);
    EXPECT_EQ(image()->y(), plainY);
    const auto& pixels = image()->texture()->bitmapData();
    // Pixels are ARGB. The glow 0x2D4FAF has more blue (0xAF) than red (0x2D), while the white of
    // the text has equal parts, so blue above red at x 3 can come only from the glow.
    const uint32_t edge = pixels.getPixel32(3, int(pixels.height() / 2));
    EXPECT_GT(edge >> 24, 0u);   // the glow's colour reaches into the margin
    EXPECT_GT(edge & 0xFF, (edge >> 16) & 0xFF);
}

TEST_F(CaptionTest, CreateCaptionLeavesTheCaptionAlone) {
    CaptionService::Format format;
    format.fadeTime = 0.3;
    format.alpha = 0.5;
    int completed = 0;
    // createCaption returns a field that fades in by itself and calls back when done. The shared
    // caption's image must stay empty throughout.
    auto field = CaptionService::createCaption("aside", format, [&] { ++completed; });
    EXPECT_EQ(field->alpha(), 0);
    EXPECT_FALSE(image());
    run(320);
    EXPECT_EQ(field->alpha(), 0.5);
    EXPECT_EQ(completed, 1);
    auto picture = CaptionService::createCaptionImage("aside", format);
    EXPECT_FALSE(picture->touchable());
    EXPECT_EQ(picture->width(), std::floor(field->width())) << "the field's box";
}

TEST_F(CaptionTest, NeedsTheOverlay) {
    GameScreen::scrBase.reset();
    EXPECT_THROW(GameScreen::setCaption("early"), std::logic_error);
    EXPECT_THROW(GameScreen::createMesBox(), std::logic_error);
    EXPECT_THROW(GameScreen::createBaloon(), std::logic_error);
    EXPECT_EQ(GameScreen::caption(), "");
    // Put back before the test ends, because the fixture's destructor sets the caption once more.
    // The checks above do not stop the test when they fail, so this line is still reached.
    GameScreen::scrBase = layer;
}

TEST_F(CaptionTest, SharedMessageBoxIsCreatedOnceAndReplacedByTheResize) {
    auto box = GameScreen::createMesBox();
    EXPECT_EQ(GameScreen::createMesBox(), box);
    // The box fetched before the resize is the one that must move: holders of the pointer need not
    // fetch it again.
    GameScreen::scrWidth = 800;
    GameScreen::scrSizeChanged();
    EXPECT_EQ(box->x(), 120);
}

}
