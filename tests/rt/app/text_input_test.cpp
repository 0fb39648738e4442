/*
 * Checks how key presses, typed text and input method compositions reach the listeners, both
 * injected and pushed as SDL events, and how the text input mode and the clipboard behave. The
 * fixture's three listeners write into one log, so a test can compare the order across the kinds
 * of event as well as their content. The events are delivered by the next app.step.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessApp.h"
#include "rt/app/Clipboard.h"
#include "rt/app/MemoryClipboard.h"

using rt::app::KeyEvent;
using rt::app::StageArea;
using rt::app::TextEditing;

namespace {

void pushKey(SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void pushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
}

void pushEditing(const char* utf8, int start, int length) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    // The event has a fixed array for its text. SDL_strlcpy cuts what does not fit and ends it
    // with a zero, so longer compositions have to go through pushLongEditing.
    SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
    e.edit.start = start;
    e.edit.length = length;
    SDL_PushEvent(&e);
}

// The long form carries text on the heap, which the receiver frees.
void pushLongEditing(const std::string& utf8, int start) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING_EXT;
    e.editExt.text = SDL_strdup(utf8.c_str());
    e.editExt.start = start;
    SDL_PushEvent(&e);
}

}

class TextInputTest : public testing::Test, public HeadlessApp {
protected:
    std::vector<std::string> log;
    rt::app::Subscription keys = app.onKeyDown([this](KeyEvent& e) {
        log.push_back("key " + std::to_string(e.keyCode()) + " mod " + std::to_string(e.modifiers()));
    });
    rt::app::Subscription typed = app.onTextInput([this](const std::string& t) { log.push_back("text " + t); });
    rt::app::Subscription editing = app.onTextEditing([this](const TextEditing& t) {
        log.push_back("edit " + t.text + " " + std::to_string(t.cursor) + " " + std::to_string(t.selectionLength));
    });
};

TEST_F(TextInputTest, TypedTextCompositionAndKeysArriveInTheNextStepInOrder) {
    app.injectKey('k', KeyEvent::MOD_SHIFT);
    app.injectTextInput("K");
    app.injectTextEditing({"なまえ", 2, 1});
    // An empty composition is delivered too, and is logged with an empty text, cursor 0 and
    // selection length 0.
    app.injectTextEditing({});
    app.injectTextInput("名前");
    EXPECT_TRUE(log.empty());
    app.step(16);
    EXPECT_EQ(log, (std::vector<std::string>{"key 107 mod 1", "text K", "edit なまえ 2 1", "edit  0 0", "text 名前"}));
}

TEST_F(TextInputTest, SdlEventsCarryTextCompositionAndModifiers) {
    app.startTextInput({0, 0, 100, 20});   // SDL drops text events while text input is off
    // Left and right modifier keys count the same: right Ctrl with left Shift gives 3, which is 1
    // for Shift plus 2 for Ctrl, and left Alt gives 4 in the next event.
    pushKey(SDLK_v, KMOD_RCTRL | KMOD_LSHIFT);
    pushKey(SDLK_LEFT, KMOD_LALT);
    pushText("Ä");
    pushEditing("か", 1, 0);
    const std::string longComposition = "ながいながいへんかんちゅうのもじれつ";   // well over 32 bytes
    pushLongEditing(longComposition, 4);
    app.step(16);
    EXPECT_EQ(log, (std::vector<std::string>{"key 118 mod 3", "key " + std::to_string(SDLK_LEFT) + " mod 4", "text Ä",
                                             "edit か 1 0", "edit " + longComposition + " 4 0"}));
}

TEST_F(TextInputTest, TextInputIsOffUntilAFieldStartsItAndItsAreaFollowsTheField) {
    // SDL switches text input on by itself at start-up on a desktop.
    EXPECT_FALSE(app.textInputActive());
    // SDL's own state is checked next to the application's, since the two could differ if only one
    // of them were switched.
    EXPECT_FALSE(SDL_IsTextInputActive());

    app.setTextInputArea({1, 2, 3, 4});   // ignored while off
    // The width is still 0 and not 3, so an area set while input is off is not kept.
    EXPECT_EQ(app.textInputArea().width, 0);

    app.startTextInput({40, 100, 120, 24});
    EXPECT_TRUE(app.textInputActive());
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_EQ(app.textInputArea().x, 40);
    app.setTextInputArea({60, 200, 120, 24});
    EXPECT_EQ(app.textInputArea().y, 200);

    app.stopTextInput();
    // Stopping twice is allowed; the second call changes nothing.
    app.stopTextInput();
    EXPECT_FALSE(app.textInputActive());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(TextInputTest, HeadlessClipboardIsPrivateAndReplaceable) {
    app.clipboard().setText("copied");
    EXPECT_EQ(app.clipboard().text(), "copied");

    auto fake = std::make_shared<rt::app::MemoryClipboard>();
    fake->setText("from the double");
    app.setClipboard(fake);
    EXPECT_EQ(app.clipboard().text(), "from the double");
    app.clipboard().setText("written");
    // The application shares the double instead of copying its text, so what is written through
    // app.clipboard() can be read from fake.
    EXPECT_EQ(fake->text(), "written");

    app.setClipboard(nullptr);   // a fresh default, not the double
    EXPECT_EQ(app.clipboard().text(), "");
}
