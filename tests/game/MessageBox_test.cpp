/*
 * Checks the game's message box through its whole life: splitting text into pages, sizing,
 * opening, turning pages by taps, closing, resizing and deletion. The box is a single object owned
 * by GameScreen, and its status string moves from "" through "opening" and "opened" to "closing"
 * and "closed" as run() lets time pass. Its text picture and cursor have stage positions of their
 * own, so they are checked beside the frame. Use counts of 1 show that the box has released what
 * it held.
 */
#include "game/MessageBox.h"

#include <gtest/gtest.h>

#include "game/Command.h"
#include "game/CommandList.h"
#include "game/FramedPanelTesting.h"
#include "game/PageCursor.h"
#include "game/PagedText.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Sprite.h"

namespace {

class MessageBoxTest : public FramedPanelFixture {
protected:
    // Creates the box on the first call and returns the same one later. Tests therefore read
    // GameScreen::mesBox, not box(), to see whether it is gone.
    MessageBox& box() { return *GameScreen::createMesBox(); }

    // The height a page takes in the box's layout field with its margins; the cursor takes no row.
    double pageHeight(const std::string& html) {
        auto field = PagedText::createLayoutField(0xFFFFFF);
        field->setWordWrap(true);
        // The wrap width decides the number of rows and so the height; it must be the box's width
        // less both margins, as in the box itself.
        field->setWidth(MessageBox::MESBOX_WIDTH - 2 * MessageBox::MARGIN);
        field->setHtmlText(html);
        return field->height() + 2 * MessageBox::MARGIN;
    }

