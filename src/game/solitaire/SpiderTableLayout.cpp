/*
 * Turns a screen's size, density, layout type and stock side into the named positions and sizes
 * the table is drawn with, and spaces the cards of a column. compute sets uiScale and panelSize
 * first, since the placing methods multiply by them, and runs placeCounters before placeBanner,
 * which reads the time plate's position back. tableauOffsetY stands apart: it works only from its
 * arguments.
 */
#include "game/solitaire/SpiderTableLayout.h"

#include <algorithm>
#include <array>
#include <string>

using rt::gpu::Point;

namespace {

// These values index PLATES and TABLEAU_TOP directly, so they must match the order of those
// tables.
constexpr int SMALL_PORTRAIT = ComMobileSolitaire::LAYOUTTYPE_SMALL_PORTRAIT;
constexpr int SMALL_LANDSCAPE = ComMobileSolitaire::LAYOUTTYPE_SMALL_LANDSCAPE;
constexpr int LARGE_PORTRAIT = ComMobileSolitaire::LAYOUTTYPE_LARGE_PORTRAIT;
constexpr int LARGE_LANDSCAPE = ComMobileSolitaire::LAYOUTTYPE_LARGE_LANDSCAPE;

// The six counters in plate order: the plate's and icon's key stem, then the counter's name.
struct CounterKeys {
    // The stem "Time" with the counter "time" gives the keys baseTimePos, iconTimePos, timePos and
    // timeSize.
    const char* stem;
    const char* counter;
};
constexpr std::array<CounterKeys, 6> COUNTERS = {{
    {"Time", "time"}, {"Moves", "moves"}, {"Joker", "usedJoker"},
    {"Undo", "undoCount"}, {"Hints", "hints"}, {"Coins", "coins"},
}};

using Plates = std::array<Point, 6>;
// Plate top-lefts in design units, by layout type, stock on the left [0] or right [1]. The large
// landscape score plate stands in a screen corner instead (see placeCounters).
const std::array<std::array<Plates, 2>, 4> PLATES = {{
    {{{{{78, 58}, {167, 58}, {229, 58}, {78, 84}, {131, 84}, {186, 84}}},
      {{{39, 58}, {128, 58}, {190, 58}, {39, 84}, {92, 84}, {147, 84}}}}},
    {{{{{63, 53}, {152, 53}, {214, 53}, {269, 53}, {322, 53}, {377, 53}}},
      {{{8, 53}, {97, 53}, {159, 53}, {214, 53}, {267, 53}, {322, 53}}}}},
    {{{{{224, 114}, {404, 114}, {530, 114}, {224, 166}, {332, 166}, {440, 166}}},
      {{{14, 114}, {194, 114}, {320, 114}, {14, 166}, {122, 166}, {230, 166}}}}},
    {{{{{234, 110}, {414, 110}, {540, 110}, {648, 110}, {756, 110}, {0, 0}}},
      {{{108, 110}, {288, 110}, {414, 110}, {522, 110}, {630, 110}, {0, 0}}}}},
}};

// icon and digits are offsets from the plate's corner and get scaled; glyph is stored as it
// stands, unscaled.
struct CounterParts {
    Point icon;
    Point digits;
    Point glyph;
};
constexpr CounterParts SMALL_PARTS{{2, 2}, {22, 5}, {9, 14}};
constexpr CounterParts LARGE_PARTS{{6, 4}, {38, 6}, {18, 24}};

constexpr std::array<double, 4> TABLEAU_TOP = {116, 78, 232, 156};

// Only the offset is scaled, because the base is already in screen units.
Point offset(Point base, Point by, double scale) { return {base.x + by.x * scale, base.y + by.y * scale}; }

}

bool SpiderTableLayout::isLarge(int layoutType) { return layoutType == LARGE_PORTRAIT || layoutType == LARGE_LANDSCAPE; }

Point SpiderTableLayout::designSize(int layoutType) {
    switch (layoutType) {
    case SMALL_LANDSCAPE: return {480, 320};
    case LARGE_PORTRAIT: return {640, 960};
    case LARGE_LANDSCAPE: return {960, 640};
    default: return {320, 480};
    }
}

