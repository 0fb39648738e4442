#include "CardPainter.h"

#include "rt/draw/Matrix.h"

namespace helppages {

namespace {

using rt::draw::BitmapData;

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The picture laid over the card with its top-left corner at (x, y); turned, it spins half a turn
// about that corner, as the sprite turns its bottom copies.
void lay(BitmapData& card, const BitmapData& part, int x, int y, bool turned = false) {
    card.draw(part, turned ? rt::draw::Matrix{-1, 0, 0, -1, double(x), double(y)} : rt::draw::Matrix{1, 0, 0, 1, double(x), double(y)});
}

}

BitmapData CardPainter::face(int number, int mark) const {
    BitmapData card = _atlas.region("card");
    const BitmapData suit = _atlas.region("suite" + std::to_string(mark));
    const BitmapData glyph = _atlas.region((mark <= 1 ? "cardnor" : "cardnob") + twoDigits(number + 1));
    const int w = card.width(), h = card.height();
    // The sprite's corner offsets of the number glyph, by card size.
    const int ox = w >= 64 ? 5 : 3, oy = w >= 64 ? 6 : 4;
    lay(card, suit, w - 2 - suit.width(), 3);
    lay(card, suit, 2 + suit.width(), h - 3, true);
    lay(card, glyph, ox, oy);
    lay(card, glyph, w - ox, h - oy, true);
    return card;
}

BitmapData CardPainter::back() const { return _atlas.region("card_back00"); }

}
