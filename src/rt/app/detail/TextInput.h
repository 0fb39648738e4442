#pragma once
#include <SDL.h>

#include <optional>

#include "rt/app/Application.h"

namespace rt::app::detail {

// The platform's text input: whether the input method takes key presses and turns them into
// committed text and compositions, and where on the window its candidate list goes.
class TextInput {
public:
    TextInput();    // SDL switches text input on at start-up on a desktop; ours waits for a field
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    void start(const SDL_Rect& windowArea);
    void moveTo(const SDL_Rect& windowArea);   // the field moved while text input is on
    void stop();
    bool active() const { return _active; }

    // The composition an SDL_TEXTEDITING or SDL_TEXTEDITING_EXT event carries (the latter's
    // text is freed here); nothing for other events.
    static std::optional<TextEditing> editingOf(const SDL_Event& event);

private:
    bool _active = false;
};

}
