/*
 * Builds each button in a released and a pressed picture by painting a toolbar face and stamping a
 * symbol and a word on it. Both states share one layout calculation, and the pressed flag selects
 * the ink colour and is handed on to the face and the stamping.
 */
#include "FrameworkButtonArt.h"

#include <string>

#include "Palette.h"
#include "ToolbarArt.h"

namespace atlas {

Canvas FrameworkButtonArt::button(const AtlasMetrics& m, Pictogram::Kind kind, const char* word, bool pressed) {
    const int w = m.frameworkButtonWidth, h = m.frameworkButtonHeight;
    Canvas c(w, h);
    ToolbarArt::face(c, pressed, false);
    const uint32_t inkColor = pressed ? ToolbarArt::PRESSED_INK : Palette::WHITE;
    const double symbolSize = h * 0.42, gap = h * 0.2;
    Ink symbol = Pictogram::render(kind, inkColor, symbolSize);
    // The word's size follows the height alone, so a longer word needs a wider button.
    Ink text = Ink::text(word, rt::draw::TextFormat("_arial", h * 0.46, inkColor, true));
    // Symbol and word as one group, centred on the face.
    const double groupWidth = symbolSize + gap + text.width();
    // With h 50 the symbol takes 21 and the gap 10; a word 70 wide makes a group of 101, which
    // starts at 29.5 on a width of 160.
    const double left = (w - groupWidth) / 2;
    // Inks, not their boxes, are centred, so the symbol and the word's capitals line up.
    ToolbarArt::stampRaised(c, symbol, pressed, left + (symbolSize - symbol.width()) / 2 - symbol.left(),
                            (h - symbol.height()) / 2.0 - symbol.top());
    ToolbarArt::stampRaised(c, text, pressed, left + symbolSize + gap - text.left(), (h - text.height()) / 2.0 - text.top());
    return c;
}

void FrameworkButtonArt::addTo(RegionList& regions, const AtlasMetrics& m) {
    struct Button {
        int style;
        Pictogram::Kind kind;
        const char* word;
    };
    constexpr Button BUTTONS[] = {{STYLE_MENU, Pictogram::Kind::Menu, "Menu"}, {STYLE_RESUME, Pictogram::Kind::Play, "Resume"}};
    for (const Button& b : BUTTONS) {
        // The style number is part of the region name, so style 10 yields "__QuorvaneButton10" and
        // "__QuorvaneButtonDown10".
        regions.add("__QuorvaneButton" + std::to_string(b.style), button(m, b.kind, b.word, false));
        regions.add("__QuorvaneButtonDown" + std::to_string(b.style), button(m, b.kind, b.word, true));
    }
}

}
