/*
 * Switches SDL's text input on and off, with _active keeping repeated calls harmless, and unpacks
 * composition events.
 */
#include "rt/app/detail/TextInput.h"

#include <memory>

namespace rt::app::detail {

TextInput::TextInput() { SDL_StopTextInput(); }

TextInput::~TextInput() { stop(); }

void TextInput::start(const SDL_Rect& windowArea) {
    // The area is set first, so it is in place when input starts.
    moveTo(windowArea);
    if (!_active) SDL_StartTextInput();
    _active = true;
}

void TextInput::moveTo(const SDL_Rect& windowArea) { SDL_SetTextInputRect(&windowArea); }

void TextInput::stop() {
    if (_active) SDL_StopTextInput();
    _active = false;
}

std::optional<TextEditing> TextInput::editingOf(const SDL_Event& event) {
    if (event.type == SDL_TEXTEDITING) return TextEditing{event.edit.text, event.edit.start, event.edit.length};
    if (event.type != SDL_TEXTEDITING_EXT) return std::nullopt;
    // Takes ownership of the event's text, so an extended event must be passed here only once.
    const std::unique_ptr<char, decltype(&SDL_free)> text(event.editExt.text, &SDL_free);
    return TextEditing{text ? text.get() : "", event.editExt.start, event.editExt.length};
}

}
