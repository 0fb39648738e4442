/*
 * Checks the framed window, CustomWindow, and the dialog built around it, MessageDlg. The window
 * tests cover the limits on y and the redrawing of the background picture. The dialog tests follow
 * show(), which checks the button list, lays out icon, message and button row and puts the dialog
 * on the stage, then a press, which stores the result, sends CLOSED and takes the dialog off.
 * Limits, icon and language have to be set before show(). The last test checks rendered
 * screenshots in both languages for cut text and borders.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CustomWindowTesting.h"
#include "game/CustomWindow.h"
#include "game/GameScreen.h"
#include "game/LookChecks.h"
#include "game/MessageDlg.h"
#include "game/QuorvaneButton.h"
#include "game/QuorvaneEvent.h"
#include "game/ScrBase.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Texture.h"

namespace {

using dialogtest::DialogStage;

// Taps the middle of a dialog's button through the scene graph.
void tapButton(DialogStage& stage, const QuorvaneButton& button) {
    // Taking the centre through localToGlobal keeps the tap on the button wherever the dialog was
    // placed.
    const auto centre = button.localToGlobal({button.width() / 2, button.height() / 2});
    stage.harness.tap(float(centre.x), float(centre.y));
}

TEST(CustomWindowTest, YIsClampedToTheBandWithMaxBottomWinning) {
    DialogStage stage(480, 800);
    struct Case {
        int minTop, maxBottom;
        double set;
        double expectAbove;   // the expected y, measured as maxBottom - height when negative
    };
    auto window = std::make_shared<CustomWindow>();
    window->setCaption("Caption");
    window->resize(200, 150);
    // The drawn height may differ from 150 by up to a pixel, so the expected positions use the
    // measured one.
    const double h = window->height();
    EXPECT_NEAR(h, 150, 1);
    // -1 means no limit. With h = 150 and maxBottom 200, y = 325 is pulled up to 50, and stays 50
    // with minTop 100, since the bottom limit wins. With maxBottom 400, y = 20 is pushed down to
    // 100, because 100 + 150 still fits.
    for (const Case& c : {Case{-1, -1, 325, 325}, Case{-1, 200, 325, 200 - h}, Case{100, 200, 325, 200 - h},
                          Case{100, -1, 20, 100}, Case{100, 400, 20, 100}}) {
        // Both limits come first, because setY applies them to the value it is given.
        window->minTop = c.minTop;
        window->maxBottom = c.maxBottom;
        window->setY(c.set);
        EXPECT_EQ(window->y(), c.expectAbove) << c.minTop << " " << c.maxBottom << " " << c.set;
    }
}

TEST(CustomWindowTest, ResizeRedrawsOnePictureUnderTheOtherChildren) {
    DialogStage stage;
    auto window = std::make_shared<CustomWindow>();
    auto child = std::make_shared<rt::gpu::Quad>(10, 10, 0xFF0000);
    // The child is added before any picture exists, so index 0 below shows that the picture is put
    // underneath, not appended.
    window->addChild(child);
    window->setCaption("Title");
    window->resize(120, 60);
    auto first = window->windowImage();
    ASSERT_TRUE(first);
    EXPECT_EQ(window->getChildIndex(first), 0);
    EXPECT_FALSE(first->touchable());
    EXPECT_NEAR(first->width(), 120, 1);
    // The body is filled inside the rounded outline; the caption sits centred in its band.
    const auto& pixels = first->texture()->bitmapData();
    // (60, 40) lies in the body, below the 22 px caption band; an alpha of 0xFF means it is
    // opaque.
    EXPECT_EQ(pixels.getPixel32(60, 40) >> 24, 0xFFu);
    const auto& caption = *window->textCaption();
    EXPECT_DOUBLE_EQ(caption.x(), 6);
    EXPECT_DOUBLE_EQ(caption.y(), (22 - caption.height()) / 2);

    // A weak pointer watches the old texture without keeping it alive. The image in `first` owns
    // it too and must be reset before expired() can tell whether the window let go.
    std::weak_ptr<rt::gpu::Texture> firstPicture = first->texture();
    window->resize(200, 80);
    EXPECT_NE(window->windowImage(), first);
    first.reset();
    EXPECT_TRUE(firstPicture.expired());
    EXPECT_EQ(window->getChildIndex(window->windowImage()), 0);
    // The quad and the one new picture: a resize must not leave the old picture among the
    // children.
    EXPECT_EQ(window->numChildren(), 2);
    window->finalize();
    EXPECT_FALSE(window->windowImage());
}

class MessageDlgTest : public ::testing::Test {
protected:
    void SetUp() override {}
    // As a member the stage is built before each test and outlives the dialogs local to it. Its
    // default game area is 360 x 640 with English captions, which the numbers below rely on.
    DialogStage stage;
};

TEST_F(MessageDlgTest, ShowLaysOutMessageAndCentredButtonRow) {
    auto dialog = std::make_shared<MessageDlg>();
    EXPECT_FALSE(dialog->visible());
    dialog->show("Cannot send your score", "failed to send your score.\n(Network Error)\nDo you want to retry?",
                 {MessageDlg::BTN_YES, MessageDlg::BTN_NO});
    EXPECT_TRUE(dialog->visible());
    EXPECT_EQ(dialog->parent(), GameScreen::scrBase);
    EXPECT_EQ(dialog->result, MessageDlg::BTN_NONE);

    // Without an icon the message is the game area less 40 px wide, so the window spans it
    // less 10 px each side.
    const auto& message = *dialog->messageImage();
    // The message is 320 wide and the window 340, which centred in 360 leaves 10 on each side.
    EXPECT_EQ(message.width(), 360 - 40);
    EXPECT_EQ(message.x(), MessageDlg::TEXT_X);
    EXPECT_EQ(message.y(), MessageDlg::TEXT_Y);
    EXPECT_GT(message.height(), 3 * 14);   // three lines
    EXPECT_NEAR(dialog->x(), 10, 1);

    const auto& yes = *dialog->button(MessageDlg::BTN_YES);
    const auto& no = *dialog->button(MessageDlg::BTN_NO);
    EXPECT_FALSE(dialog->button(MessageDlg::BTN_OK));
    EXPECT_EQ(yes.text(), "Yes");
    EXPECT_EQ(no.text(), "No");
    // Buttons stand 74 apart in a row of 144, so each is 70 wide with a gap of 4. The row starts
    // at (340 - 144) / 2 = 98, and the second button at 172.
    EXPECT_EQ(yes.x(), std::floor((340 - 144) / 2.0));
    EXPECT_EQ(no.x(), yes.x() + 74);
    // 12 px separate the message from the buttons, and the same again lies between the buttons and
    // the window's bottom.
    EXPECT_EQ(yes.y(), MessageDlg::TEXT_Y + message.height() + 12);
    EXPECT_NEAR(dialog->height(), yes.y() + yes.height() + 12, 1);
    EXPECT_NEAR(dialog->y(), (640 - dialog->height()) / 2, 1);
}

TEST_F(MessageDlgTest, TheScorePathsBandKeepsTheBottomAt200) {
    stage.resize(480, 800);
    auto dialog = std::make_shared<MessageDlg>();
    // Centred in a height of 800 the bottom would be at 400 plus half the dialog's height, so the
    // limit takes effect whatever that height is.
    dialog->maxBottom = 200;
    dialog->show("Caption", "One line", {MessageDlg::BTN_OK});
    EXPECT_DOUBLE_EQ(dialog->y() + dialog->height(), 200);
}

TEST_F(MessageDlgTest, JapaneseYesNoReportsThePressedButtonByPollAndClosed) {
    // An empty language selects the Japanese captions; it has to be set before show() makes the
    // buttons.
    GameScreen::lang = "";
    auto dialog = std::make_shared<MessageDlg>();
    std::vector<double> closed;
    dialog->addEventListener(QuorvaneEvent::CLOSED, [&](rt::gpu::Event& e) {
        // The event carries the dialog as its object and the pressed button's type as nValue, so a
        // listener needs no pointer of its own.
        auto& q = dynamic_cast<QuorvaneEvent&>(e);
        EXPECT_EQ(q.objectAs<MessageDlg*>(), dialog.get());
        closed.push_back(q.nValue);
    });
    dialog->show("スコアデータ送信失敗", "再試行しますか？", {MessageDlg::BTN_YES, MessageDlg::BTN_NO});
    EXPECT_EQ(dialog->button(MessageDlg::BTN_YES)->text(), "はい");
    EXPECT_EQ(dialog->button(MessageDlg::BTN_NO)->text(), "いいえ");
    stage.frame();

    tapButton(stage, *dialog->button(MessageDlg::BTN_YES));
    EXPECT_EQ(dialog->result, MessageDlg::BTN_YES);
    // A single entry: the press sends CLOSED exactly once.
    EXPECT_EQ(closed, (std::vector<double>{2}));
    EXPECT_FALSE(dialog->parent());
    EXPECT_FALSE(dialog->visible());
    // The press has already taken the dialog off the stage, so finalize must also work on one
    // without a parent.
    dialog->finalize();
}

TEST_F(MessageDlgTest, ButtonCaptionsFollowTheGameLanguage) {
    struct Case {
        int type;
        const char* english;
        const char* japanese;
    };
    for (const Case& c : {Case{MessageDlg::BTN_OK, "OK", "OK"}, Case{MessageDlg::BTN_CANCEL, "Cancel", "キャンセル"},
                          Case{MessageDlg::BTN_YES, "Yes", "はい"}, Case{MessageDlg::BTN_NO, "No", "いいえ"}}) {
        // Just "en" gives English; the empty string and a language without captions, such as "fr",
        // both fall back to Japanese.
        EXPECT_EQ(MessageDlg::buttonCaption(c.type, "en"), c.english);
        EXPECT_EQ(MessageDlg::buttonCaption(c.type, ""), c.japanese);
        EXPECT_EQ(MessageDlg::buttonCaption(c.type, "fr"), c.japanese);
    }
}

TEST_F(MessageDlgTest, BadButtonListsAreRefusedBeforeAnythingIsShown) {
    // An empty list, a repeated type, and the unknown types 7 and -1.
    for (const auto& types : std::vector<std::vector<int>>{{}, {MessageDlg::BTN_OK, MessageDlg::BTN_OK}, {7}, {-1}}) {
        auto dialog = std::make_shared<MessageDlg>();
        EXPECT_THROW(dialog->show("Caption", "Text", types), std::runtime_error);
        EXPECT_FALSE(dialog->parent());
        // The list is checked before any child is made, so a refused dialog is left as it was.
        EXPECT_EQ(dialog->numChildren(), 0);
    }
    auto dialog = std::make_shared<MessageDlg>();
    dialog->show("Caption", "Text", {MessageDlg::BTN_OK});
    // A dialog that is already showing refuses a second show() and does not gain the new button.
    EXPECT_THROW(dialog->show("Caption", "Text", {MessageDlg::BTN_NO}), std::runtime_error);
    EXPECT_FALSE(dialog->button(MessageDlg::BTN_NO));
}

TEST_F(MessageDlgTest, OutsideTextIsShownAsWrittenNeverAsMarkup) {
    auto plain = std::make_shared<MessageDlg>();
    plain->show("Caption", "x", {MessageDlg::BTN_OK});
    auto marked = std::make_shared<MessageDlg>();
    marked->show("Caption", "<b>x</b>", {MessageDlg::BTN_OK});
    // The yardstick: the same eight characters set as plain text in the game's font at size 14,
    // without wrapping.
    rt::draw::TextField literal;
    literal.setDefaultTextFormat(rt::draw::TextFormat(GameScreen::fontFace, 14, 0));
    literal.setAutoSize(rt::draw::TextField::AutoSize::Left);
    literal.setText("<b>x</b>");
    // The image is the wrapped width; compare the inked columns instead.
    const auto inked = [](const rt::gpu::Image& image) {
        // Finds the rightmost column holding a pixel that is not fully transparent.
        const auto& pixels = image.texture()->bitmapData();
        int right = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if (pixels.getPixel32(x, y) >> 24) right = std::max(right, x);
        return right;
    };
    // Read as markup, "<b>x</b>" would be about as wide as the single "x"; shown literally it is
    // well over 20 px wider. The 4 px below allow for ink and measured text width not matching
    // exactly.
    EXPECT_GT(inked(*marked->messageImage()), inked(*plain->messageImage()) + 20);
    EXPECT_NEAR(inked(*marked->messageImage()), literal.textWidth(), 4);
}

TEST_F(MessageDlgTest, AnIconPushesTheMessageRightAndCanSetTheContentBottom) {
    auto dialog = std::make_shared<MessageDlg>();
    auto icon = std::make_shared<rt::gpu::Sprite>();
    icon->addChild(std::make_shared<rt::gpu::Quad>(30, 80, 0x0000FF));
    dialog->icon = icon;
    dialog->show("Caption", "Short", {MessageDlg::BTN_OK});
    EXPECT_EQ(icon->parent(), dialog);
    EXPECT_EQ(icon->x(), MessageDlg::TEXT_X);
    // Left margin 10, icon width 30 and a gap of 4 put the message at 44; its width is then 360 -
    // 10 - 44 - 20 = 286.
    EXPECT_EQ(dialog->messageImage()->x(), 10 + 30 + 4);
    EXPECT_EQ(dialog->messageImage()->width(), 360 - 10 - 44 - 20);
    // The icon's 80 px reach lower than the one line of text, so the button row is placed 12 under
    // the icon, not under the message.
    EXPECT_EQ(dialog->button(MessageDlg::BTN_OK)->y(), MessageDlg::TEXT_Y + 80 + 12);

    // Held across finalize to show that the dialog gives up its picture, takes the button apart
    // and clears its icon.
    const auto texture = dialog->messageImage()->texture();
    const auto button = dialog->button(MessageDlg::BTN_OK);
    dialog->finalize();
    EXPECT_EQ(texture.use_count(), 1);
    EXPECT_FALSE(button->innerButton());
    EXPECT_FALSE(dialog->icon);
    EXPECT_FALSE(dialog->parent());
}

TEST(MessageDlgScreenshot, EnglishAndJapanese) {
    struct Case {
        const char* language;
        const char* caption;
        const char* message;
        const char* name;
    };
    for (const Case& c : {Case{"en", "Cannot send your score",
                               "failed to send your score.\n(Network Error)\nDo you want to retry?", "message_en"},
                          Case{"ja", "スコアデータ送信失敗", "スコアデータ送信に失敗しました。\n(ネットワークエラー)\n再試行しますか？",
                               "message_ja"}}) {
        // Each language gets its own stage, since the language and game area live in GameScreen's
        // shared state.
        DialogStage stage(360, 640, c.language);
        auto dialog = std::make_shared<MessageDlg>();
        dialog->maxBottom = 200;
        dialog->show(c.caption, c.message, {MessageDlg::BTN_YES, MessageDlg::BTN_NO});
        stage.shoot(c.name);
        SCOPED_TRACE(c.name);
        // The window whole on the screen with both borders, the message and the buttons inside
        // it, none of their text cut.
        const auto shot = stage.harness.screenshot();
        // 0.9 and not the whole box, because the corners outside the rounded outline keep the
        // stage's colour.
        looktest::expectOnScreenAndPainted(shot, *dialog, 0.9);
        looktest::expectBothSideBorders(shot, *dialog);
        const auto window = looktest::box(*dialog);
        // Compares boxes in stage pixels, so parts at any depth in the dialog can be checked
        // against the window.
        auto inside = [&](rt::gpu::DisplayObject& part) {
            const auto r = looktest::box(part);
            EXPECT_GE(r.x, window.x);
            EXPECT_GE(r.y, window.y);
            EXPECT_LE(r.x + r.width, window.x + window.width);
            EXPECT_LE(r.y + r.height, window.y + window.height);
        };
        inside(*dialog->messageImage());
        // darkInk leaves out the outermost column on each side, so a margin of 1 accepts ink in
        // every column it scans; the buttons below use the default of 2.
        looktest::expectCaptionInside(shot, *dialog->messageImage(), 1);
        for (int type : {MessageDlg::BTN_YES, MessageDlg::BTN_NO}) {
            inside(*dialog->button(type));
            looktest::expectCaptionInside(shot, *dialog->button(type));
        }
        // Finalized while its stage still exists, before the next round builds another.
        dialog->finalize();
    }
}

}
