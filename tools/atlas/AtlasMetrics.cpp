/*
 * Supplies the two complete sets of pixel sizes that the atlas painters draw from. The large set
 * is not the small one multiplied by a single factor, so each value has to be chosen for its own
 * atlas.
 */
#include "AtlasMetrics.h"

namespace atlas {

// The integer fields have no defaults, so a field added to the struct must be set here and in
// large(), or it holds an indeterminate value. With these sizes the number glyph may take 42 - 2 *
// 3 = 36 by 56 / 2 - 4 = 24 pixels.
AtlasMetrics AtlasMetrics::small() {
    AtlasMetrics m;
    m.name = "texture_s";
    m.cardWidth = 42;
    m.cardHeight = 56;
    m.cornerRadius = 4;
    m.rankOffsetX = 3;
    m.rankOffsetY = 4;
    m.suitSize = 13;
    m.charWidth = 12;
    m.charHeight = 12;
    m.digitWidth = 9;
    m.digitHeight = 14;
    m.plateHeight = 24;
    m.plateWidthTime = 88;
    m.plateWidthMoves = 60;
    m.plateWidthJoker = 52;
    m.plateWidthUndo = 52;
    m.plateWidthHint = 52;
    m.plateWidthPoint = 96;
    m.plateIconWidth = 18;
    m.plateIconHeight = 20;
    m.plateDigitsX = 22;
    m.toolButton = 40;
    m.toolToggle = 32;
    m.badgeWidth = 13;
    m.badgeHeight = 17;
    m.screenIcon = 24;
    m.frameworkButtonWidth = 176;
    m.frameworkButtonHeight = 48;
    m.starSize = 32;
    m.logoWidth = 288;
    m.logoHeight = 52;
    m.balloonWidth = 144;
    m.balloonHeight = 120;
    m.balloonCardsX = 89;
    m.balloonCardsTop = 5;
    m.balloonCardsStep = 20;
    return m;
}

// Cards grow from 42 to 64 pixels wide, about 1.52 times, while the logo and the stars double. The
// number glyph's room becomes 64 - 2 * 5 = 54 by 86 / 2 - 6 = 37 pixels.
AtlasMetrics AtlasMetrics::large() {
    AtlasMetrics m;
    m.name = "texture_m";
    m.cardWidth = 64;
    m.cardHeight = 86;
    m.cornerRadius = 6;
    m.rankOffsetX = 5;
    m.rankOffsetY = 6;
    m.suitSize = 20;
    m.charWidth = 23;
    m.charHeight = 27;
    m.digitWidth = 18;
    m.digitHeight = 24;
    m.plateHeight = 40;
    m.plateWidthTime = 176;
    m.plateWidthMoves = 120;
    m.plateWidthJoker = 100;
    m.plateWidthUndo = 104;
    m.plateWidthHint = 104;
    m.plateWidthPoint = 192;
    m.plateIconWidth = 30;
    m.plateIconHeight = 32;
    m.plateDigitsX = 38;
    m.toolButton = 56;
    m.toolToggle = 64;
    m.badgeWidth = 19;
    m.badgeHeight = 25;
    m.screenIcon = 48;
    m.frameworkButtonWidth = 240;
    m.frameworkButtonHeight = 68;
    m.starSize = 64;
    m.logoWidth = 576;
    m.logoHeight = 104;
    m.balloonWidth = 208;
    m.balloonHeight = 176;
    m.balloonCardsX = 119;
    m.balloonCardsTop = 7;
    m.balloonCardsStep = 30;
    return m;
}

}
