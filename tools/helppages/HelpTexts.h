#pragma once
#include <array>
#include <string>

namespace helppages {

// The words drawn into the help pictures, in one language.
struct HelpTexts {
    std::string language;   // "en" or "ja", as in the file names
    std::string font;
    std::string tableau;
    std::string stock;
    std::string waste;
    std::string run;        // the note on a complete run
    std::array<std::string, 6> buttons;   // in the toolbar's order: Joker, Undo, Hint, New, Menu, Settings

    static HelpTexts english();
    static HelpTexts japanese();
};

}
