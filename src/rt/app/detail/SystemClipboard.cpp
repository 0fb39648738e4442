#include "rt/app/detail/SystemClipboard.h"

#include <SDL.h>

#include <memory>

#include "rt/app/Application.h"

namespace rt::app::detail {

std::string SystemClipboard::text() const {
    // SDL hands back an allocated string even when the clipboard is empty or unreadable.
    const std::unique_ptr<char, decltype(&SDL_free)> held(SDL_GetClipboardText(), &SDL_free);
    return held ? std::string(held.get()) : std::string();
}

void SystemClipboard::setText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) trace(std::string("cannot write the clipboard: ") + SDL_GetError());
}

}