SpiderTableLayout SpiderTableLayout::compute(const Screen& screen) {
    SpiderTableLayout table;
    const Point design = designSize(screen.layoutType);
    // The smaller ratio lets the whole design fit: 750 by 1334 in small portrait gives min(2.34,
    // 2.78) = 2.34.
    table.uiScale = std::min(screen.width / design.x, screen.height / design.y);
    // dpi / 25.4 is dots per millimetre, so the thresholds are 3 mm and 1 mm, cut to whole pixels:
    // 18 and 6 at 160 dpi.
    table.zoomingThreshold = int(screen.dpi / 25.4 * 3);
    table.clickThreshold = int(screen.dpi / 25.4);
    table.titleBtnY = 128.0 * screen.height / 430;
    table.titleBtnRange = 58.0 * screen.height / 430;
    table.panelSize = int(PANEL_DESIGN_SIZE * table.uiScale);
    table.set("charSize", isLarge(screen.layoutType) ? Point{23, 27} : Point{12, 12});
    table.placeCounters(screen);
    table.placeCards(screen);
    table.placeBanner(screen);
    return table;
}

void SpiderTableLayout::placeCounters(const Screen& screen) {
    const bool large = isLarge(screen.layoutType);
    const CounterParts& parts = large ? LARGE_PARTS : SMALL_PARTS;
    const Plates& plates = PLATES[screen.layoutType][screen.stockRight ? 1 : 0];
    for (size_t i = 0; i < COUNTERS.size(); ++i) {
        Point plate{plates[i].x * uiScale, plates[i].y * uiScale};
        // The last plate ignores its table entry here and goes to the bottom corner on the stock's
        // side: at 960 by 640 and scale 1, x is 766 or 8 and y is 598.
        if (screen.layoutType == LARGE_LANDSCAPE && i == COUNTERS.size() - 1)
            plate = {screen.stockRight ? screen.width - 194 * uiScale : 8 * uiScale, screen.height - 42 * uiScale};
        const std::string stem = COUNTERS[i].stem;
        const std::string counter = COUNTERS[i].counter;
        layouts["base" + stem + "Pos"] = plate;
        layouts["icon" + stem + "Pos"] = offset(plate, parts.icon, uiScale);
        layouts[counter + "Pos"] = offset(plate, parts.digits, uiScale);
        layouts[counter + "Size"] = parts.glyph;
    }
}

