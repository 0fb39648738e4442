#include "CardFaces.h"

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

void emblemOutline(Graphics& g, const AtlasMetrics& m, uint32_t color) {
    g.lineStyle(m.cardWidth >= 64 ? 1.3 : 1, color, 1, false, Graphics::ScaleMode::None);
}

// The emblems fill a 100 x 50 box, base on its bottom edge.
void kingCrown(Graphics& g, const AtlasMetrics& m, uint32_t color) {
    emblemOutline(g, m, color);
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

void queenCrown(Graphics& g, const AtlasMetrics& m, uint32_t color) {
    emblemOutline(g, m, color);
    g.beginGradientFill(Shapes::vertical(Palette::GOLD_LIGHT, Palette::GOLD_DARK, 0, 0, 100, 50));
    Shapes::polygon(g, {{14, 38}, {12, 20}, {26, 30}, {31, 12}, {41, 28}, {50, 6}, {59, 28}, {69, 12}, {74, 30},
                        {88, 20}, {86, 38}});
    g.endFill();
    g.beginGradientFill(Shapes::vertical(Palette::GOLD, Palette::GOLD_DARK, 0, 36, 100, 14));
    g.drawRoundRect(12, 36, 76, 13, 8);
    g.endFill();
    g.beginFill(0xFFFDF4);
    for (auto [x, y] : {std::pair{12.0, 18.0}, {31.0, 10.0}, {50.0, 5.0}, {69.0, 10.0}, {88.0, 18.0}}) {
        g.drawCircle(x, y, 5.5);
    }
    g.endFill();
    g.lineStyle(NAN);
    g.beginFill(color);
    g.drawCircle(50, 42.5, 4.5);
    g.endFill();
}

// A beret worn at a slant with a long plume, so that the turned copy reads as a second figure.
void jackCap(Graphics& g, const AtlasMetrics& m, uint32_t color) {
    emblemOutline(g, m, color);
    g.beginGradientFill(Shapes::vertical(Palette::GOLD_LIGHT, Palette::GOLD, 55, 0, 45, 36));
    g.moveTo(58, 24);
    g.curveTo(80, -4, 100, 0);
    g.curveTo(94, 22, 68, 34);
    g.lineTo(58, 24);
    g.endFill();
    g.beginFill(color);
    g.moveTo(6, 50);
    g.curveTo(0, 14, 38, 10);
    g.curveTo(78, 8, 80, 44);
    g.lineTo(6, 50);
    g.endFill();
    g.lineStyle(NAN);
    g.beginFill(Palette::GOLD_LIGHT);
    g.drawCircle(44, 24, 5);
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

void CardFaces::courtEmblem(Canvas& c, const AtlasMetrics& m, int number, uint32_t color) {
    bool large = m.cardWidth >= 64;
    double cx = m.cardWidth / 2.0 - m.rankOffsetX, base = m.rankHeight();
    double pw = large ? 42 : 26, ph = large ? 19 : 12, r = large ? 5 : 3;
    double x0 = cx - pw / 2 + 0.5, x1 = cx + pw / 2 - 0.5, top = base - ph + 0.5;
    Graphics panel;
    panel.lineStyle(1, color, 0.7);
    panel.beginFill(color == Palette::RED ? 0xFBE6E2 : 0xE6E9F0);
    panel.moveTo(x0, base + 1);
    panel.lineTo(x0, top + r);
    panel.curveTo(x0, top, x0 + r, top);
    panel.lineTo(x1 - r, top);
    panel.curveTo(x1, top, x1, top + r);
    panel.lineTo(x1, base + 1);
    panel.endFill();
    c.paint(panel);

    double ew = large ? 36 : 21, eh = large ? 16 : 9;
    Graphics emblem;
    if (number == JACK) jackCap(emblem, m, color);
    else if (number == JACK + 1) queenCrown(emblem, m, color);
    else kingCrown(emblem, m, color);
    c.paint(emblem, Matrix{ew / 100, 0, 0, eh / 50, cx - ew / 2, base - eh - 1});
}

Canvas CardFaces::numberGlyph(const AtlasMetrics& m, int number, bool red) {
    uint32_t color = red ? Palette::RED : Palette::BLACK;
    Canvas c(m.rankWidth(), m.rankHeight());
    if (number >= JACK) courtEmblem(c, m, number, color);
    TextFormat format = rankFormat(m, color);
    Ink reference = Ink::text("10", format);
    Ink rank = Ink::text(RANKS[number], format);
    int column = reference.width();
    int x = (column - rank.width()) / 2;
    c.stamp(rank.outlined(0xFFFFFF, 1, 0.6), x - 1, rank.top() - reference.top());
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
