/*
 * Composes the help pages' pictures from atlas regions, vector shapes and text stamps, and renders
 * them to bitmaps. The table picture is one sprite: felt and toolbar bar go into its own graphics,
 * while cards, labels, frame and arrow are added as children, later ones over earlier ones.
 * Positions come from the shared layout constants, so the column, stock, waste and toolbar helpers
 * line up without passing measurements around, except for the finished run, whose extent
 * drawColumn reports back.
 */
#include "HelpPictures.h"

#include <cmath>
#include <vector>

#include "CardPainter.h"
#include "TextStamp.h"
#include "general/CloseButtonArt.h"
#include "rt/draw/Shape.h"

namespace helppages {

namespace {

using rt::draw::BitmapData;
using rt::draw::Graphics;
using rt::draw::Matrix;
using rt::draw::Sprite;
using Anchor = TextStamp::Anchor;

constexpr double WIDTH = 640;
constexpr double TABLE_HEIGHT = 372;
constexpr double TOOLBAR_HEIGHT = 96;
constexpr double CARD_W = 42, CARD_H = 56;   // the small atlas's cards, shown pixel for pixel
constexpr double COLUMN_STEP = 50, COLUMN_X = 14, COLUMN_Y = 40;
constexpr double DOWN_STEP = 7, UP_STEP = 18;
// The stock stands 16 pixels past the tenth column step: 14 + 500 + 16 = 530. The waste shares its
// x and starts at y 190.
constexpr double STOCK_X = COLUMN_X + COLUMN_STEP * 10 + 16, WASTE_Y = COLUMN_Y + 150;
constexpr double BUTTON_TOP = 8;
constexpr uint32_t GOLD = 0xF2C14E;

BitmapData rendered(const rt::draw::DisplayObject& picture, int width, int height) {
    BitmapData out(width, height, true, 0);
    out.draw(picture, Matrix{}, true);
    return out;
}

struct Column {
    int faceDown;
    std::vector<std::pair<int, int>> faceUp;   // number, mark; from the deepest card to the top
};

// A game part-way through, with a finished run in the third column.
std::vector<Column> exampleColumns() {
    // The run goes from number 12 down to 0, thirteen cards of mark 2; overview recognises it by
    // that count alone.
    std::vector<std::pair<int, int>> run;
    for (int n = 12; n >= 0; --n) run.push_back({n, 2});
    return {
        {3, {{8, 2}, {7, 2}}}, {2, {{12, 0}, {11, 2}}}, {1, run},     {4, {{4, 0}}},
        {0, {}},               {3, {{9, 2}, {8, 0}}},   {2, {{6, 3}}}, {4, {{10, 1}, {9, 3}, {8, 1}}},
        {3, {{3, 2}, {2, 2}, {1, 2}}}, {5, {{5, 1}}},
    };
}

// The picture pixel for pixel with its top-left corner at (x, y), whole pixels.
void place(Sprite& parent, const BitmapData& picture, double x, double y) {
    auto shape = std::make_shared<rt::draw::Shape>();
    // The fill's matrix and the rectangle use the same rounded corner, so the bitmap's first pixel
    // falls on the rectangle's corner. Moving one without the other would shift the art inside its
    // frame.
    const Matrix at{1, 0, 0, 1, std::round(x), std::round(y)};
    shape->graphics().beginBitmapFill(picture, at, false, false);
    shape->graphics().drawRect(at.tx, at.ty, picture.width(), picture.height());
    shape->graphics().endFill();
    parent.addChild(shape);
}

void drawFelt(Sprite& picture) {
    Graphics::Gradient felt;
    felt.type = Graphics::GradientType::Radial;
    felt.colors = {0x2E8B4A, 0x145C2C};
    felt.alphas = {1, 1};
    felt.ratios = {0, 255};
    // The box is larger than the table but centred on it: 768 wide from -64 puts the middle at
    // 320, and 595.2 high from -111.6 puts it at 186. The darker rim colour therefore lies mostly
    // outside the picture.
    felt.matrix = Matrix::createGradientBox(WIDTH * 1.2, TABLE_HEIGHT * 1.6, 0, -WIDTH * 0.1, -TABLE_HEIGHT * 0.3);
    auto& g = picture.graphics();
    g.beginGradientFill(felt);
    // The extra 16 pixels carry the felt down to y 388, exactly where drawToolbar starts its bar.
    g.drawRoundRect(0, 0, WIDTH, TABLE_HEIGHT + 16, 24);
    g.endFill();
}

// Returns the y of the topmost face-up card, or of the slot when the column is empty. Cards are
// placed from the deepest up, so each covers all but a strip of the one before. The finished run
// has one face-down card: its face-up cards start at 47, y ends at 47 + 13 * 18 = 281, and
// stepping back 18 gives 263.
double drawColumn(Sprite& picture, const CardPainter& cards, const Column& column, double x) {
    double y = COLUMN_Y;
    if (column.faceDown == 0 && column.faceUp.empty()) {
        auto slot = std::make_shared<rt::draw::Shape>();
        slot->graphics().lineStyle(1.5, 0xFFFFFF, 0.55);
        slot->graphics().drawRoundRect(x + 0.5, y + 0.5, CARD_W - 1, CARD_H - 1, 8);
        picture.addChild(slot);
        return y;
    }
    for (int i = 0; i < column.faceDown; ++i, y += DOWN_STEP) place(picture, cards.back(), x, y);
    for (auto [number, mark] : column.faceUp) {
        place(picture, cards.face(number, mark), x, y);
        y += UP_STEP;
    }
    return y - UP_STEP;
}

void drawArrow(Sprite& picture, double fromX, double fromY, double toX, double toY) {
    auto arrow = std::make_shared<rt::draw::Shape>();
    auto& g = arrow->graphics();
    g.lineStyle(3, GOLD);
    g.moveTo(fromX, fromY);
    // With the control point at (toX, fromY) the curve leaves level and arrives upright. It stops
    // 8 below the tip, inside the 10-pixel head, so the stroke's end is hidden. The head points
    // up, so the target must lie above the start.
    g.curveTo(toX, fromY, toX, toY + 8);
    // Ends the stroke, so that the head is a plain fill and stays as sharp and narrow as its three
    // points.
    g.lineStyle(NAN);
    g.beginFill(GOLD);
    g.moveTo(toX - 7, toY + 10);
    g.lineTo(toX, toY);
    g.lineTo(toX + 7, toY + 10);
    g.lineTo(toX - 7, toY + 10);
    g.endFill();
    picture.addChild(arrow);
}

// A gold frame round the finished run, its note, and the run's way to the waste.
void drawRunNote(Sprite& picture, const HelpTexts& texts, double x, double top, double bottom) {
    auto frame = std::make_shared<rt::draw::Shape>();
    auto& g = frame->graphics();
    g.lineStyle(3, GOLD);
    // Leaves 5 pixels round the whole run. As bottom is the top edge of the last card, its height
    // is added: for 47 and 263 the frame runs from 42 to 324.
    g.drawRoundRect(x - 5, top - 5, CARD_W + 10, bottom + CARD_H - top + 10, 12);
    picture.addChild(frame);
    auto note = TextStamp::make(texts.run, texts.font, 15, GOLD, true);
    note->setX(x - 8);
    note->setY(bottom + CARD_H + 10);
    // Measured only after the note is placed, since the arrow starts 8 pixels beyond its right
    // edge, wherever the language's wording ends.
    double noteEnd = note->x() + note->width(), noteMiddle = note->y() + note->height() / 2;
    picture.addChild(note);
    drawArrow(picture, noteEnd + 8, noteMiddle, STOCK_X + CARD_W / 2 + 3, WASTE_Y + CARD_H + 30);
}

void drawStockAndWaste(Sprite& picture, const CardPainter& cards, const HelpTexts& texts) {
    // Each back lies 2 pixels right of and below the last, so the pile is 6 pixels wider than a
    // card. The 3 added to the label and waste positions centres them under the pile.
    for (int i = 0; i < 4; ++i) place(picture, cards.back(), STOCK_X + i * 2, COLUMN_Y + i * 2);
    TextStamp::put(picture, texts.stock, STOCK_X + CARD_W / 2 + 3, COLUMN_Y + CARD_H + 10, Anchor::Top, texts.font, 14,
                   0xFFFFFF, true);
    place(picture, cards.face(12, 2), STOCK_X + 3, WASTE_Y);
    TextStamp::put(picture, texts.waste, STOCK_X + CARD_W / 2 + 3, WASTE_Y + CARD_H + 8, Anchor::Top, texts.font, 14,
                   0xFFFFFF, true);
}

// A new game's three Joker badges on the Joker button, where the game puts them: the first one
// 12 pixels in from the button's left edge, each later one 4 pixels further left and over it.
void drawJokerBadges(Sprite& picture, const AtlasArt& large, double buttonLeft, double buttonTop) {
    const BitmapData badge = large.region("btn_joker");
    for (int n = 0; n < 3; ++n) place(picture, badge, buttonLeft + 12 - 4 * n, buttonTop);
}

// The game's toolbar: its black bar with the six buttons as the atlas draws them, each named below.
void drawToolbar(Sprite& picture, const AtlasArt& large, const HelpTexts& texts) {
    const double top = TABLE_HEIGHT + 16;
    auto& g = picture.graphics();
    g.beginFill(0x000000);
    g.drawRect(0, top, WIDTH, TOOLBAR_HEIGHT);
    g.endFill();
    // The width is shared equally, about 106.7 pixels a button, with each button and its label
    // centred in its share. The loop index also picks the label, so HelpTexts::buttons must keep
    // the order of TOOLBAR_BUTTONS.
    const double pitch = WIDTH / double(HelpPictures::TOOLBAR_BUTTONS.size());
    for (size_t i = 0; i < HelpPictures::TOOLBAR_BUTTONS.size(); ++i) {
        const BitmapData button = large.region(HelpPictures::TOOLBAR_BUTTONS[i]);
        const double cx = pitch * (double(i) + 0.5), left = std::round(cx - button.width() / 2.0);
        place(picture, button, left, top + BUTTON_TOP);
        if (i == 0) drawJokerBadges(picture, large, left, top + BUTTON_TOP);
        TextStamp::put(picture, texts.buttons[i], cx, top + BUTTON_TOP + button.height() + 4, Anchor::Top, texts.font, 14,
                       0xE8EAED);
    }
}

}

BitmapData HelpPictures::close() {
    constexpr double SIDE = 45;   // with its shadow, 48 pixels
    Sprite picture;
    CloseButtonArt::draw(picture.graphics(), SIDE);
    return rendered(picture, 48, 48);
}

// The mark goes straight into the region name; one the atlas does not hold makes AtlasArt::region
// throw.
BitmapData HelpPictures::suit(int mark) const { return _large.region("suite" + std::to_string(mark)); }

BitmapData HelpPictures::joker() const { return _large.region("card4_0"); }

BitmapData HelpPictures::overview(const HelpTexts& texts) const {
    const CardPainter cards(_small);
    Sprite picture;
    drawFelt(picture);
    TextStamp::put(picture, texts.tableau, COLUMN_X, 10, Anchor::TopLeft, texts.font, 15, 0xFFFFFF, true);
    auto columns = exampleColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        double x = COLUMN_X + COLUMN_STEP * double(i);
        double topCard = drawColumn(picture, cards, columns[i], x);
        if (columns[i].faceUp.size() == 13)
            drawRunNote(picture, texts, x, COLUMN_Y + DOWN_STEP * columns[i].faceDown, topCard);
    }
    drawStockAndWaste(picture, cards, texts);
    drawToolbar(picture, _large, texts);
    return rendered(picture, int(WIDTH), int(TABLE_HEIGHT + 16 + TOOLBAR_HEIGHT));
}

}
