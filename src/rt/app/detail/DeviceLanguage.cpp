/*
 * Takes the locale name from SDL or, when that is empty, from the environment, and reduces it to
 * one of two codes.
 */
#include "rt/app/detail/DeviceLanguage.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace rt::app::detail {

namespace {

std::string firstPreferredLocale() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    // The name is copied before the list is freed; a null list gives an empty name, which detect
    // takes as the cue to fall back.
    std::string name = locales && locales[0].language ? locales[0].language : "";
    SDL_free(locales);
    return name;
}

std::string localeFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) return value;
    }
    return "";
}

}

std::string DeviceLanguage::detect() {
    std::string name = firstPreferredLocale();
    return fromLocale(name.empty() ? localeFromEnvironment() : name);
}

std::string DeviceLanguage::fromLocale(std::string_view name) {
    // Without a separator the whole name is the code.
    const auto end = name.find_first_of("_-.@");
    const std::string_view code = name.substr(0, end);
    const bool japanese = code.size() == 2 && std::tolower(static_cast<unsigned char>(code[0])) == 'j' &&
                          std::tolower(static_cast<unsigned char>(code[1])) == 'a';
    return japanese ? "ja" : "en";
}

}
