#pragma once
#include <memory>
#include <string>

#include "rt/draw/Sprite.h"

namespace helppages {

// Small playing cards for the help pictures, drawn as vectors with their origin at the top left.
// Marks follow the game: 0 hearts and 1 diamonds in red, 2 spades and 3 clubs in black.
class CardPainter {
public:
    static std::shared_ptr<rt::draw::Sprite> face(int number, int mark, double width, double height);
    static std::shared_ptr<rt::draw::Sprite> back(double width, double height);
    static std::shared_ptr<rt::draw::Sprite> joker(double width, double height);

    static std::string suitSymbol(int mark);
    static uint32_t suitColour(int mark);
    static std::string numberText(int number);   // 0 is the Ace, 12 the King

private:
    static std::shared_ptr<rt::draw::Sprite> blank(double width, double height, uint32_t edge);
};

}
