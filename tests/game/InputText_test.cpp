/*
 * Puts a name-entry dialog on a simulated stage and checks its layout, its captions, when it
 * agrees to close, its length limit, rotation and release. Tests open it with show(), send taps,
 * keys and compositions through the stage's harness, and read back the result, the text and the
 * input field. The field is placed in screen coordinates, apart from the window's own, so its
 * position is worked out again from the prompt after every layout. A closed dialog can still be
 * read, and finalize() is what releases it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "CustomWindowTesting.h"
#include "game/GameScreen.h"
#include "game/LookChecks.h"
#include "game/InputText.h"
#include "game/NativeTextInput.h"
#include "game/QuorvaneButton.h"
#include "game/ScrBase.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"

namespace {

using dialogtest::DialogStage;

void tapButton(DialogStage& stage, const QuorvaneButton& button) {
    // The centre is taken in the button's own coordinates and then mapped to the screen, so the
    // tap lands right wherever the window stands.
    const auto centre = button.localToGlobal({button.width() / 2, button.height() / 2});
    stage.harness.tap(float(centre.x), float(centre.y));
}

class InputTextTest : public ::testing::Test {
protected:
    std::shared_ptr<InputText> open(const std::string& text = "Unknown User", bool notNull = true, int maxChars = 20) {
        auto dialog = std::make_shared<InputText>();
        // Set before show(), which makes the buttons with their captions.
        dialog->lang = "en";
        dialog->show("You've achieved a high score!", "Please Enter Your Name:", text, notNull, maxChars);
        stage.frame();
        return dialog;
    }
    DialogStage stage{320, 480};
};

TEST_F(InputTextTest, ShowLaysOutPromptFieldAndButtonsOnTheDesignGrid) {
    auto dialog = open();
    EXPECT_TRUE(dialog->visible());
    EXPECT_EQ(dialog->parent(), GameScreen::scrBase);
    EXPECT_EQ(dialog->result, InputText::RESULT_NONE);
    EXPECT_EQ(dialog->text(), "Unknown User");

    const auto& prompt = *dialog->textPrompt();
    EXPECT_EQ(prompt.x(), 10);
    EXPECT_EQ(prompt.y(), 40);
    // The prompt's width is stretched by 5 percent and cut to a whole number. A prompt 150 wide,
    // for example, gives 157, and with the left margin of 10 the slot starts at 167.
    const double slotLeft = 10 + int(1.05 * prompt.width());
    const double slotTop = 40 + (prompt.height() - 20) / 2;
    const auto& ok = *dialog->btnOk();
    const auto& cancel = *dialog->btnCancel();
    EXPECT_EQ(ok.text(), "OK");
    EXPECT_EQ(cancel.text(), "Cancel");
    EXPECT_EQ(ok.width(), 71);   // 70 × 20 painted plus the outline
    // Cancel's painted 70 end level with the field's right edge, 100 past the slot's start.
    EXPECT_DOUBLE_EQ(cancel.x(), slotLeft + 100 - 70);
    // 144 is two buttons of 70 and a gap of 4.
    EXPECT_DOUBLE_EQ(ok.x(), slotLeft + 100 - 144);
    EXPECT_DOUBLE_EQ(ok.y(), slotTop + 20 + 12);
    EXPECT_EQ(cancel.y(), ok.y());
    // A unit of play is allowed, because the expected size is cut to whole numbers here.
    EXPECT_NEAR(dialog->width(), int(10 + slotLeft + 100), 1);
    EXPECT_NEAR(dialog->height(), int(ok.y() + ok.height() + 12), 1);
    // One window height above the centred place, never above the top.
    EXPECT_DOUBLE_EQ(dialog->y(), std::max(0.0, (480 - dialog->height()) / 2 - dialog->height()));
    EXPECT_DOUBLE_EQ(dialog->x(), (320 - dialog->width()) / 2);

    // The field stands just right of the prompt, centred on it, 100 × 20 device pixels.
    const auto* field = dialog->textField();
    ASSERT_TRUE(field->onStage());
    EXPECT_TRUE(field->focused());
    EXPECT_EQ(field->width(), 100);
    EXPECT_EQ(field->height(), 20);
    const auto anchor = prompt.localToGlobal({double(int(1.05 * prompt.width())), prompt.height() / 2});
    EXPECT_DOUBLE_EQ(field->x(), anchor.x);
    // Half the field's height of 20, which centres it on the prompt.
    EXPECT_DOUBLE_EQ(field->y(), anchor.y - 10);
}

TEST_F(InputTextTest, CancelCaptionFollowsTheDialogsLanguageNotTheDevice) {
    auto dialog = std::make_shared<InputText>();
    dialog->show("Caption", "Name:");
    // With lang left as constructed the caption is Japanese; open() sets "en" and gets "Cancel".
    EXPECT_EQ(dialog->btnCancel()->text(), "キャンセル");
    // One dialog can't be shown twice: the second call throws while the first showing is still up.
    EXPECT_THROW(dialog->show("Caption", "Name:"), std::runtime_error);
    dialog->finalize();
}

TEST_F(InputTextTest, AnEmptyNameIsRefusedByOkAndEnterWhileCancelAlwaysCloses) {
    auto dialog = open();
    dialog->textField()->selectAll();
    // One deletion is enough, since it removes the whole selection.
    dialog->textField()->deleteBackward();
    tapButton(stage, *dialog->btnOk());
    // OK and Enter are tried one after the other, and the checks below cover both refusals.
    stage.harness.key(NativeTextInput::KEY_RETURN);
    EXPECT_EQ(dialog->result, InputText::RESULT_NONE);
    EXPECT_TRUE(dialog->visible());

    // The field is still empty here, so this shows that Cancel does not apply the notNull rule.
    tapButton(stage, *dialog->btnCancel());
    EXPECT_EQ(dialog->result, InputText::RESULT_CANCEL);
    EXPECT_FALSE(dialog->parent());
    EXPECT_FALSE(dialog->visible());
    EXPECT_FALSE(dialog->textField()->onStage());
    dialog->finalize();
}

TEST_F(InputTextTest, OkAndEnterCloseWithTheTypedName) {
    for (bool byEnter : {false, true}) {
        auto dialog = open("");
        // Typed without tapping the field first: it has had the focus since show().
        stage.harness.type("kim");
        if (byEnter)
            stage.harness.key(NativeTextInput::KEY_RETURN);
        else
            tapButton(stage, *dialog->btnOk());
        EXPECT_EQ(dialog->result, InputText::RESULT_OK) << byEnter;
        EXPECT_EQ(dialog->text(), "kim");
        EXPECT_FALSE(dialog->parent());
        EXPECT_FALSE(dialog->textField()->onStage());
        // The two ways out differ here: Enter takes the focus away from the field, while a tap on
        // OK leaves it set although the field is off the stage.
        EXPECT_EQ(dialog->textField()->focused(), !byEnter);
        dialog->finalize();
    }
    // Without notNull an empty name is accepted.
    auto dialog = open("", false);
    tapButton(stage, *dialog->btnOk());
    EXPECT_EQ(dialog->result, InputText::RESULT_OK);
    dialog->finalize();
}

TEST_F(InputTextTest, TheNameIsHeldToTwentyCharactersHoweverItArrives) {
    auto dialog = open("a default name of thirty chars");
    // The preset text is cut as well, from 30 characters to its first 20.
    EXPECT_EQ(dialog->text(), "a default name of th");
    dialog->textField()->selectAll();
    // The first Z replaces the selection, the next 19 fill the field and the last five are
    // dropped.
    for (int i = 0; i < 25; ++i) stage.harness.type("Z");
    EXPECT_EQ(dialog->text(), std::string(20, 'Z'));

    // Twenty Japanese characters are sixty bytes, still a full name; a composition beyond the
    // limit shows, but only what fits is committed.
    stage.harness.key('a', rt::app::KeyEvent::MOD_CTRL);
    // Eighteen characters, which leaves room for two.
    stage.harness.type("山田花子山田花子山田花子山田花子山田");
    stage.harness.compose("はなこ");
    // The three characters being composed are not counted, though with them the field shows 21.
    EXPECT_EQ(dialog->textField()->length(), 18);
    // Four characters arrive and only the first two are taken, making twenty.
    stage.harness.type("花子さん");
    EXPECT_EQ(dialog->text(), "山田花子山田花子山田花子山田花子山田花子");
    dialog->finalize();
}

TEST_F(InputTextTest, RotatingRecentresTheWindowAndMovesTheFieldWithoutResizing) {
    auto dialog = open();
    // Noted before the turn, because the window is expected to keep its size and only move.
    const double width = dialog->width(), height = dialog->height();
    const auto buttonX = dialog->btnOk()->x();
    stage.resize(480, 320);
    stage.frame();
    EXPECT_DOUBLE_EQ(dialog->x(), (480 - width) / 2);
    // A window 120 high, for example, stood at 180 - 120 = 60 on the upright screen. Here 100 -
    // 120 is below zero, so it is held at the top.
    EXPECT_DOUBLE_EQ(dialog->y(), std::max(0.0, (320 - height) / 2 - height));
    EXPECT_EQ(dialog->width(), width);
    EXPECT_EQ(dialog->btnOk()->x(), buttonX);
    const auto& prompt = *dialog->textPrompt();
    // The prompt has moved with the window, so the anchor must be mapped to the screen again.
    const auto anchor = prompt.localToGlobal({double(int(1.05 * prompt.width())), prompt.height() / 2});
    EXPECT_DOUBLE_EQ(dialog->textField()->x(), anchor.x);
    EXPECT_DOUBLE_EQ(dialog->textField()->y(), anchor.y - 10);
    EXPECT_EQ(dialog->textField()->width(), 100);
    dialog->finalize();
}

TEST_F(InputTextTest, FinalizeReleasesAnOpenDialogWithItsField) {
    auto dialog = open();
    // Taken while the dialog is open, because its parts can't be reached through it afterwards.
    const auto promptTexture = dialog->textPrompt()->texture();
    const auto fieldImage = dialog->textField()->image();
    dialog->finalize();
    EXPECT_FALSE(dialog->parent());
    EXPECT_FALSE(fieldImage->parent());
    // The one owner left is this test's own pointer, so the dialog has let go of the texture.
    EXPECT_EQ(promptTexture.use_count(), 1);
    EXPECT_FALSE(dialog->btnOk());
    // One more frame shows that the stage still runs once the dialog is gone.
    stage.frame();
}

// On phones in both turns and in both languages the whole window, its field and its buttons lie on
// the screen with both side borders drawn, the field right of the prompt, and the preset name
// shown from its first letter, selected so that typing replaces it.
TEST(InputTextOnScreen, FitsTheScreenAndShowsThePresetNameFromItsStart) {
    struct Language {
        const char* device;
        const char* caption;
        const char* prompt;
        // Left empty for Japanese, which is the caption language a dialog has when none is set.
        const char* dialogLang;
    };
    for (const Language& l : {Language{"en", "You've achieved a high score!", "Please Enter Your Name:", "en"},
                              Language{"ja", "ランキングに入りました！", "名前を入力してください：", ""}}) {
        for (auto [w, h] : {std::pair{320, 480}, std::pair{360, 640}, std::pair{360, 780}, std::pair{640, 360}}) {
            const std::string name = "name_" + std::string(l.device) + "_" + std::to_string(w) + "x" + std::to_string(h);
            SCOPED_TRACE(name);
            // Each size and language gets a stage of its own, so nothing carries over from the
            // case before.
            DialogStage stage(w, h, l.device);
            auto dialog = std::make_shared<InputText>();
            dialog->lang = l.dialogLang;
            dialog->show(l.caption, l.prompt, "Unknown User", true, 20);
            stage.shoot(name);
            const auto shot = stage.harness.screenshot();

            // Measured against the stage's root, which puts the window, prompt and buttons in the
            // same coordinates as the field.
            const auto box = dialog->bounds(stage.root.get());
            EXPECT_GE(box.x, 0);
            EXPECT_GE(box.y, 0);
            EXPECT_LE(box.x + box.width, w);
            EXPECT_LE(box.y + box.height, h);
            looktest::expectBothSideBorders(shot, *dialog);

            const auto& field = *dialog->textField();
            const auto prompt = dialog->textPrompt()->bounds(stage.root.get());
            EXPECT_GE(field.x(), prompt.x + prompt.width);
            EXPECT_LE(field.x() + field.width(), box.x + box.width);
            for (const auto& button : {dialog->btnOk(), dialog->btnCancel()}) {
                const auto b = button->bounds(stage.root.get());
                EXPECT_GE(b.x, box.x);
                EXPECT_LE(b.x + b.width, box.x + box.width);
            }
            // The caret stands at the start although the whole name is selected; that keeps a long
            // name's first letter in view.
            EXPECT_EQ(field.caretIndex(), 0);
            EXPECT_EQ(field.selectedText(), "Unknown User");
            stage.harness.type("Ann");
            EXPECT_EQ(dialog->text(), "Ann");
            dialog->finalize();
        }
    }
}

TEST(InputTextScreenshot, JapaneseTypedWithACompositionInProgress) {
    DialogStage stage(360, 640, "ja");
    auto dialog = std::make_shared<InputText>();
    dialog->show("ランキングに入りました！", "名前を入力してください：", "", true, 20);
    stage.harness.type("山田");
    stage.harness.compose("たろう", 2);
    // A composition in progress is not part of the text; only what is committed counts.
    EXPECT_EQ(dialog->text(), "山田");
    stage.shoot("name_ja_composing");
    // The committed characters take the place of the composition, so たろう does not appear in the
    // result.
    stage.harness.type("太郎");
    EXPECT_EQ(dialog->text(), "山田太郎");
    dialog->finalize();
}

}