void SpiderTableLayout::placeCards(const Screen& screen) {
    const int type = screen.layoutType;
    const bool large = isLarge(type);
    const Point art = large ? Point{64, 86} : Point{42, 56};
    const double W = type == LARGE_LANDSCAPE ? screen.width - panelSize : screen.width;
    // Ten cards fill the width W. Only art that would be enlarged gives up room for gaps: in small
    // portrait, W = 320 keeps 32-wide cards without gaps, while W = 640 takes 640 / 11, cards
    // about 58.2 wide with gaps of about 5.3.
    cardScale = W / 10 / art.x;
    if (cardScale > 1) cardScale = std::min(cardScale, type == SMALL_LANDSCAPE ? 0.875 * W / 10 / art.x : W / 11 / art.x);
    const double cw = art.x * cardScale;
    const double ch = art.y * cardScale;
    // Ten cards have eleven gaps, counting both edges; the floor of 0 absorbs a rounding error
    // below zero.
    const double gap = std::max(0.0, (W - 10 * cw) / 11);
    const double ui = uiScale;
    set("originalCardSize", art);
    set("cardSize", Point{cw, ch});
    set("tableauRangeX", cw + gap);

    // Card positions are centres, hence the half card. tableauSpaceY runs from the first card's
    // top edge to the screen's bottom, less the panel in large portrait.
    Point tableau{gap + cw / 2, TABLEAU_TOP[type] * ui + ch / 2};
    if (type == LARGE_LANDSCAPE && screen.stockRight) tableau.x += panelSize;
    set("tableauPos", tableau);
    set("tableauSpaceY", screen.height - tableau.y + ch / 2 - (type == LARGE_PORTRAIT ? panelSize : 0));
    const double up = (large ? 28 : 18) * cardScale;
    set("tableauOffsetY", up);
    set("tableauBackOffsetY", (large ? 6 : 4) * cardScale);
    set("dragCardOffsetY", up);

    const bool right = screen.stockRight;
    Point stock, waste;
    switch (type) {
    case SMALL_LANDSCAPE:
        stock = {right ? screen.width - gap - cw / 2 : gap + cw / 2, 8 * ui + ch / 2};
        // Below the bottom edge: cleared runs fly off the screen.
        waste = {screen.width / 2.0, screen.height + ch};
        break;
    case LARGE_LANDSCAPE:
        stock = {right ? screen.width - 2 * gap - cw / 2 : 2 * gap + cw / 2, 16 * ui + ch / 2};
        // One card and one gap from the stock, towards the middle of the screen.
        waste = {right ? stock.x - gap - cw : stock.x + gap + cw, stock.y};
        break;
    case LARGE_PORTRAIT:
        stock = {(right ? 560 : 20) * ui + cw / 2, 112 * ui + ch / 2};
        waste = {(right ? 476 : 104) * ui + cw / 2, stock.y};
        break;
    default:
        stock = {(right ? 284 : 4) * ui + cw / 2, 60 * ui + ch / 2};
        waste = {(right ? 248 : 40) * ui + cw / 2, stock.y};
        break;
    }
    set("stockPos", stock);
    set("wastePos", waste);
}

void SpiderTableLayout::placeBanner(const Screen& screen) {
    adFloatPosPortrait = {screen.english ? 0 : (screen.width - screen.bannerWidth) / 2, 0};
    if (screen.layoutType == LARGE_LANDSCAPE) {
        // Needs the plate that placeCounters stored, so the banner starts level with the time
        // plate.
        adFloatPosLandscape = Point{double(int(std::get<Point>(layouts["baseTimePos"]).x)), 0};
    } else if (screen.layoutType == SMALL_LANDSCAPE) {
        adFloatPosLandscape = Point{double(int((screen.stockRight ? 70 : 90) * (screen.width / 480.0))), 0};
    }
}

double SpiderTableLayout::tableauOffsetY(const std::vector<ColumnCard>& column, int index, bool smart, double up,
                                         double back, double room) {
    const int n = int(column.size());
    if (smart) {
        int c = 0;
        if (n > 0 && !column[n - 1].backside) {
            c = 1;
            // Counts the run at the column's end, upwards from the last card: 9, 8, 7 of one mark
            // gives c = 3. A face-down card, another mark or a break in the numbers stops it.
            while (c < n) {
                const ColumnCard& card = column[n - 1 - c];
                const ColumnCard& above = column[n - c];
                if (card.backside || card.mark != above.mark || card.number != above.number + 1) break;
                ++c;
            }
        }
        const int i0 = n - c;
        if (c == 0 || index <= i0) return index * back;
        // Cards above the run take the small step and the run shares the rest. With n = 6, c = 3,
        // back = 4, up = 18 and room = 32, the step is min(18, 20 / 2) = 10, and the last card
        // lands at 12 + 20 = 32.
        const double step = std::min(up, (room - i0 * back) / (c - 1));
        return i0 * back + (index - i0) * step;
    }
    int d = 0;
    while (d < index && d < n && column[d].backside) ++d;
    double y = d * back;
    room -= d * back;
    const int L = n - 1 - d;
    const int k = index - d;
    // The cards after the backs share the room left: 7 cards with 2 backs, back = 4, up = 18 and
    // room = 60 get min(18, 52 / 4) = 13, so the last lies at 8 + 52 = 60. L >= 1 keeps the
    // division from having a zero divisor.
    if (L >= 1 && k >= 1) y += k * std::min(up, room / L);
    return y;
}
