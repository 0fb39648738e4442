/*
 * Checks a scrolling list by building it on a simulated stage, changing rows, sizes or touches,
 * and reading back positions, dividers, clipping and speed. A change is laid out either at once by
 * build() or after two frames. Scrolling shows as the y of the list's base: 0 is the top, and
 * negative values move the content up. Touches and time come from the stage's harness, so expected
 * distances can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <vector>

#include "game/ui/GpuButton.h"
#include "game/ui/ListPanelTesting.h"
#include "rt/gpu/Image.h"

namespace {

using listtest::contentHeight;
using listtest::ListStage;
using widgettest::EventLog;

class ListPanelTest : public ::testing::Test, public ListStage {
protected:
    void SetUp() override {
        list->setWidth(320);
        list->setHeight(200);
    }
    // Ten default rows: 20 + 10 × 30 + 9 dividers + 20, far taller than the 200 px viewport.
    void fillRows(int count = 10) {
        for (int i = 0; i < count; ++i) list->addItem("Row");
        list->build();
    }
    double offset() const { return list->base()->y(); }
    // The base's y when the content's end meets the viewport's bottom. Ten default rows give 200 −
    // 439 = −239.
    double lowest() const { return list->height() - contentHeight(*list); }
    // Starts a drag on the list (finger 0) and returns the finger's y.
    float grab(float y = 100) {
        stage.harness.touchBegin(0, 160, y);
        return y;
    }
};

TEST_F(ListPanelTest, LaysOutOnTheSecondFrameAfterAChangeAndRowsPaintOnTheFirst) {
    auto first = list->addItem("First");
    auto second = list->addItem("Second");

    frame();
    EXPECT_TRUE(first->textImage());   // the rows painted
    EXPECT_EQ(second->y(), 0);         // the list has not laid out yet

    frame();
    EXPECT_EQ(first->x(), 20);
    EXPECT_EQ(first->y(), 20);
    EXPECT_EQ(second->y(), 20 + 30 + list->dividerHeight());
    EXPECT_EQ(list->dividers().size(), 1u);
}

// Half a millimetre at 160 DPI is 160 / 25.4 / 2 ≈ 3.15 px; with 4 + 4 that makes 11.15, kept as
// 11.
TEST_F(ListPanelTest, DividerStripIsHalfAMillimetreLineWithItsMargins) {
    // 160 DPI: a 3.15 px line between two 4 px margins, whole pixels only.
    EXPECT_EQ(list->dividerHeight(), 11);
    fillRows(2);
    const auto& strip = list->dividers().front()->texture();
    EXPECT_EQ(strip->height(), 11);
    EXPECT_NEAR(strip->width(), 320 - 2 * 20, 2);
}

// One arrangement of rows and its expected sums. OwnHeights has 50 + 30 + 12 = 92 px of rows, two
// strips and 20 px at each end, so 154. Both vectors must be equally long, as one index reads
// them.
struct Layout {
    const char* name;
    std::vector<double> heights;      // 0: the default height
    std::vector<bool> bottomLines;
    double content;                   // with 11 px strips
    int dividers;
};

class ListPanelLayoutTest : public ::testing::TestWithParam<Layout>, public ListStage {};

TEST_P(ListPanelLayoutTest, ContentAndDividersFollowTheRows) {
    const Layout& c = GetParam();
    list->setWidth(300);
    list->setHeight(1000);
    for (std::size_t i = 0; i < c.heights.size(); ++i) {
        auto row = list->addItem("Row");
        row->setHeight(c.heights[i]);
        row->bottomLine = c.bottomLines[i];
    }
    // The full height is known from the rows before any layout and must agree with what build()
    // then produces.
    EXPECT_EQ(list->fullHeight(), c.content);
    list->build();
    EXPECT_EQ(contentHeight(*list), c.content);
    EXPECT_EQ(int(list->dividers().size()), c.dividers);
    EXPECT_FALSE(list->clipRect());

    double dy = 20;
    for (int i = 0; i < list->length(); ++i) {
        auto row = list->getItemAt(i);
        EXPECT_EQ(row->y(), dy) << "row " << i;
        // Adds a strip after the last row too, though none is drawn there; the loop ends before
        // that sum is compared.
        dy += row->height() + (c.bottomLines[std::size_t(i)] ? 11 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ListPanelLayoutTest,
    ::testing::Values(Layout{"Empty", {}, {}, 40, 0}, Layout{"OneRowNeverGetsADivider", {0}, {true}, 70, 0},
                      Layout{"LastRowNeverGetsADivider", {0, 0}, {true, true}, 20 + 60 + 11 + 20, 1},
                      Layout{"RowsWithoutLineFollowDirectly", {0, 0, 0}, {false, true, false}, 20 + 90 + 11 + 20, 1},
                      Layout{"OwnHeights", {50, 0, 12}, {true, true, true}, 20 + 92 + 22 + 20, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListPanelTest, ClipsOnlyContentTallerThanTheViewport) {
    list->addItem("A");
    list->setHeight(20 + 30 + 20);   // exactly the content
    list->build();
    EXPECT_FALSE(list->clipRect());

    list->setHeight(69);
    list->build();
    ASSERT_TRUE(list->clipRect());
    EXPECT_EQ(list->clipRect()->width, 320);
    EXPECT_EQ(list->clipRect()->height, 69);
}

// The second row's y tells whether a layout has run: 61 while the old 30 px height counts, 81 once
// the 50 px height is picked up.
TEST_F(ListPanelTest, WritingTheSizeAlwaysSchedulesALayoutEqualStylesDoNot) {
    auto row = list->addItem("A");
    list->addItem("B");
    list->build();
    row->setHeight(50);   // a row's height does not lay the list out again by itself

    // These equal the current values, so no layout is due; three frames would have been enough to
    // show one.
    list->setDefaultHeight(30);
    list->setFontSize(14);
    list->setPadding({20, 20});
    frame(3);
    EXPECT_EQ(list->getItemAt(1)->y(), 20 + 30 + 11);

    list->setWidth(320);
    frame(2);
    EXPECT_EQ(list->getItemAt(1)->y(), 20 + 50 + 11);
}

// The side padding counts twice: 320 − 2 × 100 = 120. Between the setter and build() the row
// already has its new width but still stands at x 20.
TEST_F(ListPanelTest, PaddingRepaintsRowsAtOnceButMovesThemOnlyAtTheNextBuild) {
    auto row = list->addItem("A");
    list->build();
    frame();
    const auto label = row->textImage();
    list->setPadding({100, 20});
    frame();
    EXPECT_NE(row->textImage(), label);   // repainted
    EXPECT_EQ(row->width(), 120);
    EXPECT_EQ(row->x(), 20);
    list->build();
    EXPECT_EQ(row->x(), 100);
}

TEST(ListPanelSmallStageTest, ScrollEdgeIsAFifthOfTheShortSideAndSmallStagesStillDrawDashes) {
    {
        // The large stage ends with this block, before the small one sets the static edge anew:
        // 720 / 5 = 144, then 300 / 5 = 60.
        ListStage large(720, 1280);
        EXPECT_EQ(ListPanel::SCROLL_EDGE, 144);
    }
    ListStage small(300, 480);   // 300 / 320 would give a dash unit of 0
    EXPECT_EQ(ListPanel::SCROLL_EDGE, 60);
    small.list->setWidth(300);
    small.list->addItem("A");
    small.list->addItem("B");
    small.list->build();
    ASSERT_EQ(small.list->dividers().size(), 1u);
    const auto& bitmap = small.list->dividers().front()->texture()->bitmapData();
    const int mid = bitmap.height() / 2;
    int lit = 0, dark = 0;
    // Tells dashes from gaps by alpha along the strip's middle row, which avoids the margins above
    // and below the line.
    for (int x = 4; x < 60; ++x) (bitmap.getPixel32(x, mid) >> 24 > 0x80 ? lit : dark)++;
    EXPECT_GT(lit, 10);    // dashes ...
    EXPECT_GT(dark, 10);   // ... with gaps between them
}

TEST_F(ListPanelTest, DraggingInsideMovesWithTheFingerAndCoastsWithDamping) {
    fillRows();
    float y = grab();
    for (int i = 0; i < 3; ++i) stage.harness.touchMove(0, 160, y -= 20);
    EXPECT_EQ(offset(), -60);
    stage.harness.touchEnd(0, 160, y);
    // The release keeps the last 20 px step as speed, already damped once to −19.
    EXPECT_DOUBLE_EQ(list->scrollVelocity(), -20 * 0.95);

    for (int i = 0; i < 3; ++i) {
        const double before = list->scrollVelocity();
        frame();
        EXPECT_DOUBLE_EQ(list->scrollVelocity(), before * 0.95);
    }
    // 50 ms frames are two steps each: the speed goes down by 0.475 a frame.
    for (int i = 0; i < 2; ++i) {
        const double before = list->scrollVelocity();
        stage.harness.step(50);
        EXPECT_DOUBLE_EQ(list->scrollVelocity(), before * 0.475);
    }
}

// Finger 1 takes over at y 150, so distances count from there: 130 gives −20, 110 gives −40. If
// finger 0 still counted, its move would shift the list by −60.
TEST_F(ListPanelTest, OnlyTheLatestFingerDownDrags) {
    fillRows();
    grab(100);
    stage.harness.touchBegin(1, 200, 150);
    stage.harness.touchMove(0, 160, 40);    // the first finger no longer counts
    EXPECT_EQ(offset(), 0);
    stage.harness.touchMove(1, 200, 130);
    EXPECT_EQ(offset(), -20);
    stage.harness.touchEnd(0, 160, 40);     // nor does its release end the drag
    stage.harness.touchMove(1, 200, 110);
    EXPECT_EQ(offset(), -40);
}

// Past an edge a step is scaled by (72 − overshoot) / 72, where 72 is a fifth of the 360 px stage.
// From 30, another 30 px adds only 17.5 and ends at 47.5.
TEST_F(ListPanelTest, PullingPastTheTopMeetsTheRubberBand) {
    fillRows();
    float y = grab();
    stage.harness.touchMove(0, 160, y += 30);
    EXPECT_EQ(offset(), 30);   // a step that starts inside the limits is not damped
    stage.harness.touchMove(0, 160, y += 30);
    EXPECT_DOUBLE_EQ(offset(), 30 + 30 * (72.0 - 30) / 72);

    list->base()->setY(72);   // at the edge distance nothing pulls further
    stage.harness.touchMove(0, 160, y += 30);
    EXPECT_EQ(offset(), 72);
    list->base()->setY(100);  // nor beyond it, where the plain factor would push back
    stage.harness.touchMove(0, 160, y += 30);
    // At 100 the factor would be −28 / 72, turning a 30 px pull down into about 11.7 px up; the
    // list stays put instead.
    EXPECT_EQ(offset(), 100);
}

TEST_F(ListPanelTest, PullingPastTheBottomIsDampedTheSameWay) {
    fillRows();
    list->base()->setY(lowest());
    float y = grab();
    stage.harness.touchMove(0, 160, y -= 30);
    EXPECT_EQ(offset(), lowest() - 30);
    stage.harness.touchMove(0, 160, y -= 30);
    EXPECT_DOUBLE_EQ(offset(), lowest() - 30 - 30 * (72.0 - 30) / 72);
}

struct Overshoot {
    const char* name;
    int frameMs;
    double factor;   // what is left of a still overshoot after one frame
};

class ListPanelReturnTest : public ::testing::TestWithParam<Overshoot> {};

TEST_P(ListPanelReturnTest, AStillOvershootShrinksEachFrameWithoutCrossingTheEdge) {
    const auto& c = GetParam();
    for (bool top : {true, false}) {
        ListStage s;
        s.list->setWidth(320);
        s.list->setHeight(200);
        for (int i = 0; i < 10; ++i) s.list->addItem("Row");
        s.list->build();
        const double edge = top ? 0 : 200 - contentHeight(*s.list);
        auto& base = *s.list->base();
        base.setY(edge + (top ? 50 : -50));
        double overshoot = 50;
        for (int i = 0; i < 20; ++i) {
            s.stage.harness.step(c.frameMs);
            const double now = std::abs(base.y() - edge);
            if (i < 3) {
                EXPECT_NEAR(now, overshoot * c.factor, 1e-9) << (top ? "top" : "bottom") << " frame " << i;
            }
            // Each frame is compared with the overshoot measured before it, so rounding does not
            // add up. The factor is checked for three frames, the edge for all twenty.
            overshoot = now;
            EXPECT_TRUE(top ? base.y() >= 0 : base.y() <= edge) << "crossed the edge at frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TimeFactors, ListPanelReturnTest,
                         ::testing::Values(Overshoot{"Frames25msOrLess", 16, 1 - 0.3 * 0.95},
                                           Overshoot{"Frames25ms", 25, 1 - 0.3 * 0.95},
                                           Overshoot{"Frames50ms", 50, 1 - 0.3 / 2 * 0.95 / 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListPanelTest, ContentThatComesToFitStopsScrollingWhereItIs) {
    fillRows();
    list->base()->setY(-30);
    // The list is 30 px above its top when the content comes to fit, and no later frame pulls it
    // back.
    list->setHeight(1000);
    frame(2);
    EXPECT_FALSE(list->clipRect());
    frame(5);
    EXPECT_EQ(offset(), -30);
}

// The listener sits on the list, so the event arrives with the list as its target and the row
// known by its index.
TEST_F(ListPanelTest, PassesRowEventsOnWithTheRowIndexOnly) {
    list->addItem("A");
    auto row = list->addItem("B", "", ListPanelItem::VALUETYPE_BUTTON);
    EventLog triggered(*list, "triggered");
    row->button()->dispatchEventWith("triggered");
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.targets[0], list.get());
    EXPECT_EQ(std::any_cast<ListPanel::EventData>(triggered.data[0]).index, 1);
}

TEST_F(ListPanelTest, LooksUpAndRemovesRows) {
    auto a = list->addItem("A");
    auto b = list->addItem("B");
    EXPECT_EQ(list->getItemAt(1), b);
    EXPECT_EQ(list->getItemAt(2), nullptr);
    EXPECT_EQ(list->getItemAt(-1), nullptr);
    EXPECT_EQ(list->indexOf(b), 1);

    list->removeItem(nullptr);
    list->removeItem(a);
    EXPECT_EQ(list->length(), 1);
    EXPECT_EQ(list->indexOf(a), -1);
    EXPECT_FALSE(a->parent());
    EXPECT_EQ(list->indexOf(b), 0);
}

TEST_F(ListPanelTest, DisposeFreesTheStripAndRowsAndStopsTheFrameHandler) {
    auto row = list->addItem("A");
    list->addItem("B");
    list->build();
    frame();
    // These are copies of the shared pointers, so a count of 1 after dispose() means the test
    // holds the last reference.
    auto strip = list->dividers().front()->texture();
    auto label = row->textImage()->texture();
    list->dispose();
    EXPECT_EQ(strip.use_count(), 1);
    EXPECT_EQ(label.use_count(), 1);
    // With no parent left, ListStage's destructor does not dispose the list a second time.
    EXPECT_FALSE(list->parent());
    EXPECT_EQ(list->length(), 0);
    frame(3);   // nothing left to call back into
}

}
