#include <gtest/gtest.h>

#include "SpiderTouchPlay.h"
#include "game/solitaire/FadingMessage.h"
#include "game/solitaire/SpiderZoomingBaloon.h"
#include "general/AdManager.h"
#include "game/ui/GpuToolbar.h"
#include "rt/audio/Mixer.h"
#include "rt/gpu/Image.h"
#include "spider/SpiderTesting.h"

namespace {

using spiderplay::Spider;
using rt::gpu::Point;

// Four suits: 5h on column 0 and 6s on column 1 (one higher, another suit), 9d on column 2.
// Column 3 shows the 2 of clubs, which nothing here goes on.
const std::array<std::string, 10> MIXED = {"? ? ? ? ? 5h", "? ? ? ? ? 6s", "? ? ? ? ? 9d", "? ? ? ? ? 2c", "", "", "", "", "", ""};
// One suit: column 4 holds Ace to 5 with the 5 on top and column 5 shows the 6, so tapping the
// 5, 4, 3, 2 and Ace onto column 5 one after another empties column 4.
const std::array<std::string, 10> EMPTIABLE = {"", "", "", "", "As 2s 3s 4s 5s", "? ? ? ? 6s", "", "", "", ""};

// Whether a red pixel of the marching border shows along the top edge of the card box centred there.
bool borderShows(const rt::draw::BitmapData& shot, Point centre, Point size) {
    const int left = int(centre.x - size.x / 2), top = int(centre.y - size.y / 2);
    for (int y = top; y < top + 3; ++y)
        for (int x = left; x < left + int(size.x); ++x) {
            const uint32_t p = shot.getPixel32(x, y);
            if (int((p >> 16) & 0xFF) > int((p >> 8) & 0xFF) + 40) return true;
        }
    return false;
}

class SpiderTouchTest : public ::testing::Test {
protected:
    void start(const std::array<std::string, 10>& columns, int level, int width = 360, int height = 640) {
        play.start(width, height, level, spidertest::sourceFor(spidertest::arrangedStock(level, columns, {})), "spider_touch");
    }
    void TearDown() override {
        play.stop();
        SettingManager::statusSlideSelection = true;
        SettingManager::statusShowHideToolbarByTouchScreen = true;
        SettingManager::statusLayout = SettingManager::DEFAULT_LAYOUT;
    }
    Spider& spider() { return *play.spider; }
    const SpiderTable& table() { return play.spider->game().table(); }
    void tapTop(int column) {
        play.tap(play.centre(column));
        play.playUntilMain();
    }
    // Holds the card still until the balloon is open.
    void openBaloon(Point at) {
        play.begin(at);
        play.harness->step(16, 40);
        ASSERT_EQ(spider().currentStep(), Spider::STEP_ZOOMING);
    }
    void emptyColumnFour() {
        for (int i = 0; i < 5; ++i) {
            tapTop(4);
            tapTop(5);
        }
        ASSERT_TRUE(table().tableaus[4].empty());
    }

