#pragma once
#include "AtlasMetrics.h"
#include "Ink.h"
#include "RegionList.h"
#include "rt/draw/TextFormat.h"

namespace atlas {

// The card art the card sprite composes a card from: the blank face "card", the suit symbols
// "suite0".."suite3", the number glyphs "cardnor01".."cardnor13" (red) and "cardnob01".."cardnob13"
// (black), the Joker's face "card4_0" and the fallback selection frame "card_select".
//
// The sprite puts a number glyph in the top-left corner and the same glyph turned half round in
// the bottom-right one, so a glyph may fill the corner down to the card's middle line: the court
// cards carry half a framed picture there, below the index and clear of it, which the turned copy
// completes into a double-headed picture across the card's middle.
class CardFaces {
public:
    static void addTo(RegionList& regions, const AtlasMetrics& m);

private:
    static Canvas blankFace(const AtlasMetrics& m);
    static Canvas suit(const AtlasMetrics& m, int mark);
    static Canvas numberGlyph(const AtlasMetrics& m, int number, bool red);
    struct PlacedRank {
        Ink ink;
        int x, y;    // of the ink's top-left corner in the glyph
        int bottom() const { return y + ink.height(); }
    };
    static PlacedRank placedRank(const rt::draw::TextFormat& format, int number);
    // The first row of a court picture: clear of its index and of the suit beside it.
    static int pictureTop(const AtlasMetrics& m, const rt::draw::TextFormat& format, int number);
    static void courtPicture(Canvas& c, const AtlasMetrics& m, int number, uint32_t color, int top);
    static Canvas jokerFace(const AtlasMetrics& m);
    static Canvas selectFrame(const AtlasMetrics& m);
};

}