    // Opening takes between 300 and 700 ms. A failed ASSERT leaves this helper alone, and the
    // calling test goes on.
    void openFully() {
        box().open();
        run(700);
        ASSERT_EQ(box().status, "opened");
    }
};

TEST_F(MessageBoxTest, PagingRulesTable) {
    struct Case {
        const char* text;
        std::vector<std::string> pages;
    };
    // One <br> right after <page> is swallowed, a <page> at either end leaves an empty page there,
    // empty text still has one page, and the tag is matched in lower case.
    const Case cases[] = {
        {"one<page><br>two", {"one", "two"}},
        {"one<page>two<page>", {"one", "two", ""}},
        {"<page>a", {"", "a"}},
        {"", {""}},
        {"a<PAGE>b", {"a<PAGE>b"}},
    };
    for (const Case& c : cases) {
        box().setText(c.text);
        ASSERT_EQ(box().pageCount(), int(c.pages.size())) << c.text;
        for (int i = 0; i < box().pageCount(); ++i) EXPECT_EQ(box().getPage(i), c.pages[size_t(i)]) << c.text;
        EXPECT_EQ(box().curPage(), 0);
    }
}

TEST_F(MessageBoxTest, CreatedOnceInitializedAndSizedToItsTallestPage) {
    EXPECT_EQ(&box(), GameScreen::createMesBox().get());
    EXPECT_EQ(box().status, "");
    EXPECT_EQ(box().frameWidth(), 560);
    EXPECT_EQ(box().frameHeight(), 100);
    EXPECT_DOUBLE_EQ(box().alpha(), 0.9);
    ASSERT_TRUE(box().cursor().exists());
    // The cursor hangs on the layer, not on the box, so it has to be placed, moved and removed
    // separately.
    EXPECT_EQ(box().cursor().sprite()->parent(), layer);

    const std::string tall = "line<br>line<br>line<br>line";
    box().setText("short<page>" + tall);
    // The height is already that of the second page while the first is current, so turning pages
    // does not resize the frame.
    EXPECT_DOUBLE_EQ(box().frameHeight(), pageHeight(tall));
    box().setCurPage(1);
    EXPECT_DOUBLE_EQ(box().frameHeight(), pageHeight(tall));
    box().setText("");
    EXPECT_DOUBLE_EQ(box().frameHeight(), pageHeight(""));

    box().fixHeight = 1;
    box().setText(tall + "<br>" + tall);
    EXPECT_EQ(box().frameHeight(), pageHeight(""));   // kept: the caller sizes a fixed box itself
    box().fixHeight = 0;
    box().cursorVisible = false;
    box().setText(tall);
    EXPECT_DOUBLE_EQ(box().frameHeight(), pageHeight(tall)) << "the same with or without the cursor";
}

TEST_F(MessageBoxTest, OpensOutOfItsCentreAndTurnsPagesByTapsUntilTheLastClosesIt) {
    box().posY = "top";
    box().setText("first<page>second<page>");
    box().open();
    const double h = box().frameHeight();
    EXPECT_EQ(box().status, "opening");
    // At scale 0 the box stands at the centre of its final place: 360 / 2 = 180 across and, for
    // "top", 10 + h / 2 down. While growing it moves to its corner.
    EXPECT_EQ(box().x(), 180);
    EXPECT_EQ(box().y(), 10 + h / 2);
    EXPECT_EQ(box().scaleX(), 0);
    EXPECT_FALSE(box().textImage()->visible());
    run(300);
    EXPECT_EQ(box().status, "opening");
    run(400);
    EXPECT_EQ(box().status, "opened");
    // The box is wider than the game area, so its x is negative: (360 - 560) / 2 = -100. The
    // picture then stands 14 further in, at -86.
    EXPECT_EQ(box().x(), (360 - 560) / 2.0);
    EXPECT_EQ(box().y(), 10);
    EXPECT_TRUE(box().textImage()->visible());
    EXPECT_EQ(box().textImage()->x(), box().x() + 14);
    EXPECT_EQ(box().textImage()->y(), 24);
    const auto& cursor = *box().cursor().sprite();
    EXPECT_TRUE(cursor.visible());
    EXPECT_DOUBLE_EQ(cursor.x(), box().x() + 560 - 14 - box().cursor().width());
    EXPECT_DOUBLE_EQ(cursor.y(), 10 + h - 14 - box().cursor().height());
    EXPECT_TRUE(box().cursor().blinking());
    run(500);
    EXPECT_FALSE(cursor.visible());   // the blink

    const auto firstPicture = box().textImage()->texture();
    // Two taps lead from "first" over "second" to the empty third page. The playing flag is
    // cleared before each, so every tap has to start the click sound itself.
    for (int page = 1; page <= 2; ++page) {
        click()->playing = false;
        harness.tap(20, 600);
        EXPECT_EQ(box().curPage(), page);
        EXPECT_TRUE(click()->playing);
        EXPECT_EQ(box().status, "opened");
    }
    EXPECT_EQ(firstPicture.use_count(), 1);   // each page's picture replaces the last
    click()->playing = false;
    harness.tap(20, 600);   // the empty last page: this tap closes
    EXPECT_TRUE(click()->playing);
    EXPECT_EQ(box().status, "closing");
    EXPECT_FALSE(box().cursor().blinking());
    EXPECT_FALSE(box().textImage() && box().textImage()->visible());   // an empty page has no picture
    run(700);
    EXPECT_EQ(box().status, "closed");
    EXPECT_EQ(box().scaleX(), 0);
    EXPECT_EQ(box().y(), h / 2);
    // From here on a tap must change nothing, so the page is noted first.
    const int page = box().curPage();
    harness.tap(20, 600);   // the handler and the catcher are gone
    EXPECT_EQ(box().curPage(), page);
}

TEST_F(MessageBoxTest, WithoutCursorItTakesNoTapsAndCloseAloneClosesIt) {
    box().cursorVisible = false;
    box().setText("a<page>b");
    // openDirect skips the animation: the status is "opened" with no time run.
    box().openDirect();
    EXPECT_EQ(box().status, "opened");
    EXPECT_FALSE(box().cursor().sprite()->visible());
    harness.tap(100, 100);
    EXPECT_EQ(box().curPage(), 0);
    box().close();
    run(700);
    EXPECT_EQ(box().status, "closed");
}

TEST_F(MessageBoxTest, ResizeRecentresTheOpenBoxWithItsPictureAndCursor) {
    box().setText("hello");
    openFully();
    GameScreen::scrWidth = 640;
    GameScreen::scrHeight = 360;
    // The new size must be in place before this call, which makes the box lay itself out again:
    // (640 - 560) / 2 = 40 across, and the picture at 40 + 14 = 54.
    GameScreen::scrSizeChanged();
    EXPECT_EQ(box().x(), 40);
    EXPECT_EQ(box().y(), (360 - box().frameHeight()) / 2);
    EXPECT_EQ(box().textImage()->x(), 54);
    EXPECT_DOUBLE_EQ(box().cursor().sprite()->x(), 40 + 560 - 14 - box().cursor().width());
}

TEST_F(MessageBoxTest, UnknownPlaceMovesOnlyAcross) {
    box().posY = "middle";
    // With a posY the box does not know, the caller's y stands, and even open() does not shift it
    // by half the height.
    box().setY(77);
    box().resetPosition();
    EXPECT_EQ(box().y(), 77);
    box().open();
    EXPECT_EQ(box().y(), 77);
}

TEST_F(MessageBoxTest, DeletedWhileOpeningNothingCallsBackAndEverythingIsReleased) {
    box().setText("bye");
    box().open();
    run(100);
    // Tween, picture and cursor are held past the deletion, so that what the box leaves behind can
    // be examined.
    auto frame = box().tween();
    auto texture = box().textImage()->texture();
    auto cursor = box().cursor().sprite();
    GameScreen::deleteMesBox();
    EXPECT_FALSE(GameScreen::mesBox);
    EXPECT_EQ(texture.use_count(), 1);
    EXPECT_FALSE(cursor->parent());
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_FALSE(click());
    run(700);   // the cut-off tween completes nothing
    // Nothing is expected after this tap: getting here without a callback into the deleted box is
    // the check.
    harness.tap(10, 10);
}

// A game that ends itself from the pause menu on its first update.
class Terminating : public Command {
public:
    using Command::Command;
    void update() override { owner()->lastResult = CommandList::GAMERESULT_TERMINATED; }
};

TEST_F(MessageBoxTest, MenuStepOfTheCommandListDeletesBoxAndBalloon) {
    CommandList list;
    list.notStartBGM = true;
    list.addCommand(std::make_shared<Terminating>(&list));
    box();
    GameScreen::createBaloon();
    // The loop ends as soon as the box is gone; the limit of six updates turns a box that stays
    // into a failed check instead of an endless loop.
    for (int i = 0; i < 6 && GameScreen::mesBox; ++i) list.update(16);
    EXPECT_FALSE(GameScreen::mesBox);
    EXPECT_FALSE(GameScreen::baloon);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_PREPARE);
    GameScreen::deleteMesBox();   // safe without one
}


}
