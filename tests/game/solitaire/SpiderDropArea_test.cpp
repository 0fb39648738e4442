/*
 * Pins the geometry of the Spider table with plain numbers, without starting a game. A column's
 * drop area is built from its slot centre, the card size, the screen height and, if there is one,
 * its top card. Those areas then go into the candidate search, which decides where a held card may
 * land. The last test covers where the balloon and the cards in it are placed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/solitaire/SpiderDropArea.h"
#include "game/solitaire/SpiderZoomingBaloon.h"

namespace {

using rt::gpu::Point;
using rt::gpu::Rectangle;

// Three columns of 30 x 40 cards, 30 apart, their first slots centred at y 60, on a screen 200
// high: each area runs from y 40 to the bottom.
std::vector<Rectangle> threeColumns() {
    std::vector<Rectangle> areas;
    // With centres at x 15, 45 and 75 the areas span 0 to 30, 30 to 60 and 60 to 90, so neighbours
    // share an edge but no width.
    for (int c = 0; c < 3; ++c) areas.push_back(SpiderDropArea::columnArea({15.0 + 30 * c, 60}, {30, 40}, 200, std::nullopt));
    return areas;
}

TEST(SpiderDropAreaTest, AColumnsAreaReachesTheBottomAndTakesInItsTopCard) {
    const Rectangle plain = SpiderDropArea::columnArea({15, 60}, {30, 40}, 200, std::nullopt);
    EXPECT_EQ(plain.x, 0);
    EXPECT_EQ(plain.y, 40);
    EXPECT_EQ(plain.width, 30);
    EXPECT_EQ(plain.height, 140) << "the screen height less the slot centre's y";
    const Rectangle tall = SpiderDropArea::columnArea({15, 60}, {30, 40}, 200, Rectangle{0, 170, 30, 40});
    EXPECT_EQ(tall.bottom(), 210) << "a column reaching below the screen still takes its top card";
}

struct Case {
    const char* name;
    Rectangle held;
    std::vector<int> columns;   // the candidates, largest overlap first
};

TEST(SpiderDropAreaTest, CandidatesOverlapAThirdOfACardAndComeLargestFirst) {
    // The limit is a third of 30, so 10 across is enough: a card at x 40 covers 20 of column 1 and
    // 10 of column 2, while at x 37.5 it covers only 7.5 of column 2.
    const std::vector<Case> cases = {
        {"mostly over the second column", {40, 100, 30, 40}, {1, 2}},
        {"a quarter card over the next column is not enough", {37.5, 100, 30, 40}, {1}},
        {"equal overlaps keep column order", {15, 100, 30, 40}, {0, 1}},
        {"above every area", {15, 0, 30, 40}, {}},
        {"overlapping by an edge only", {60, 100, 30, 40}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto targets = SpiderDropArea::candidates(c.held, threeColumns(), 30);
        std::vector<int> columns;
        for (const auto& t : targets) columns.push_back(t.column);
        EXPECT_EQ(columns, c.columns);
        for (size_t i = 1; i < targets.size(); ++i) EXPECT_GE(targets[i - 1].space, targets[i].space);
    }
}

TEST(SpiderDropAreaTest, TheBalloonStaysBetweenTheBannerAndTheBottomAndTheBannerWins) {
    // The top is the finger's y less the height, 300 - 100, then kept within 50 and 640 - 100.
    EXPECT_EQ(SpiderZoomingBaloon::placementY(300, 100, 50, 640), 200) << "its tail at the finger";
    EXPECT_EQ(SpiderZoomingBaloon::placementY(120, 100, 50, 640), 50) << "not under the banner";
    EXPECT_EQ(SpiderZoomingBaloon::placementY(700, 100, 50, 640), 540) << "not past the bottom";
    EXPECT_EQ(SpiderZoomingBaloon::placementY(300, 100, 560, 640), 560) << "the banner's edge wins where the bounds cross";
    // Its cards: right of the origin, a step apart, mirrored to the left for the right-hand columns.
    EXPECT_EQ(SpiderZoomingBaloon::cardPosition(0, false, false, {42, 56}).y, 25 + 28 - 20);
    EXPECT_EQ(SpiderZoomingBaloon::cardPosition(2, true, false, {42, 56}).x, -(89 + 21));
    EXPECT_EQ(SpiderZoomingBaloon::cardPosition(1, false, true, {64, 86}).x, 119 + 32);
    EXPECT_EQ(SpiderZoomingBaloon::cardPosition(2, false, true, {64, 86}).y, 37 + 43 + 30);
}

}