    spiderplay::SpiderPlay play;
};

TEST_F(SpiderTouchTest, ATapSelectsClearsMovesTheSelectionAndMovesOntoAOneHigherTopOfAnySuit) {
    start(MIXED, 3);
    const auto five = play.card(0);
    tapTop(0);
    EXPECT_EQ(spider().selectedCard(), five);
    EXPECT_TRUE(five->selected()) << "a marching border";
    tapTop(0);
    EXPECT_FALSE(spider().selectedCard()) << "a second tap clears it";
    EXPECT_FALSE(five->selected());
    tapTop(0);
    tapTop(2);
    EXPECT_EQ(spider().selectedCard(), play.card(2)) << "a tap on another movable card moves the selection";
    EXPECT_FALSE(five->selected());

    tapTop(0);
    tapTop(1);
    EXPECT_EQ(spider().game().place(five->id)->column, 1) << "the 5 of hearts lies on the 6 of spades";
    EXPECT_FALSE(spider().selectedCard());
    EXPECT_FALSE(five->selected());
    EXPECT_EQ(spider().moves(), 1);
    EXPECT_EQ(spider().coins(), Spider::SCORE_MOVE + Spider::SCORE_OPEN) << "one move, and the card below turned up";
    EXPECT_EQ(play.problems(), "");
}

// Picking a run up makes no sound; the run landing is heard.
TEST_F(SpiderTouchTest, PickingUpARunIsSilentAndItsLandingIsHeard) {
    start(MIXED, 3);
    play.harness->step(16, 150);   // the deal's sounds are over; only the music plays on
    const auto& mixer = rt::audio::Mixer::instance();
    const size_t quiet = mixer.playingCount();
    play.begin(play.centre(0));
    EXPECT_EQ(mixer.playingCount(), quiet) << "nothing as the 5 is picked up";
    play.move(play.centre(1));
    play.end(play.centre(1));
    EXPECT_GT(mixer.playingCount(), quiet) << "the put as it lands on the 6";
}

// A tap on the stock with a column empty deals nothing; its notice is centred in the part of the
// screen the banner and the toolbar leave free.
TEST_F(SpiderTouchTest, TheEmptyColumnNoticeStaysClearOfTheBannerAndTheToolbar) {
    enum Bar { NONE, BELOW, LEFT, RIGHT };
    const struct {
        const char* name;
        int width, height;
        bool stockRight;
        bool underBanner;
        Bar bar;
    } looks[] = {
        {"small portrait", 360, 640, false, true, NONE},
        {"large portrait", 768, 1024, false, true, BELOW},
        {"large landscape, stock on the left", 1024, 768, false, false, RIGHT},
        {"large landscape, stock on the right", 1024, 768, true, false, LEFT},
        {"small landscape", 640, 360, false, false, NONE},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        SettingManager::statusLayout = look.stockRight ? SettingManager::LAYOUTTYPE_RIGHT : SettingManager::LAYOUTTYPE_LEFT;
        start(EMPTIABLE, 1, look.width, look.height);
        emptyColumnFour();
        const int moves = spider().moves();
        play.tap(play.stock());
        play.harness->step(16, 2);
        EXPECT_EQ(spider().moves(), moves) << "nothing dealt";
        const FadingMessage* box = spider().message();
        ASSERT_TRUE(box);
        const double banner = look.underBanner && AdManager::portraitSize ? AdManager::portraitSize->y : 0;
        const auto& bar = *spider().toolbar();
        const double left = look.bar == LEFT ? bar.width() : 0;
        const double right = look.width - (look.bar == RIGHT ? bar.width() : 0);
        const double bottom = look.height - (look.bar == BELOW ? bar.height() : 0);
        EXPECT_NEAR(box->base()->x(), left, 1e-9);
        EXPECT_NEAR(box->quad()->width(), right - left, 1e-9);
        EXPECT_NEAR(box->base()->y() + box->quad()->height() / 2, (banner + bottom) / 2, 1e-9);
        play.stop();
    }
}

// A retry during the short pause before an uncovered card turns up: the pause belongs to the
// replaced game, so the retried deal still holds play until its last card has landed, and the
// table it leaves is whole, each column's cards over the ones before.
TEST_F(SpiderTouchTest, ARetryInThePauseBeforeATurnUpHoldsPlayUntilTheDealHasLanded) {
    start({"? ? ? ? ? 8s", "", "", "", "", "", "", "", "", "? ? ? ? 9s"}, 1, 540, 960);
    play.drag(play.centre(0), play.centre(9), 3);
    ASSERT_EQ(spider().tableaus()[9].size(), 6u);
    for (int f = 0; f < 60 && spider().tweenCount() > 0; ++f) play.harness->step();
    ASSERT_TRUE(spider().tableaus()[0].back()->backside()) << "the pause before the turn-up is under way";
    spider().prepareStage("retry");
    int frames = 0;
    for (; frames < 600 && spider().currentStep() != Spider::STEP_MAIN; ++frames) play.harness->step();
    ASSERT_EQ(spider().currentStep(), Spider::STEP_MAIN);
    EXPECT_EQ(spider().tweenCount(), 0) << "play came back after " << frames << " frames with the deal in the air";
    play.playUntilMain();
    EXPECT_EQ(play.problems(), "");
    EXPECT_EQ(spider().moves(), 0);
}

// The selection is checked against the table when it is used: a deal since the tap drops it.
TEST_F(SpiderTouchTest, ATapSelectionDoesNotSurviveADeal) {
    start(MIXED, 3);
    tapTop(0);
    ASSERT_TRUE(spider().selectedCard());
    const auto five = spider().selectedCard();
    play.tap(play.stock());
    play.playUntilMain();
    EXPECT_FALSE(spider().selectedCard());
    EXPECT_FALSE(five->selected());
    // Column 1's new top is whatever the row brought; a tap on it never moves the old selection.
    tapTop(1);
    EXPECT_EQ(spider().game().place(five->id)->column, 0);
    EXPECT_EQ(spider().moves(), 1) << "the deal alone";
}

TEST_F(SpiderTouchTest, AnEmptyColumnsAreaTakesTheSelectedRunOnlyInTheMainStep) {
    start(EMPTIABLE, 1);
    emptyColumnFour();
    EXPECT_EQ(spider().moves(), 5);
    const int before = spider().moves();
    // Column 5 now shows 6 down to Ace: select its 3 and touch the empty column's area.
    const auto three = play.card(5, -3);
    ASSERT_EQ(three->number(), 2);

    // Held by another finger (the balloon's countdown running), the area does nothing.
    tapTop(5);
    const auto ace = spider().selectedCard();
    ASSERT_TRUE(ace);
    play.harness->touchBegin(1, float(play.centre(0).x), float(play.centre(0).y));
    ASSERT_EQ(spider().currentStep(), Spider::STEP_WAITZOOMING);
    play.tap(play.slot(4));
    EXPECT_TRUE(table().tableaus[4].empty());
    play.harness->touchEnd(1, float(play.centre(0).x), float(play.centre(0).y));
    play.playUntilMain();

    play.tap({play.centre(three).x, play.centre(three).y - play.cardSize().y / 2 + 3});   // its visible edge
    play.playUntilMain();
    ASSERT_EQ(spider().selectedCard(), three);
    play.tap(play.slot(4));
    play.playUntilMain();
    ASSERT_EQ(table().tableaus[4].size(), 3u) << "the 3, 2 and Ace";
    EXPECT_EQ(spider().game().place(three->id)->column, 4);
    EXPECT_FALSE(spider().selectedCard());
    EXPECT_EQ(spider().moves(), before + 1);
    EXPECT_EQ(play.problems(), "");
}

// The held card's centre jumps to the finger: lifted at once over the right part of a card, it
// overlaps the next column and drops there when that column takes it; else it is a tap.
TEST_F(SpiderTouchTest, ACardLiftedAtOnceDropsOnTheNextColumnBeforeItCountsAsATap) {
    start(MIXED, 3);
    const double right = play.cardSize().x * 0.45;
    const auto nine = play.card(2);
    play.tap({play.centre(2).x + right, play.centre(2).y});   // column 3's top is not a 10
    play.playUntilMain();
    EXPECT_EQ(spider().selectedCard(), nine) << "a tap";
    const auto five = play.card(0);
    play.tap({play.centre(0).x + right, play.centre(0).y});
    play.playUntilMain();
    EXPECT_EQ(spider().game().place(five->id)->column, 1) << "dropped on the 6";
    EXPECT_FALSE(spider().selectedCard());
    EXPECT_EQ(spider().moves(), 1);
}

TEST_F(SpiderTouchTest, TheDropTargetLightsAndARunReleasedOverNothingSlidesBack) {
    start(EMPTIABLE, 1);
    emptyColumnFour();
    const auto lifted = play.card(0);
    const Point home{lifted->x(), lifted->y()};
    play.begin(play.centre(0));
    play.move({play.centre(0).x + 20, play.centre(0).y + 40});
    ASSERT_EQ(spider().currentStep(), Spider::STEP_MAIN) << "moved too far for the balloon";
    // Over the empty column the marker shows, under every card.
    const Point empty = play.slot(4);
    play.move({empty.x, empty.y + play.cardSize().y});   // half a card below the slot, which shows
    const auto& marker = spider().targetCard();
    ASSERT_TRUE(marker && marker->parent() == spider().baseSprite());
    EXPECT_TRUE(marker->selected());
    EXPECT_EQ(marker->x(), spider().getTableauCardPos(4, 0)->x);
    EXPECT_LT(spider().baseSprite()->getChildIndex(marker), spider().getBottomCardIndex());
    EXPECT_FALSE(spider().hoverCard());
    play.harness->step(16, 2);
    EXPECT_TRUE(borderShows(play.harness->screenshot(), play.slot(4), play.cardSize()));
    play.shoot("spider_touch", "drag_over_empty_column");
    // Over a column whose top is one higher, that card's border lights instead.
    const int higher = lifted->number() + 1;
    int column = -1;
    for (int c = 1; c < 10 && column < 0; ++c)
        if (c != 4 && play.card(c)->number() == higher) column = c;
    if (column >= 0) {
        play.move({play.centre(column).x, play.centre(column).y + play.cardSize().y});
        EXPECT_EQ(spider().hoverCard(), play.card(column));
        EXPECT_TRUE(play.card(column)->selected());
        EXPECT_FALSE(marker->parent());
        play.harness->step(16, 2);
        EXPECT_TRUE(borderShows(play.harness->screenshot(), play.centre(column), play.cardSize()));
        EXPECT_FALSE(borderShows(play.harness->screenshot(), play.slot(4), play.cardSize())) << "the marker went";
        play.shoot("spider_touch", "drag_over_one_higher");
    }
    // Released over a column it may not go on, it slides back within a tenth of a second.
    int other = 1;
    while (other == 4 || play.card(other)->number() == higher) ++other;
    const Point over{play.centre(other).x, play.centre(other).y + play.cardSize().y / 2};
    play.move(over);
    EXPECT_FALSE(spider().hoverCard());
    play.end(over);
    EXPECT_FALSE(spider().hoverCard());
    EXPECT_FALSE(marker->parent());
    EXPECT_TRUE(spider().hasTweenForCard(lifted));
    play.harness->step(16, 7);
    EXPECT_EQ(lifted->x(), home.x);
    EXPECT_EQ(lifted->y(), home.y);
    EXPECT_EQ(spider().currentStep(), Spider::STEP_MAIN);
    EXPECT_EQ(spider().moves(), 5);
}

struct BaloonSide {
    int column;
    bool mirrored;
};

// Held still for half a second, a card opens the balloon beside its column: to the right of the
// left-hand columns, mirrored to the left of the right-hand ones, with its neighbours shown.
TEST_F(SpiderTouchTest, ACardHeldStillOpensTheBalloonOnTheSideAwayFromTheEdge) {
    start(MIXED, 3);
    for (const BaloonSide side : {BaloonSide{1, false}, BaloonSide{7, true}}) {
        SCOPED_TRACE(side.column);
        const auto touched = play.card(side.column);
        const Point finger = play.centre(side.column);
        play.begin(finger);
        play.harness->step(16, 28);
        EXPECT_EQ(spider().currentStep(), Spider::STEP_WAITZOOMING) << "not yet after 464 ms";
        play.harness->step(16, 4);
        ASSERT_EQ(spider().currentStep(), Spider::STEP_ZOOMING);
        const auto& baloon = *spider().zoomingBaloon();
        ASSERT_TRUE(baloon.parent() == spider().baseSprite());
        EXPECT_EQ(baloon.mirrored(), side.mirrored);
        const double columnX = spider().getTableauCardPos(side.column, 0)->x;
        EXPECT_EQ(baloon.x() > columnX, !side.mirrored);
        EXPECT_EQ(baloon.scaleX(), spider().cardScale());
        EXPECT_NEAR(baloon.y() + baloon.zoomingBaloonBase()->height() * spider().cardScale(), finger.y, 1e-3)
            << "the tail at the finger";
        const auto& cards = baloon.zoomingBaloonCards();
        EXPECT_EQ(cards[1]->number(), touched->number());
        EXPECT_TRUE(cards[1]->selected());
        EXPECT_FALSE(cards[1]->gray());
        EXPECT_TRUE(cards[0]->backside() && cards[0]->gray()) << "the face-down card below";
        EXPECT_FALSE(cards[2]->parent()) << "nothing above the top card";
        EXPECT_EQ(cards[1]->x() < 0, side.mirrored);
        play.harness->step(16, 8);
        play.shoot("spider_touch", side.mirrored ? "balloon_left" : "balloon_right");
        play.end(play.centre(side.column));
        play.playUntilMain();
        EXPECT_FALSE(baloon.parent()) << "faded out on the lift";
        EXPECT_EQ(touched->x(), spider().getTableauCardPos(side.column, 5 - (side.column >= 4))->x);
        EXPECT_EQ(play.problems(), "");
    }
}

TEST_F(SpiderTouchTest, MovingEarlyOrTheSettingOffGivesAPlainDrag) {
    start(MIXED, 3);
    play.begin(play.centre(0));
    play.move({play.centre(0).x + play.cardSize().x / 2, play.centre(0).y});
    play.harness->step(16, 40);
    EXPECT_EQ(spider().currentStep(), Spider::STEP_MAIN);
    EXPECT_FALSE(spider().zoomingBaloon()->parent());
    play.end({play.centre(0).x + play.cardSize().x / 2, play.centre(0).y});
    play.playUntilMain();

    SettingManager::statusSlideSelection = false;
    play.begin(play.centre(0));
    EXPECT_EQ(spider().currentStep(), Spider::STEP_MAIN);
    play.harness->step(16, 40);
    EXPECT_FALSE(spider().zoomingBaloon()->parent());
    play.end(play.centre(0));
}

// In the balloon, up stops at the first face-down card, sideways on a greyed card does nothing,
// and sideways on the head of a movable run drags that run.
TEST_F(SpiderTouchTest, SlidingInTheBalloon) {
    start(MIXED, 3);
    tapTop(0);
    tapTop(1);   // column 1: four face down, the 6 of spades, the 5 of hearts and nothing turned
    const auto& column = spider().tableaus()[1];
    ASSERT_EQ(column.size(), 7u);
    const Point at = play.centre(1);
    openBaloon(at);
    EXPECT_EQ(spider().zoomingIndex(), 6);
    const double step = spider().zoomingThreshold() + 0.5;   // touches arrive as floats
    play.move({at.x, at.y - step});
    EXPECT_EQ(spider().zoomingIndex(), 5) << "up to the 6";
    EXPECT_TRUE(spider().zoomingBaloon()->zoomingBaloonCards()[1]->gray()) << "the 6 does not head a run";
    play.move({at.x, at.y - 2 * step});
    EXPECT_EQ(spider().zoomingIndex(), 5) << "the card below is face down";
    play.move({at.x + step, at.y - 2 * step});
    EXPECT_EQ(spider().currentStep(), Spider::STEP_ZOOMING) << "sideways on a greyed card";
    play.move({at.x, at.y - step});
    EXPECT_EQ(spider().zoomingIndex(), 6) << "back down to the 5";
    play.move({at.x + 2 * step, at.y - step});
    EXPECT_EQ(spider().currentStep(), Spider::STEP_MAIN);
    ASSERT_EQ(spider().dragCards().size(), 1u);
    EXPECT_EQ(spider().dragCards().front(), column.back());
    EXPECT_TRUE(spider().dragCardMovable());
    play.end({at.x + 2 * step, at.y - step});
    play.playUntilMain();
    EXPECT_FALSE(spider().zoomingBaloon()->parent());
    EXPECT_EQ(play.problems(), "");
}

// On phones a touch on the table shows and hides the toolbar; on tablets it always stands.
TEST_F(SpiderTouchTest, TheTableBackgroundTogglesTheToolbarOnPhonesOnly) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large);
        start(MIXED, 3, large ? 800 : 360, large ? 1280 : 640);
        const auto& toolbar = *spider().toolbar();
        const bool shownAtStart = toolbar.shown();
        EXPECT_EQ(shownAtStart, large);
        const Point table{Spider::SCRSIZE_CX / 2.0, Spider::SCRSIZE_CY * 0.6};
        play.tap(table);
        EXPECT_EQ(toolbar.shown(), true);
        play.harness->step(16, 25);
        play.tap(table);
        EXPECT_EQ(toolbar.shown(), large);
        SettingManager::statusShowHideToolbarByTouchScreen = false;
        play.tap(table);
        EXPECT_EQ(toolbar.shown(), large) << "the setting off";
        SettingManager::statusShowHideToolbarByTouchScreen = true;
        TearDown();
    }
}

}
