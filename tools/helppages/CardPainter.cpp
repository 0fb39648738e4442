#include "CardPainter.h"

#include "TextStamp.h"
#include "rt/draw/Shape.h"

namespace helppages {

namespace {

using Anchor = TextStamp::Anchor;
const char* const FONT = "Verdana";

}

std::string CardPainter::suitSymbol(int mark) {
    static const char* symbols[] = {"\u2665", "\u2666", "\u2660", "\u2663"};
    return symbols[mark & 3];
}

uint32_t CardPainter::suitColour(int mark) { return mark < 2 ? 0xD0302A : 0x1C1C1E; }

std::string CardPainter::numberText(int number) {
    static const char* numbers[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return numbers[number % 13];
}

std::shared_ptr<rt::draw::Sprite> CardPainter::blank(double width, double height, uint32_t edge) {
    auto card = std::make_shared<rt::draw::Sprite>();
    auto& g = card->graphics();
    g.beginFill(0x000000, 0.25);
    g.drawRoundRect(1, 2, width, height, width * 0.2);
    g.endFill();
    g.lineStyle(1, edge);
    g.beginFill(0xFFFFFF);
    g.drawRoundRect(0.5, 0.5, width - 1, height - 1, width * 0.2);
    g.endFill();
    return card;
}

std::shared_ptr<rt::draw::Sprite> CardPainter::face(int number, int mark, double width, double height) {
    auto card = blank(width, height, 0x9AA0A6);
    uint32_t colour = suitColour(mark);
    double corner = width * 0.34;
    TextStamp::put(*card, numberText(number), width * 0.26, 1, Anchor::Top, FONT, corner, colour, true);
    TextStamp::put(*card, suitSymbol(mark), width * 0.26, corner * 1.15, Anchor::Top, FONT, corner * 0.9, colour);
    TextStamp::put(*card, suitSymbol(mark), width * 0.6, height * 0.62, Anchor::Centre, FONT, width * 0.62, colour);
    return card;
}

std::shared_ptr<rt::draw::Sprite> CardPainter::back(double width, double height) {
    auto card = blank(width, height, 0x5F6368);
    auto pattern = std::make_shared<rt::draw::Shape>();
    auto& g = pattern->graphics();
    double m = width * 0.1;
    g.beginFill(0x1F4E9C);
    g.drawRoundRect(m, m, width - 2 * m, height - 2 * m, width * 0.12);
    g.endFill();
    const int across = 3, down = 4;
    double cellW = (width - 2 * m) / across, cellH = (height - 2 * m) / down;
    g.beginFill(0x8FB3EE);
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i) {
            double cx = m + (i + 0.5) * cellW, cy = m + (j + 0.5) * cellH;
            double r = cellW * 0.32;
            g.moveTo(cx, cy - r);
            g.lineTo(cx + r, cy);
            g.lineTo(cx, cy + r);
            g.lineTo(cx - r, cy);
            g.lineTo(cx, cy - r);
        }
    g.endFill();
    card->addChild(pattern);
    return card;
}

std::shared_ptr<rt::draw::Sprite> CardPainter::joker(double width, double height) {
    auto card = blank(width, height, 0x7B1FA2);
    auto frame = std::make_shared<rt::draw::Shape>();
    auto& g = frame->graphics();
    double m = width * 0.08;
    g.lineStyle(width * 0.04, 0x7B1FA2);
    g.drawRoundRect(m, m, width - 2 * m, height - 2 * m, width * 0.14);
    card->addChild(frame);
    TextStamp::put(*card, "\u2605", width / 2, height * 0.44, Anchor::Centre, FONT, width * 0.62, 0xF2B705);
    TextStamp::put(*card, "JOKER", width / 2, height * 0.74, Anchor::Top, FONT, width * 0.17, 0x7B1FA2, true);
    return card;
}

}
