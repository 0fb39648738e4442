#pragma once
#include "AtlasMetrics.h"
#include "RegionList.h"

namespace atlas {

// The card art the card sprite composes a card from: the blank face "card", the suit symbols
// "suite0".."suite3", the number glyphs "cardnor01".."cardnor13" (red) and "cardnob01".."cardnob13"
// (black), the Joker's face "card4_0" and the fallback selection frame "card_select".
//
// The sprite puts a number glyph in the top-left corner and the same glyph turned half round in
// the bottom-right one, so a glyph may fill the corner down to the card's middle line: the court
// cards carry half an emblem there, base on the middle line, which the turned copy completes.
class CardFaces {
public:
    static void addTo(RegionList& regions, const AtlasMetrics& m);

private:
    static Canvas blankFace(const AtlasMetrics& m);
    static Canvas suit(const AtlasMetrics& m, int mark);
    static Canvas numberGlyph(const AtlasMetrics& m, int number, bool red);
    static void courtEmblem(Canvas& c, const AtlasMetrics& m, int number, uint32_t color);
    static Canvas jokerFace(const AtlasMetrics& m);
    static Canvas selectFrame(const AtlasMetrics& m);
};

}
