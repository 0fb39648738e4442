/*
 * Checks the geometry of the spider table as plain numbers, with no window or game running. A
 * screen description goes into Layout::compute, which returns scales and thresholds as fields and
 * positions and sizes in a map looked up by name. The expected values are worked out by hand for
 * the four layout types, both stock sides and several screen sizes. The last two tests call
 * tableauOffsetY directly, which turns a column, a card index and the room available into that
 * card's distance below the first one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/solitaire/SpiderTableLayout.h"

namespace {

using rt::gpu::Point;
using Layout = SpiderTableLayout;
using Card = SpiderTableLayout::ColumnCard;

constexpr int SP = ComMobileSolitaire::LAYOUTTYPE_SMALL_PORTRAIT;
constexpr int SL = ComMobileSolitaire::LAYOUTTYPE_SMALL_LANDSCAPE;
constexpr int LP = ComMobileSolitaire::LAYOUTTYPE_LARGE_PORTRAIT;
constexpr int LL = ComMobileSolitaire::LAYOUTTYPE_LARGE_LANDSCAPE;

// Defaults to the stock on the right and English. The banner width of 320 enters the banner
// positions expected below; fields not set here, such as dpi, keep their own defaults.
Layout::Screen screen(int type, int width, int height, bool stockRight = true, bool english = true) {
    Layout::Screen s;
    s.layoutType = type;
    s.width = width;
    s.height = height;
    s.stockRight = stockRight;
    s.english = english;
    s.bannerWidth = 320;
    return s;
}

// A missing name or an entry of the other type throws, so a misspelt key fails the test instead of
// giving a zero. The same holds for number().
Point point(const Layout& table, const std::string& key) { return std::get<Point>(table.layouts.at(key)); }
double number(const Layout& table, const std::string& key) { return std::get<double>(table.layouts.at(key)); }

// A macro, so that a failure names the line of the caller and the expression tested. The do-while
// makes it a single statement, which the unbraced ifs below rely on, and the expression is
// evaluated once.
#define EXPECT_POINT(actual, ex, ey)                 \
    do {                                             \
        const Point p_ = (actual);                   \
        EXPECT_NEAR(p_.x, (ex), 0.01) << #actual;    \
        EXPECT_NEAR(p_.y, (ey), 0.01) << #actual;    \
    } while (0)

// The worked examples, one row each; unknown values are left as NAN and not checked.
struct Case {
    const char* name;
    Layout::Screen screen;
    double uiScale, cardScale;
    Point cardSize;
    // Space between neighbouring columns; the step from column to column is the card width plus
    // this.
    double gap;
    Point tableauPos;
    double spaceY;
    Point stock, waste;
    // Empty means that compute must give no landscape banner position at all, not that the value
    // goes unchecked.
    std::optional<double> bannerLandscapeX;
};

// In the first row 320 / 420 scales a 42 x 56 card to 32 x 42.67; ten of them fill the 320 width,
// so the gap is 0 and the first centre is at 16. In the second, 80 for the toolbar leaves 880, and
// 880 / 11 gives cards 80 wide. The 80 left over makes 11 gaps of 7.27, which puts the first
// centre at 80 + 7.27 + 40 = 127.27.
TEST(SpiderTableLayoutTest, WorkedExamples) {
    // Positions are card centres, so the column space is the screen height less the first centre
    // plus half a card: 480 - 137.33 + 21.33 = 364. The waste at y 376 with a card height of 56
    // begins at 348, below a screen 320 high.
    const std::vector<Case> cases = {
        {"small phone portrait, columns touching", screen(SP, 320, 480), 1, 320.0 / 420, {32, 42.67}, 0,
         {16, 137.33}, 364, {284 + 16, 60 + 21.33}, {248 + 16, 60 + 21.33}, std::nullopt},
        {"large landscape, stock right: the scale above 1 is held to W / 11", screen(LL, 960, 640), 1, 1.25,
         {80, 107.5}, 7.27, {127.27, 209.75}, 640 - 209.75 + 53.75, {905.45, 69.75}, {818.18, 69.75}, 108},
        {"a 480 x 800 portrait phone is small, its cards above scale 1", screen(SP, 480, 800), 1.5, 480.0 / 462,
         {42 * 480.0 / 462, 56 * 480.0 / 462}, NAN, {NAN, NAN}, NAN, {NAN, NAN}, {NAN, NAN}, std::nullopt},
        {"small landscape, stock left: stock over the first column, waste below the screen",
         screen(SL, 480, 320, false), 1, 480.0 / 420 * 0.875, {42, 56}, 60.0 / 11, {26.45, 106}, 320 - 106 + 28,
         {26.45, 36}, {240, 376}, 90},
        {"large portrait: the toolbar's panel comes off the column area", screen(LP, 640, 960), 1, 1, {64, 86}, 0,
         {32, 275}, 960 - 275 + 43 - 80, {592, 155}, {508, 155}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout table = Layout::compute(c.screen);
        // Scales are given as exact fractions and compared tightly; positions are rounded to two
        // decimals in the table, hence the tolerance of 0.01.
        EXPECT_NEAR(table.uiScale, c.uiScale, 1e-9);
        EXPECT_NEAR(table.cardScale, c.cardScale, 1e-9);
        EXPECT_POINT(point(table, "cardSize"), c.cardSize.x, c.cardSize.y);
        if (!std::isnan(c.gap)) {
            EXPECT_NEAR(number(table, "tableauRangeX"), c.cardSize.x + c.gap, 0.01);
        }
        if (!std::isnan(c.tableauPos.x)) EXPECT_POINT(point(table, "tableauPos"), c.tableauPos.x, c.tableauPos.y);
        if (!std::isnan(c.spaceY)) {
            EXPECT_NEAR(number(table, "tableauSpaceY"), c.spaceY, 0.01);
        }
        if (!std::isnan(c.stock.x)) EXPECT_POINT(point(table, "stockPos"), c.stock.x, c.stock.y);
        if (!std::isnan(c.waste.x)) EXPECT_POINT(point(table, "wastePos"), c.waste.x, c.waste.y);
        // Must stop the test on a mismatch, because the next line dereferences the position.
        ASSERT_EQ(table.adFloatPosLandscape.has_value(), c.bannerLandscapeX.has_value());
        if (c.bannerLandscapeX) EXPECT_POINT(*table.adFloatPosLandscape, *c.bannerLandscapeX, 0);
    }
}

TEST(SpiderTableLayoutTest, StepsThresholdsGlyphsAndTitleButtons) {
    auto s = screen(SP, 320, 480);
    // The zoom and click thresholds come from the dots per inch: 3 mm and 1 mm of screen, cut down
    // to whole pixels.
    s.dpi = 160;
    const Layout table = Layout::compute(s);
    // The card scale 320 / 420 applied to steps of 18 face up and 4 face down.
    EXPECT_NEAR(number(table, "tableauOffsetY"), 13.71, 0.01);
    EXPECT_NEAR(number(table, "tableauBackOffsetY"), 3.05, 0.01);
    EXPECT_EQ(number(table, "dragCardOffsetY"), number(table, "tableauOffsetY"));
    EXPECT_EQ(table.zoomingThreshold, 18);   // 160 / 25.4 x 3 = 18.9
    EXPECT_EQ(table.clickThreshold, 6);      // 160 / 25.4 = 6.3
    EXPECT_POINT(point(table, "charSize"), 12, 12);
    // The unscaled size: the cards drawn on this screen are 32 wide.
    EXPECT_POINT(point(table, "originalCardSize"), 42, 56);
    EXPECT_NEAR(table.titleBtnY, 128 * 480 / 430.0, 1e-9);
    EXPECT_NEAR(table.titleBtnRange, 58 * 480 / 430.0, 1e-9);
    EXPECT_EQ(table.panelSize, 80);

    const Layout large = Layout::compute(screen(LP, 1280, 1920));
    // Twice the 640 x 960 screen, so the panel doubles from 80 to 160, while the character and
    // original card sizes below stay unscaled.
    EXPECT_EQ(large.panelSize, 160);
    EXPECT_POINT(point(large, "charSize"), 23, 27);
    EXPECT_POINT(point(large, "originalCardSize"), 64, 86);
    EXPECT_NEAR(number(large, "tableauOffsetY"), 28 * large.cardScale, 1e-9);
    EXPECT_NEAR(number(large, "tableauBackOffsetY"), 6 * large.cardScale, 1e-9);
}

TEST(SpiderTableLayoutTest, CounterPartsSitAtTheirOffsetsFromThePlate) {
    // 480 x 720: ui 1.5 on the small portrait layout.
    const Layout small = Layout::compute(screen(SP, 480, 720));
    // Each position is a design offset times 1.5. On small layouts the icon lies 2, 2 from its
    // plate and the digits 22, 5: for the time, 39 + 22 = 61 and 58 + 5 = 63. The digit size, 9 x
    // 14, is not scaled.
    EXPECT_POINT(point(small, "baseTimePos"), 39 * 1.5, 58 * 1.5);
    EXPECT_POINT(point(small, "iconTimePos"), 41 * 1.5, 60 * 1.5);
    EXPECT_POINT(point(small, "timePos"), 61 * 1.5, 63 * 1.5);
    EXPECT_POINT(point(small, "timeSize"), 9, 14);
    EXPECT_POINT(point(small, "baseCoinsPos"), 147 * 1.5, 84 * 1.5);
    EXPECT_POINT(point(small, "coinsPos"), 169 * 1.5, 89 * 1.5);
    EXPECT_POINT(point(small, "baseJokerPos"), 190 * 1.5, 58 * 1.5);
    EXPECT_POINT(point(small, "usedJokerPos"), 212 * 1.5, 63 * 1.5);
    EXPECT_POINT(point(small, "undoCountSize"), 9, 14);

    const Layout large = Layout::compute(screen(LL, 960, 640));
    // On the large layout the icon lies 6, 4 from the plate and the digits 38, 6, so 630 leads to
    // 636 and 668. The score plate keeps the same digit offset in its corner.
    EXPECT_POINT(point(large, "baseHintsPos"), 630, 110);
    EXPECT_POINT(point(large, "iconHintsPos"), 636, 114);
    EXPECT_POINT(point(large, "hintsPos"), 668, 116);
    EXPECT_POINT(point(large, "hintsSize"), 18, 24);
    // The large landscape score plate stands in the bottom corner on the stock's side.
    EXPECT_POINT(point(large, "baseCoinsPos"), 960 - 194, 640 - 42);
    EXPECT_POINT(point(large, "coinsPos"), 960 - 194 + 38, 640 - 42 + 6);
    const Layout left = Layout::compute(screen(LL, 960, 640, false));
    EXPECT_POINT(point(left, "baseCoinsPos"), 8, 640 - 42);
}

TEST(SpiderTableLayoutTest, TheStockSideMirrorsCountersStockAndWaste) {
    for (int type : {SP, SL, LP, LL}) {
        SCOPED_TRACE(type);
        // At its own design size each layout is free of the effects of an odd screen shape, so the
        // two results differ by the stock side alone.
        const Point size = Layout::designSize(type);
        const Layout right = Layout::compute(screen(type, int(size.x), int(size.y), true));
        const Layout left = Layout::compute(screen(type, int(size.x), int(size.y), false));
        EXPECT_NE(point(right, "baseTimePos").x, point(left, "baseTimePos").x);
        EXPECT_LT(point(left, "stockPos").x, size.x / 2);
        EXPECT_GT(point(right, "stockPos").x, size.x / 2);
        EXPECT_EQ(point(right, "cardSize").x, point(left, "cardSize").x);
        // With the stock on the right, the large landscape columns start 80 further right than
        // with it on the left.
        const double moved = point(right, "tableauPos").x - point(left, "tableauPos").x;
        EXPECT_NEAR(moved, type == LL ? 80 : 0, 1e-9) << "only the large landscape columns make room for the toolbar";
    }
}

TEST(SpiderTableLayoutTest, BannerPositions) {
    EXPECT_POINT(Layout::compute(screen(SP, 360, 640)).adFloatPosPortrait, 0, 0);
    // In another language the 320 banner is centred: (360 - 320) / 2 = 20. In English it starts at
    // the left edge.
    EXPECT_POINT(Layout::compute(screen(SP, 360, 640, true, false)).adFloatPosPortrait, 20, 0);
    EXPECT_FALSE(Layout::compute(screen(LP, 640, 960)).adFloatPosLandscape) << "portrait layouts keep the last one";
    EXPECT_POINT(*Layout::compute(screen(SL, 800, 480, true)).adFloatPosLandscape, 116, 0);   // int(70 x 800 / 480)
    // With the stock on the left the small landscape offset is 90 at a width of 480, as in the
    // worked example, so 90 x 960 / 480 = 180.
    EXPECT_POINT(*Layout::compute(screen(SL, 960, 540, false)).adFloatPosLandscape, 180, 0);
    EXPECT_POINT(*Layout::compute(screen(LL, 960, 640, false)).adFloatPosLandscape, 234, 0);
}

// Builds a column from the bottom card up, face-down cards first. With run set, the face-up cards
// share mark 1 and count down to 0, as a movable sequence does; otherwise they are all 7s of
// changing marks, so no two neighbours form one.
std::vector<Card> column(int down, int up, bool run = false) {
    std::vector<Card> cards;
    for (int i = 0; i < down; ++i) cards.push_back({true, 0, 5});
    for (int i = 0; i < up; ++i) cards.push_back({false, run ? 1 : i % 4, run ? up - 1 - i : 7});
    return cards;
}

TEST(SpiderTableLayoutTest, PlainSpacingSharesTheRoomLeftAmongTheFaceUpSteps) {
    const double up = 18 * 320.0 / 420, back = 4 * 320.0 / 420, ch = 56 * 320.0 / 420;
    // The distance the top card's centre may travel: the column space less one card height, 364 -
    // 42.67 = 321.33.
    const double room = 364 - ch;
    // 5 face down and 30 face up: the face-up step shrinks so the top card ends at the bottom.
    const auto squeezed = column(5, 30);
    // Of the 34 steps, 5 leave face-down cards and keep 3.05 each, 15.24 in all. The other 29
    // share what is left: (321.33 - 15.24) / 29 = 10.56 instead of 13.71. Card 34 therefore ends
    // exactly at the bottom edge, 480.
    const double top = Layout::tableauOffsetY(squeezed, 34, false, up, back, room);
    EXPECT_NEAR(Layout::tableauOffsetY(squeezed, 6, false, up, back, room) -
                    Layout::tableauOffsetY(squeezed, 5, false, up, back, room),
                10.56, 0.01);
    EXPECT_NEAR(116 + ch / 2 + top + ch / 2, 480, 1e-9);
    EXPECT_NEAR(Layout::tableauOffsetY(squeezed, 3, false, up, back, room), 3 * back, 1e-9);
    // 5 face down and 10 face up keep the full step.
    const auto roomy = column(5, 10);
    // Here the full steps need 5 x 3.05 + 9 x 13.71 = 138.7, well within the room, so nothing
    // shrinks.
    EXPECT_NEAR(Layout::tableauOffsetY(roomy, 7, false, up, back, room), 5 * back + 2 * up, 1e-9);
    EXPECT_EQ(Layout::tableauOffsetY({}, 0, false, up, back, room), 0) << "an empty column answers with its slot";
    EXPECT_EQ(Layout::tableauOffsetY({}, 0, true, up, back, room), 0);
}

TEST(SpiderTableLayoutTest, SmartSpacingSpreadsOnlyTheTopRun) {
    const double up = 13, back = 3, room = 300;
    // Face up below the run (another mark, a broken sequence) lies at the face-down step.
    auto cards = column(2, 3);                  // face up 7s of marks 0, 1, 2: no run but the top card
    // The run is the top card alone, at index 4, so every card up to it is packed at 3 each and no
    // wide step occurs.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Layout::tableauOffsetY(cards, i, true, up, back, room), i * back);
    cards = column(2, 0);                       // top card face down
    EXPECT_EQ(Layout::tableauOffsetY(cards, 1, true, up, back, room), back);
    // Ends as eight cards: three face down, a face-up 4 of mark 0 at index 3, and the run 3, 2, 1,
    // 0 of mark 1 at 4 to 7. The 4 would continue the run by number, so its mark alone must keep
    // it out.
    cards = column(3, 0);
    auto run = column(0, 4, true);              // 3, 2, 1, 0 of mark 1
    cards.insert(cards.end(), run.begin(), run.end());
    cards.insert(cards.begin() + 3, Card{false, 0, 4});   // a face-up card below the run, of another mark
    // i0 = 4: everything up to it packed, then full steps for the run.
    EXPECT_EQ(Layout::tableauOffsetY(cards, 4, true, up, back, room), 4 * back);
    // 4 x 3 + 3 x 13 = 51, far below the room of 300. With a room of 30, the packed cards still
    // take 12 and the run's three steps shrink to (30 - 12) / 3 = 6, so the top card lands at 30
    // exactly.
    EXPECT_EQ(Layout::tableauOffsetY(cards, 7, true, up, back, room), 4 * back + 3 * up);
    // A tight room squeezes the run's steps alone: (room - i0 x back) / (c - 1).
    EXPECT_NEAR(Layout::tableauOffsetY(cards, 7, true, up, back, 30), 4 * back + 3 * ((30 - 4 * back) / 3), 1e-9);
}

}
