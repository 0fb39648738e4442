#pragma once
#include <string>

namespace atlas {

// The sizes of everything in one atlas. The card art, the glyph cells and the counter digits are
// the sizes the game lays out with; the rest is chosen to fit the game's layouts (the counter
// plates between their neighbours, the toolbar buttons in the 80-unit large-screen panel, the
// balloon around its three cards).
struct AtlasMetrics {
    std::string name;
    int cardWidth;
    int cardHeight;
    int cornerRadius;
    int rankOffsetX;      // where the card sprite puts the number glyph
    int rankOffsetY;
    int suitSize;
    int charWidth;        // score-board glyphs
    int charHeight;
    int digitWidth;       // counter glyphs
    int digitHeight;
    int plateHeight;
    int plateWidthTime;
    int plateWidthMoves;
    int plateWidthJoker;
    int plateWidthUndo;
    int plateWidthHint;
    int plateWidthPoint;
    int plateIconWidth;   // the icon sits left of the digits
    int plateIconHeight;
    int plateDigitsX;
    int toolButton;
    int toolToggle;
    int badgeWidth;
    int badgeHeight;
    int screenIcon;
    int frameworkButtonWidth;    // the pause overlay's Resume and Menu
    int frameworkButtonHeight;
    int starSize;
    int logoWidth;
    int logoHeight;
    int balloonWidth;
    int balloonHeight;
    int balloonCardsX;    // left edge of the balloon's cards
    int balloonCardsTop;  // top of its upper card
    int balloonCardsStep; // rows of its cards

    // The number glyph may reach from its corner to the card's middle line.
    int rankWidth() const { return cardWidth - 2 * rankOffsetX; }
    int rankHeight() const { return cardHeight / 2 - rankOffsetY; }

    static AtlasMetrics small();
    static AtlasMetrics large();
};

}
