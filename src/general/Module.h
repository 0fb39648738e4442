#pragma once
#include <string>
#include <string_view>

// Static text, number and byte-data helpers shared by every part of the game.
class Module final {
public:
    Module() = delete;

    // Removes every LF, CR and TAB wherever it stands, then the spaces (U+0020 only) at both ends.
    static std::string trimString(std::string_view str);
};
