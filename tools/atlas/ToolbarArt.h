#pragma once
#include "AtlasMetrics.h"
#include "Pictogram.h"
#include "RegionList.h"

namespace atlas {

// The toolbar's six buttons "toolbtn_*" with their pressed forms "toolbtn_*2", the toggle that
// shows and hides the toolbar "btn_toolbar" / "btn_toolbar2", and the Joker badge "btn_joker".
class ToolbarArt {
public:
    static void addTo(RegionList& regions, const AtlasMetrics& m);

private:
    // The Joker button leaves its top-left corner to the badges the game puts there.
    static Canvas button(const AtlasMetrics& m, Pictogram::Kind kind, bool pressed, bool clearCorner);
    static Canvas toggle(const AtlasMetrics& m, bool pressed);
    static Canvas badge(const AtlasMetrics& m);
};

}
