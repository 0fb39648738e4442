#pragma once
#include <cstdint>

#include "rt/draw/Graphics.h"

namespace atlas {

// The four suit outlines, each filling a 100 x 100 box. Marks 0 and 1 (hearts, diamonds) are
// the red suits, 2 and 3 (spades, clubs) the black ones, as the game colours its number glyphs.
class SuitSymbol {
public:
    static constexpr int HEART = 0;
    static constexpr int DIAMOND = 1;
    static constexpr int SPADE = 2;
    static constexpr int CLUB = 3;

    static bool isRed(int mark) { return mark == HEART || mark == DIAMOND; }
    static uint32_t color(int mark);
    static void draw(rt::draw::Graphics& g, int mark, uint32_t color, double alpha = 1);
};

}
