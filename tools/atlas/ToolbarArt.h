#pragma once
#include <cstdint>

#include "AtlasMetrics.h"
#include "Pictogram.h"
#include "RegionList.h"

namespace atlas {

// The toolbar's six buttons "toolbtn_*" with their pressed forms "toolbtn_*2", the toggle that
// shows and hides the toolbar "btn_toolbar" / "btn_toolbar2", and the Joker badge "btn_joker".
class ToolbarArt {
public:
    static constexpr uint32_t PRESSED_INK = 0x402300;   // symbols and words on a pressed face

    static void addTo(RegionList& regions, const AtlasMetrics& m);
    // The slate face (amber when pressed) with a sheen, filling the canvas: round or a rounded box.
    static void face(Canvas& c, bool pressed, bool round);
    // Ink with its top-left at (x, y): with a drop shadow when up, moved a pixel in when pressed.
    static void stampRaised(Canvas& c, const Ink& ink, bool pressed, double x, double y);

private:
    // The Joker button leaves its top-left corner to the badges the game puts there.
    static Canvas button(const AtlasMetrics& m, Pictogram::Kind kind, bool pressed, bool clearCorner);
    static Canvas toggle(const AtlasMetrics& m, bool pressed);
    static Canvas badge(const AtlasMetrics& m);
};

}
