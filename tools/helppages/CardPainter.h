#pragma once
#include <string>

#include "AtlasArt.h"
#include "rt/draw/BitmapData.h"

namespace helppages {

// Playing cards for the help pictures, put together from the atlas regions as the game's card
// sprite puts them together on the table: the blank face, the suit in the top-right corner and
// the number glyph in the top-left one, each with a copy turned half round in the opposite corner.
// Marks follow the game: 0 hearts and 1 diamonds in red, 2 spades and 3 clubs in black.
class CardPainter {
public:
    explicit CardPainter(const AtlasArt& atlas) : _atlas(atlas) {}

    rt::draw::BitmapData face(int number, int mark) const;   // number 0 is the Ace, 12 the King
    rt::draw::BitmapData back() const;                       // the back a new player's game shows

private:
    const AtlasArt& _atlas;
};

}
