/*
 * Exercises the speech balloon that GameScreen shares: how it sizes itself to its text, where it
 * stands for a given anchor, and how it opens, turns pages and closes. The tests set an anchor and
 * a text, open the balloon either at once with open(true) or through its tween, and then step time
 * or tap the screen. Expected sizes are measured on a separate layout field made by PagedText, so
 * they follow the font instead of being fixed numbers. The status string runs from closed through
 * opening, opened and closing back to closed.
 */
#include "game/Baloon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/FramedPanelTesting.h"
#include "game/PageCursor.h"
#include "game/PagedText.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Sprite.h"

namespace {

class BaloonTest : public FramedPanelFixture {
protected:
    // Fetched anew on every use, because createBaloon hands back the existing balloon until
    // deleteBaloon is called.
    Baloon& balloon() { return *GameScreen::createBaloon(); }

    // The width the text takes when nothing wraps it, which the size expectations compare with the
    // balloon's limit.
    static double naturalWidth(const std::string& html) {
        auto field = PagedText::createLayoutField(0x404040);
        field->setHtmlText(html);
        return field->width();
    }

    // The body's box on the overlay while the balloon stands at scale 1.
    struct Body {
        double left, top, right, bottom;
    };
    // The 16 px are the tip, which lies between the anchor's level and the body. With y at 300 and
    // a frame 60 high, the body spans 316 to 376 with the tip on top, and 224 to 284 with the tip
    // at the bottom.
    Body body() {
        Baloon& b = balloon();
        const double top = b.tipPosition == Baloon::TIPPOSITION_TOP ? b.y() + 16 : b.y() - 16 - b.frameHeight();
        return {b.x() - b.frameWidth() / 2, top, b.x() + b.frameWidth() / 2, top + b.frameHeight()};
    }
};

TEST_F(BaloonTest, SizedToItsWidestPageUpTo400) {
    EXPECT_EQ(&balloon(), GameScreen::createBaloon().get());
    EXPECT_EQ(balloon().status, "closed");
    EXPECT_EQ(balloon().scaleX(), 0);   // nothing shows before it opens
    EXPECT_FALSE(balloon().touchable());
    balloon().setText("Hi there");
    // The frame adds 28 px to the text in both directions, which leaves 400 - 28 = 372 px for a
    // line at the widest.
    EXPECT_DOUBLE_EQ(balloon().frameWidth(), naturalWidth("Hi there") + 28);
    auto field = PagedText::createLayoutField(0x404040);
    field->setHtmlText("Hi there");
    EXPECT_DOUBLE_EQ(balloon().frameHeight(), field->height() + 28) << "the cursor takes no row of its own";
    balloon().closeByClick = false;
    balloon().setText("Hi there");
    EXPECT_DOUBLE_EQ(balloon().frameHeight(), field->height() + 28);

    const std::string lng = "A long sentence that cannot fit on a single line of a speech balloon at all, so it wraps.";
    // Guards the case itself: if the sentence fitted into 372 px, the expectations below would not
    // exercise wrapping.
    ASSERT_GT(naturalWidth(lng), 372);
    balloon().setText("short<page>" + lng);
    EXPECT_DOUBLE_EQ(balloon().frameWidth(), 400);
    EXPECT_EQ(balloon().pageCount(), 2);
    EXPECT_DOUBLE_EQ(balloon().textImage()->width(), std::floor(372.0));   // every page is laid out at the wrap width
}

// Anchors at every edge of the 360 × 640 game area, tip up and down: the body stays 4 px inside
// the sides and, below its anchor, the bottom; above its anchor only the tip's point is kept 4 px
// below the top. The tip leans towards the anchor, no further than 10 px from the body's ends.
TEST_F(BaloonTest, TipAimsAtAnchorsAtEveryEdge) {
    struct Case {
        const char* name;
        double ax, ay;
        int tip;
    };
    const Case cases[] = {
        {"left, tip up", 10, 300, Baloon::TIPPOSITION_TOP},    {"right, tip up", 350, 300, Baloon::TIPPOSITION_TOP},
        {"top, tip up", 180, 2, Baloon::TIPPOSITION_TOP},      {"bottom, tip up", 180, 630, Baloon::TIPPOSITION_TOP},
        {"left, tip down", 10, 300, Baloon::TIPPOSITION_BOTTOM}, {"right, tip down", 350, 300, Baloon::TIPPOSITION_BOTTOM},
        {"top, tip down", 180, 2, Baloon::TIPPOSITION_BOTTOM}, {"bottom, tip down", 180, 630, Baloon::TIPPOSITION_BOTTOM},
        {"corner, tip down", 0, 0, Baloon::TIPPOSITION_BOTTOM},
    };
    const std::string text = "Here is a card you can move.<br>Tap it, or drag it over.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        balloon().tipPosition = c.tip;
        // The same balloon serves all cases, so tip side, anchor and text are set while it is
        // closed, and the close at the end of the loop readies it for the next case.
        balloon().setFromPosition({c.ax, c.ay});
        balloon().setText(text);
        balloon().open(true);
        ASSERT_EQ(balloon().status, "opened");
        const Body b = body();
        EXPECT_GE(b.left, 4);
        EXPECT_LE(b.right, 356);
        if (c.tip == Baloon::TIPPOSITION_TOP) EXPECT_GE(b.top, 4);
        else EXPECT_EQ(balloon().y(), std::max(c.ay, 4.0)) << "the body may stand above the top";
        EXPECT_LE(b.bottom, 636);
        // With a frame 200 wide the reach is 90. An anchor at x 10 then meets a body pushed right
        // to x 104, and the tip can aim no further left than 104 - 90 = 14.
        const double reach = balloon().frameWidth() / 2 - 10;
        const double tipX = balloon().x() + balloon().tipOffset();
        EXPECT_LE(std::abs(balloon().tipOffset()), reach);
        const double aimed = std::clamp(c.ax, balloon().x() - reach, balloon().x() + reach);
        EXPECT_NEAR(tipX, aimed, 1);
        // With the tip up, the tip, the body and the margin must all fit below the anchor: a frame
        // 60 high allows anchors down to 640 - 4 - 16 - 60 = 560. With the tip down, only the 4 px
        // at the top count.
        const bool reachable = c.tip == Baloon::TIPPOSITION_TOP ? c.ay <= 640 - 4 - 16 - balloon().frameHeight()
                                                                : c.ay >= 4;
        if (reachable) {
            EXPECT_EQ(balloon().y(), c.ay);   // the tip's point on the anchor's level
        }
        balloon().close(true);
        EXPECT_EQ(balloon().status, "closed");
        EXPECT_EQ(balloon().scaleX(), 0);
    }
}

