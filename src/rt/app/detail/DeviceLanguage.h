#pragma once
#include <string>
#include <string_view>

namespace rt::app::detail {

// The device language as the system knows it: "ja" for Japanese, "en" for everything else.
class DeviceLanguage {
public:
    static std::string detect();                          // SDL's preferred locales, then LC_ALL, LC_MESSAGES, LANG
    static std::string fromLocale(std::string_view name); // "ja_JP.UTF-8" -> "ja", "de-AT" -> "en"
};

}
