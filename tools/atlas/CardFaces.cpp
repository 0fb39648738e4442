#include "CardFaces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "Ink.h"
#include "JesterHat.h"
#include "Palette.h"
#include "Shapes.h"
#include "SuitSymbol.h"

namespace atlas {

namespace {

using rt::draw::Graphics;
using rt::draw::Matrix;
using rt::draw::TextFormat;

constexpr const char* RANKS[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
constexpr int JACK = 10;

std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Cap height of the corner index: big enough to read on a card overlapped down to its top strip.
int rankCapHeight(const AtlasMetrics& m) { return m.cardWidth >= 64 ? 19 : 12; }

TextFormat rankFormat(const AtlasMetrics& m, uint32_t color) {
    constexpr double PROBE = 40;
    TextFormat probe("_arial", PROBE, color, true);
    double size = PROBE * rankCapHeight(m) / Ink::text("K", probe).height();
    TextFormat format("_arial", size, color, true);
    format.letterSpacing = -size * 0.06;   // keeps "10" clear of the suit beside it
    return format;
}

void emblemOutline(Graphics& g, const AtlasMetrics& m) {
    g.lineStyle(m.cardWidth >= 64 ? 1.2 : 0.8, Palette::GOLD_DARK, 1, false, Graphics::ScaleMode::None);
}

// The emblems fill a 100 x 50 box, base on its bottom edge.
void kingCrown(Graphics& g, const AtlasMetrics& m, uint32_t color) {
    emblemOutline(g, m);
    g.beginGradientFill(Shapes::vertical(Palette::GOLD_LIGHT, Palette::GOLD_DARK, 0, 0, 100, 50));
    Shapes::polygon(g, {{10, 34}, {6, 8}, {30, 24}, {50, 4}, {70, 24}, {94, 8}, {90, 34}});
    g.endFill();
    g.beginGradientFill(Shapes::vertical(Palette::GOLD, Palette::GOLD_DARK, 0, 34, 100, 16));
    g.drawRect(10, 34, 80, 14);
    g.endFill();
    g.lineStyle(NAN);
    g.beginFill(color);
    for (double x : {28.0, 50.0, 72.0}) g.drawCircle(x, 41, 4.5);
    g.endFill();
}

// A tiara of three pearl-tipped points joined by scalloped arcs on a rounded band: lighter than
// the King's crown, and with fewer parts, so that it still reads in the Queen's smaller room.
void queenCrown(Graphics& g, const AtlasMetrics& m, uint32_t color) {
    emblemOutline(g, m);
    g.beginGradientFill(Shapes::vertical(Palette::GOLD_LIGHT, Palette::GOLD_DARK, 0, 0, 100, 50));
    g.moveTo(14, 38);
    g.lineTo(9, 14);
    g.curveTo(30, 34, 50, 8);
    g.curveTo(70, 34, 91, 14);
    g.lineTo(86, 38);
    g.lineTo(14, 38);
    g.endFill();
    g.beginGradientFill(Shapes::vertical(Palette::GOLD, Palette::GOLD_DARK, 0, 34, 100, 16));
    g.drawRoundRect(10, 34, 80, 14, 12);
    g.endFill();
    g.beginFill(0xFFFDF4);
    for (auto [x, y] : {std::pair{9.0, 11.0}, {50.0, 6.5}, {91.0, 11.0}}) g.drawCircle(x, y, 6.5);
    g.endFill();
    g.lineStyle(NAN);
    g.beginFill(color);
    g.drawCircle(50, 41, 4.5);
    g.endFill();
}

// A cap worn at a slant with a long plume: the turned copy sweeps the other way, so the doubled
// picture reads as two figures rather than one round shape, and apart from the crowns at a glance.
void jackCap(Graphics& g, const AtlasMetrics& m, uint32_t color) {
    emblemOutline(g, m);
    g.beginGradientFill(Shapes::vertical(0xFFFFFF, Palette::GOLD_LIGHT, 60, 0, 40, 40));
    g.moveTo(56, 30);
    g.curveTo(70, 2, 100, 1);
    g.curveTo(92, 22, 70, 34);
    g.lineTo(56, 30);
    g.endFill();
    g.beginFill(color);
    g.moveTo(6, 40);
    g.curveTo(0, 18, 30, 16);
    g.lineTo(58, 14);
    g.curveTo(80, 14, 80, 40);
    g.lineTo(6, 40);
    g.endFill();
    g.beginGradientFill(Shapes::vertical(Palette::GOLD_LIGHT, Palette::GOLD_DARK, 0, 36, 100, 14));
    g.drawRoundRect(4, 37, 84, 12, 10);
    g.endFill();
    g.lineStyle(NAN);
    g.beginFill(color);
    g.drawCircle(44, 43, 4);
    g.endFill();
}

}

Canvas CardFaces::blankFace(const AtlasMetrics& m) {
    int w = m.cardWidth, h = m.cardHeight, r = m.cornerRadius;
    Canvas c(w, h);
    Graphics g;
    g.lineStyle(1, Palette::FACE_EDGE);
    g.beginGradientFill(Shapes::vertical(Palette::FACE_TOP, Palette::FACE_BOTTOM, 0, 0, w, h));
    g.drawRoundRect(0.5, 0.5, w - 1, h - 1, 2 * r);
    g.endFill();
    c.paint(g);
    return c;
}

Canvas CardFaces::suit(const AtlasMetrics& m, int mark) {
    Canvas c(m.suitSize, m.suitSize);
    Graphics g;
    SuitSymbol::draw(g, mark, SuitSymbol::color(mark));
    c.paintIn(g, 0, 0, m.suitSize);
    return c;
}

int CardFaces::pictureTop(const AtlasMetrics& m, const TextFormat& format, int number) {
    constexpr int GAP = 2;
    // The suit stands in the opposite corner of the same strip, 3 pixels from the card's top.
    return std::max(3 + m.suitSize - m.rankOffsetY, placedRank(format, number).bottom()) + GAP;
}

CardFaces::PlacedRank CardFaces::placedRank(const TextFormat& format, int number) {
    Ink reference = Ink::text("10", format);
    Ink rank = Ink::text(RANKS[number], format);
    return {rank, (reference.width() - rank.width()) / 2, rank.top() - reference.top()};
}

// The crown (or the Jack's cap) fills the room below the index, its band on the middle line, so
// that the turned copy makes it double-headed as court figures are. The Queen's tail leaves her
// tiara a little less room than the King's crown.
void CardFaces::courtPicture(Canvas& c, const AtlasMetrics& m, int number, uint32_t color, int top) {
    const double cx = m.cardWidth / 2.0 - m.rankOffsetX, base = m.rankHeight();
    // A pixel is left for the outline's antialiasing above the drawing's box.
    const double eh = base - top - 1, ew = std::min((number == JACK + 1 ? 2.8 : 2.5) * eh, m.rankWidth() - 4.0);
    Graphics emblem;
    if (number == JACK) jackCap(emblem, m, color);
    else if (number == JACK + 1) queenCrown(emblem, m, color);
    else kingCrown(emblem, m, color);
    c.paint(emblem, Matrix{ew / 100, 0, 0, eh / 50, cx - ew / 2, top + 1.0});
}

Canvas CardFaces::numberGlyph(const AtlasMetrics& m, int number, bool red) {
    uint32_t color = red ? Palette::RED : Palette::BLACK;
    Canvas c(m.rankWidth(), m.rankHeight());
    TextFormat format = rankFormat(m, color);
    if (number >= JACK) courtPicture(c, m, number, color, pictureTop(m, format, number));
    PlacedRank rank = placedRank(format, number);
    c.stamp(rank.ink, rank.x, rank.y);
    return c;
}

Canvas CardFaces::jokerFace(const AtlasMetrics& m) {
    int w = m.cardWidth, h = m.cardHeight;
    Canvas c = blankFace(m);
    Graphics hat;
    JesterHat::draw(hat);
    double size = w * 0.78;
    c.paintIn(hat, (w - size) / 2, (h - size) / 2 + h * 0.02, size);

    TextFormat probe("_arial", 40, Palette::JOKER, true);
    double fit = 40 * (w - 2 * m.rankOffsetX - 4) / Ink::text("JOKER", probe).width();
    Ink word = Ink::text("JOKER", TextFormat("_arial", fit, Palette::JOKER, true));
    int x = (w - word.width()) / 2, y = m.rankOffsetY;
    c.stamp(word, x, y);
    // The same word turned half round at the foot, as the number glyphs are on the other cards.
    c.paintBitmap(word.bitmap(), Matrix{-1, 0, 0, -1, double(w - x), double(h - y)}, false);
    return c;
}

Canvas CardFaces::selectFrame(const AtlasMetrics& m) {
    int w = m.cardWidth, h = m.cardHeight, b = m.cardWidth / 10, r = m.cornerRadius;
    Canvas c(w, h);
    Graphics g;
    g.beginFill(0xFFC21A, 0.9);
    g.drawRoundRect(0, 0, w, h, 2 * r);
    g.drawRoundRect(b, b, w - 2 * b, h - 2 * b, std::max(2, 2 * r - b));
    g.endFill();
    g.lineStyle(1, 0xC4700A);
    g.drawRoundRect(0.5, 0.5, w - 1, h - 1, 2 * r);
    g.drawRoundRect(b - 0.5, b - 0.5, w - 2 * b + 1, h - 2 * b + 1, std::max(2, 2 * r - b));
    c.paint(g);
    return c;
}

void CardFaces::addTo(RegionList& regions, const AtlasMetrics& m) {
    regions.add("card", blankFace(m));
    for (int mark = 0; mark < 4; ++mark) regions.add("suite" + std::to_string(mark), suit(m, mark));
    for (int red = 1; red >= 0; --red) {
        for (int n = 0; n < 13; ++n) {
            regions.add((red ? "cardnor" : "cardnob") + twoDigits(n + 1), numberGlyph(m, n, red));
        }
    }
    regions.add("card4_0", jokerFace(m));
    regions.add("card_select", selectFrame(m));
}

}