TEST_F(BaloonTest, GrowsOutOfItsAnchorAndTurnsPagesByTaps) {
    balloon().setFromPosition({100, 200});
    balloon().setText("one<page>two");
    balloon().open();
    EXPECT_EQ(balloon().status, "opening");
    // Opening starts at the anchor itself with scale 0 and travels to showPosition, so the two
    // places may differ.
    EXPECT_EQ(balloon().x(), 100);
    EXPECT_EQ(balloon().scaleX(), 0);
    run(320);
    ASSERT_EQ(balloon().status, "opened");
    EXPECT_EQ(balloon().scaleX(), 1);
    EXPECT_EQ(balloon().x(), balloon().showPosition().x);
    EXPECT_TRUE(balloon().textImage()->visible());
    EXPECT_TRUE(balloon().cursor().sprite()->visible());
    EXPECT_TRUE(balloon().cursor().blinking());

    click()->playing = false;
    // The tap lands far from the anchor at (100, 200): taps anywhere on the screen turn the page,
    // and on the last page they close the balloon.
    harness.tap(300, 600);
    EXPECT_EQ(balloon().curPage(), 1);
    EXPECT_TRUE(click()->playing);
    harness.tap(300, 600);
    EXPECT_EQ(balloon().status, "closing");
    // The cursor stops as soon as closing begins, not when it has ended.
    EXPECT_FALSE(balloon().cursor().blinking());
    run(320);
    EXPECT_EQ(balloon().status, "closed");

    balloon().soundOnClick = false;   // opened again: taps turn pages silently
    balloon().setText("a<page>b");
    balloon().open(true);
    EXPECT_TRUE(balloon().cursor().blinking());
    click()->playing = false;
    harness.tap(300, 600);
    EXPECT_EQ(balloon().curPage(), 1);
    EXPECT_FALSE(click()->playing);
}

TEST_F(BaloonTest, MovingTheAnchorMovesTheOpenBalloonAndKeepsItsTip) {
    balloon().setFromPosition({180, 300});
    balloon().setText("Moving");
    balloon().open(true);
    // Moving an open balloon shifts it as a whole. The tip is not aimed afresh, so its offset must
    // survive the move.
    const int tip = balloon().tipOffset();
    balloon().setFromPosition({200, 320});
    EXPECT_EQ(balloon().x(), 200);
    EXPECT_EQ(balloon().y(), 320);
    EXPECT_EQ(balloon().tipOffset(), tip);

    balloon().close(true);
    balloon().open();
    // Stops partway through the opening, so that the move below meets a running tween.
    run(100);
    balloon().setFromPosition({150, 250});   // a new, shorter tween to the new place
    run(320);
    EXPECT_EQ(balloon().status, "opened");
    EXPECT_EQ(balloon().x(), 150);
}

TEST_F(BaloonTest, WithoutCloseByClickItTakesNoTaps) {
    balloon().closeByClick = false;
    balloon().setText("a<page>b");
    balloon().open(true);
    // No cursor is shown, as there is no tap to invite; the second page stays out of reach of
    // taps.
    EXPECT_FALSE(balloon().cursor().sprite()->visible());
    harness.tap(100, 100);
    EXPECT_EQ(balloon().curPage(), 0);
    EXPECT_EQ(balloon().status, "opened");
}

TEST_F(BaloonTest, OutsideMarkupIsShownAsText) {
    const std::string outside = "<font size='60'>Bob</font><page>two";
    // htmlOf turns the angle brackets into entities, so neither the font tag nor the page marker
    // acts as markup. The field below gets the same string through setText, which takes it as
    // plain text.
    balloon().setText(GameScreen::htmlOf(outside));
    EXPECT_EQ(balloon().pageCount(), 1);   // an outside page marker turns no page
    auto field = PagedText::createLayoutField(0x404040);
    field->setText(outside);
    EXPECT_DOUBLE_EQ(balloon().frameWidth(), std::min(400.0, field->width() + 28));
}

TEST_F(BaloonTest, DeletedWhileOpeningReleasesEverything) {
    balloon().setText("bye");
    balloon().open();
    run(50);
    // Held here so that the count can be read after the deletion: 1 means that this pointer is the
    // last owner.
    auto texture = balloon().textImage()->texture();
    GameScreen::deleteBaloon();
    EXPECT_EQ(texture.use_count(), 1);
    EXPECT_EQ(layer->numChildren(), 0);
    // Runs past the time the opening would have taken and then taps, so a tween or touch listener
    // left behind would be called on the deleted balloon.
    run(400);
    harness.tap(10, 10);
}

}
