/*
 * Checks a one-line text input in two ways. The first tests drive the field directly, calling its
 * editing methods and reading back text, caret and selection, with positions counted in characters
 * rather than bytes. The rest share a fixture that puts the field on a stage with the focus, then
 * work through simulated typing, keys, touches and compositions, reading pixels where the look
 * matters. In both, setText is the usual starting point: it leaves the caret at the end with
 * nothing selected, and the steps after it count from there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "CustomWindowTesting.h"
#include "game/NativeTextInput.h"
#include "rt/app/MemoryClipboard.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/Texture.h"

namespace {

using dialogtest::DialogStage;
using rt::app::KeyEvent;

TEST(NativeTextInputTest, EditingAtTheCaretAndOverTheSelection) {
    // One row holds the start text and limit, the edit to run, and the text and caret expected
    // afterwards. A limit of 0 leaves the length free.
    struct Case {
        const char* name;
        std::string start;
        int maxChars;
        std::function<void(NativeTextInput&)> edit;
        std::string text;
        int caret;
    };
    // In the limit rows what fits is kept and the rest dropped: "abc" with limit 5 has room for
    // two, so "defgh" adds "de". A replaced selection is removed first: taking 1 to 4 out of
    // "abcde" leaves two characters and room for three of "WXYZ". In the last row \xff can never
    // start a character, \xc3 lacks its second byte and \xe3\x81 its third, while the "(" after
    // \xc3 is kept. The literal before "d" is split because \x01d would read as one escape.
    const std::vector<Case> cases = {
        {"insert in the middle", "Ace", 0, [](auto& f) { f.moveCaretTo(1); f.insertText("bb"); }, "Abbce", 3},
        {"typing replaces the selection", "Unknown User", 0, [](auto& f) { f.selectAll(); f.insertText("Kim"); }, "Kim", 3},
        {"backspace at the start does nothing", "ab", 0, [](auto& f) { f.moveCaretTo(0); f.deleteBackward(); }, "ab", 0},
        {"backspace removes one code point", "名前", 0, [](auto& f) { f.deleteBackward(); }, "名", 1},
        {"delete forward", "abc", 0, [](auto& f) { f.moveCaretTo(1); f.deleteForward(); }, "ac", 1},
        {"delete removes the selection", "abcd", 0, [](auto& f) { f.setSelection(3, 1); f.deleteBackward(); }, "ad", 1},
        {"an arrow collapses the selection to its side", "abcd", 0, [](auto& f) { f.setSelection(1, 3); f.moveCaret(-1); }, "abcd", 1},
        {"the limit cuts what is typed", "abc", 5, [](auto& f) { f.insertText("defgh"); }, "abcde", 5},
        {"a full field takes nothing more", "abcde", 5, [](auto& f) { f.moveCaretTo(2); f.insertText("x"); }, "abcde", 2},
        {"replacing a selection frees its room", "abcde", 5, [](auto& f) { f.setSelection(1, 4); f.paste("WXYZ"); }, "aWXYe", 4},
        {"the limit counts characters, not bytes", "", 3, [](auto& f) { f.paste("ランキング"); }, "ランキ", 3},
        {"pasted line breaks, tabs and controls are dropped", "", 0, [](auto& f) { f.paste("a\nb\tc\r\x01" "d"); }, "abcd", 4},
        {"malformed UTF-8 is dropped", "", 0, [](auto& f) { f.paste("a\xff\xc3(b\xe3\x81"); }, "a(b", 3},
    };
    for (const Case& c : cases) {
        NativeTextInput field;
        field.setMaxChars(c.maxChars);
        field.setText(c.start);
        c.edit(field);
        EXPECT_EQ(field.text(), c.text) << c.name;
        EXPECT_EQ(field.caretIndex(), c.caret) << c.name;
    }
}

// Text set from code is treated like pasted text: breaks go first, then the length is held to the
// limit.
TEST(NativeTextInputTest, OutsideTextIsHeldToTheLimitAndOneLine) {
    NativeTextInput field;
    field.setMaxChars(20);
    field.setText("A name far longer than twenty characters");
    EXPECT_EQ(field.text(), "A name far longer th");
    field.setText("two\nlines");
    EXPECT_EQ(field.text(), "twolines");
    // Lowering the limit trims text already held, so "twolines" becomes "two" with no new setText.
    field.setMaxChars(3);
    EXPECT_EQ(field.text(), "two");
    // The switch sits on the inner text field, and the editing methods obey it. At three of three
    // characters the "x" would not fit anyway, so it is the delete that shows the switch at work.
    field.field().setEditable(false);
    field.insertText("x");
    field.deleteBackward();
    EXPECT_EQ(field.text(), "two");
}

TEST(NativeTextInputTest, SelectionAndCaretPositions) {
    NativeTextInput field;
    field.setText("Hello");
    // The first position is the anchor and the second the caret, so a selection may run backwards;
    // begin and end come back sorted. Anchor 4 and caret 1 cover "ell", and the step right below
    // puts the caret at 2, leaving "ll".
    field.setSelection(4, 1);
    EXPECT_EQ(field.selectionBeginIndex(), 1);
    EXPECT_EQ(field.selectionEndIndex(), 4);
    EXPECT_EQ(field.selectedText(), "ell");
    field.moveCaret(1, true);   // the caret's end moves, the anchor stays
    EXPECT_EQ(field.selectedText(), "ll");
    // Positions outside the text are clamped, here to 0 and 5.
    field.setSelection(-5, 99);
    EXPECT_EQ(field.selectedText(), "Hello");
    // indexAt finds the gap nearest to a point.
    EXPECT_EQ(field.indexAt(0), 0);
    EXPECT_EQ(field.indexAt(1000), 5);
}

// Gives each test a focused field of 120 by 24 at (40, 100) with one frame already run; the touch
// and pixel coordinates in the tests are chosen against that box. The field is declared after the
// stage, so it is destroyed first, while the stage still exists.
class NativeTextInputStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        field.setSize(120, 24);
        field.setPosition(40, 100);
        field.addToStage(*stage.scene);
        field.setFocus(true);
        stage.frame();
    }
    DialogStage stage;
    NativeTextInput field;
};

TEST_F(NativeTextInputStageTest, TypedTextAndEditingKeysWhileFocusedAndEnterAccepts) {
    int accepted = 0;
    field.onEnter = [&] { ++accepted; };
    stage.harness.type("Kim");
    stage.harness.key('m');   // a key's symbol is not a character: the text input brings those
    // From "Kim" with the caret at 3, Left goes to 2, Backspace removes the "i" and End returns
    // behind "Km", where the next characters land.
    for (int key : {NativeTextInput::KEY_LEFT, NativeTextInput::KEY_BACKSPACE, NativeTextInput::KEY_END})
        stage.harness.key(key);
    stage.harness.type("山田");
    EXPECT_EQ(field.text(), "Km山田");
    EXPECT_EQ(field.length(), 4);
    stage.harness.key(NativeTextInput::KEY_RETURN);
    // Return and line feed both call onEnter, and neither puts a break into the text.
    stage.harness.key(NativeTextInput::KEY_LINE_FEED);
    EXPECT_EQ(accepted, 2);
    EXPECT_EQ(field.text(), "Km山田");

    // Typed text is plain, never markup.
    field.setText("");
    stage.harness.type("<b>x</b>&amp;");
    EXPECT_EQ(field.text(), "<b>x</b>&amp;");
    // The inner text field must hold the same raw characters; read as markup they would come out
    // as "x&".
    EXPECT_EQ(field.field().text(), "<b>x</b>&amp;");

    field.setFocus(false);
    stage.harness.type("x");
    EXPECT_EQ(field.text(), "<b>x</b>&amp;");
}

TEST_F(NativeTextInputStageTest, ShiftSelectsAndCtrlShortcutsGoThroughTheClipboard) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> keys;   // key, modifiers
        std::string selected;
        int caret;
    };
    const int shift = KeyEvent::MOD_SHIFT;
    // Each row starts with the caret at 5. Shift+Left twice moves it to 3 while the anchor stays
    // at 5, which selects "ne"; a Shift+Right then gives back one character and leaves "e". A
    // plain Left after Ctrl+A goes to the selection's left side, 0, not one step back from 5.
    const std::vector<Case> cases = {
        {"shift+left twice", {{NativeTextInput::KEY_LEFT, shift}, {NativeTextInput::KEY_LEFT, shift}}, "ne", 3},
        {"shift+home", {{NativeTextInput::KEY_LEFT, 0}, {NativeTextInput::KEY_HOME, shift}}, "Dann", 0},
        {"shift+end from home", {{NativeTextInput::KEY_HOME, 0}, {NativeTextInput::KEY_RIGHT, 0}, {NativeTextInput::KEY_END, shift}}, "anne", 5},
        {"shift+right back over it", {{NativeTextInput::KEY_LEFT, shift}, {NativeTextInput::KEY_LEFT, shift}, {NativeTextInput::KEY_RIGHT, shift}}, "e", 4},
        {"ctrl+a", {{'a', KeyEvent::MOD_CTRL}}, "Danne", 5},
        {"a plain arrow collapses it", {{'a', KeyEvent::MOD_CTRL}, {NativeTextInput::KEY_LEFT, 0}}, "", 0},
    };
    for (const Case& c : cases) {
        // Setting the text again drops the caret and selection the previous row left behind.
        field.setText("Danne");
        for (const auto& [key, modifiers] : c.keys) stage.harness.key(key, modifiers);
        EXPECT_EQ(field.selectedText(), c.selected) << c.name;
        EXPECT_EQ(field.caretIndex(), c.caret) << c.name;
    }

    // The test and the application share this clipboard, so the test can read what a copy wrote
    // and plant what a paste will find.
    auto clipboard = std::make_shared<rt::app::MemoryClipboard>();
    stage.harness.app().setClipboard(clipboard);
    field.setMaxChars(8);
    field.setText("Danne");
    field.setSelection(1, 3);
    stage.harness.key('c', KeyEvent::MOD_CTRL);
    EXPECT_EQ(clipboard->text(), "an");
    EXPECT_EQ(field.text(), "Danne");
    // The copy left the selection in place, so the cut takes the same "an" out of "Danne".
    stage.harness.key('x', KeyEvent::MOD_CTRL);
    EXPECT_EQ(field.text(), "Dne");
    stage.harness.key(NativeTextInput::KEY_END);
    stage.harness.key('v', KeyEvent::MOD_CTRL);
    EXPECT_EQ(field.text(), "Dnean");
    // A pasted line is cut to the limit, in characters, with its breaks dropped.
    clipboard->setText("ラン\nキング");
    // Five of the eight places are taken, so three characters of the pasted five fit.
    stage.harness.key('v', KeyEvent::MOD_CTRL);
    EXPECT_EQ(field.text(), "Dneanランキ");
    EXPECT_EQ(field.length(), 8);
    // Copying with nothing selected leaves the clipboard alone.
    stage.harness.key('c', KeyEvent::MOD_CTRL);
    EXPECT_EQ(clipboard->text(), "ラン\nキング");
}

TEST_F(NativeTextInputStageTest, CompositionShowsWithoutCountingUntilCommitted) {
    field.setMaxChars(5);
    field.setText("abcd");
    // Three more characters would pass the limit of 5, but a composition is shown apart from the
    // text and is not measured against it.
    stage.harness.compose("なまえ", 2);
    EXPECT_EQ(field.compositionText(), "なまえ");
    EXPECT_EQ(field.text(), "abcd");
    EXPECT_EQ(field.length(), 4);
    // The input method owns the keys while it composes: Backspace and Enter are its own.
    int accepted = 0;
    field.onEnter = [&] { ++accepted; };
    stage.harness.key(NativeTextInput::KEY_BACKSPACE);
    stage.harness.key(NativeTextInput::KEY_RETURN);
    EXPECT_EQ(field.text(), "abcd");
    EXPECT_EQ(accepted, 0);

    // The commit ends the composition and is held to the limit like typing.
    stage.harness.type("名前");
    EXPECT_EQ(field.compositionText(), "");
    // One place was free, so the first of the two committed characters is kept.
    EXPECT_EQ(field.text(), "abcd名");

    // A cancelled composition leaves nothing behind; so does blurring during one.
    field.setSelection(0, 5);
    stage.harness.compose("か");
    stage.harness.compose("");
    EXPECT_EQ(field.text(), "abcd名");
    // Composing over a selection does not delete it: after the cancel the same five characters are
    // still selected.
    EXPECT_EQ(field.selectedText(), "abcd名");
    stage.harness.compose("か");
    field.setFocus(false);
    EXPECT_EQ(field.compositionText(), "");
}

TEST_F(NativeTextInputStageTest, ACompositionLooksUnlikeCommittedText) {
    // The pixels are cloned so that the first picture stays as it was when the field draws again
    // after the commit.
    auto pixelsOf = [&] { return field.image()->texture()->bitmapData().clone(); };
    stage.harness.compose("ab");
    const auto composing = pixelsOf();
    stage.harness.type("ab");
    const auto committed = pixelsOf();
    // The same characters with the caret after them; only the composition's underline differs.
    int differing = 0;
    // Each unequal pixel adds 1, since the comparison's result is summed as a number.
    for (int y = 0; y < committed.height(); ++y)
        for (int x = 0; x < committed.width(); ++x) differing += composing.getPixel32(x, y) != committed.getPixel32(x, y);
    EXPECT_GT(differing, 5);
}

TEST_F(NativeTextInputStageTest, FocusSwitchesTextInputAtTheFieldsArea) {
    auto& app = stage.harness.app();
    ASSERT_TRUE(app.textInputActive());
    EXPECT_EQ(app.textInputArea().x, 40);
    EXPECT_EQ(app.textInputArea().y, 100);
    EXPECT_EQ(app.textInputArea().width, 120);
    EXPECT_EQ(app.textInputArea().height, 24);
    // The input area follows the field at once, with no frame run in between.
    field.setPosition(60, 300);
    EXPECT_EQ(app.textInputArea().y, 300);

    field.setFocus(false);
    EXPECT_FALSE(app.textInputActive());
    // The field now covers x 60 to 180 and y 300 to 324, so this point is inside it.
    stage.harness.tap(70, 310);   // touching the field focuses it again
    EXPECT_TRUE(field.focused());
    EXPECT_TRUE(app.textInputActive());
    // Leaving the stage ends text input too, though the field had the focus until then.
    field.removeFromStage();
    EXPECT_FALSE(app.textInputActive());
}

TEST_F(NativeTextInputStageTest, LiesAboveTheSceneInNativePixelsAndTouchesPlaceTheCaret) {
    const auto& image = field.image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->x(), 40);
    EXPECT_EQ(image->y(), 100);
    EXPECT_EQ(image->width(), 120);
    EXPECT_EQ(image->height(), 24);
    // Something added later is covered again on the next frame.
    stage.scene->stage()->addChild(std::make_shared<rt::gpu::Quad>(50, 50, 0xFF0000));
    stage.frame();
    // The last child is drawn on top, so the field's image must be back at the highest index.
    EXPECT_EQ(stage.scene->stage()->getChildIndex(image), stage.scene->stage()->numChildren() - 1);

    field.setText("Unknown User");
    // One pixel inside the left edge is nearest to the gap before the first character.
    stage.harness.tap(41, 110);
    EXPECT_EQ(field.caretIndex(), 0);
    // The end point lies past the text but still inside the field, so the drag reaches the last
    // gap and selects everything.
    stage.harness.drag({41, 110}, {150, 110});
    EXPECT_EQ(field.selectedText(), "Unknown User");

    // The field draws its border and white box; the caret shows in the text colour.
    field.moveCaretTo(0);
    const auto& pixels = field.image()->texture()->bitmapData();
    // The mask strips the alpha byte so that plain RGB values are compared.
    EXPECT_EQ(pixels.getPixel32(0, 0) & 0xFFFFFF, field.field().borderColor());
    EXPECT_EQ(pixels.getPixel32(60, 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pixels.getPixel32(2, 12) & 0xFFFFFF, 0x000000u);

    // This copy of the pointer must be the sole owner after the removal, which shows that the
    // field and the stage let go of the texture.
    const auto texture = field.image()->texture();
    field.removeFromStage();
    EXPECT_FALSE(field.onStage());
    EXPECT_EQ(texture.use_count(), 1);
    stage.harness.type("x");
    EXPECT_EQ(field.text(), "Unknown User");
}

TEST_F(NativeTextInputStageTest, LongTextScrollsToKeepTheCaretInside) {
    field.setText("a much longer name than fits");
    const auto& pixels = field.image()->texture()->bitmapData();
    // The caret at the end stands inside the right edge, with the text scrolled left.
    bool caretNearRight = false;
    // Black at half height marks the caret. The outermost column, 119, is left out of the scan.
    for (int x = 100; x < 119; ++x) caretNearRight |= (pixels.getPixel32(x, 12) & 0xFFFFFF) == 0;
    EXPECT_TRUE(caretNearRight);
    // Going to the start scrolls the text back, so the caret stands at column 2, as in a field
    // that never scrolled.
    field.moveCaretTo(0);
    EXPECT_EQ(field.image()->texture()->bitmapData().getPixel32(2, 12) & 0xFFFFFF, 0x000000u);
}

}
