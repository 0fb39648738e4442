#include <algorithm>
#include <functional>

#include "SpiderPlayTesting.h"
#include "game/solitaire/FadingMessage.h"
#include "game/solitaire/SpiderWallpaper.h"
#include "game/solitaire/spider/SpiderRules.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/TextField.h"

namespace {

using solitairetest::Spider;

class SpiderJokerTest : public solitairetest::SpiderPlayTest {
protected:
    // Column 0 shows the nine of hearts; both eights of hearts lie face down, in column 3 and,
    // later in the search, in column 5. Column 1 shows an Ace and column 2 a five of clubs whose
    // fours are both in the stock.
    void startServable() {
        start(3, {"? ? ? ? ? 9h", "? ? ? ? ? Ad", "? ? ? ? ? 5c", "? ? ? ? 8h ?", "", "? 8h ? ? ?"},
              {"4c 4c"});
    }
    bool marked(int column) const { return top(column)->selected(); }
    std::vector<int> markedColumns() const {
        std::vector<int> columns;
        for (int c = 0; c < 10; ++c)
            if (marked(c)) columns.push_back(c);
        return columns;
    }
    // Undone, the card pulled from column 3 goes back under its top, face down, and the Joker
    // comes back.
    void undoThePull(int pulledId) {
        press(Spider::TOOLBTN_UNDO);
        playUntilMain();
        EXPECT_EQ(spider->tableaus()[3][4]->id, pulledId);
        EXPECT_TRUE(spider->tableaus()[3][4]->backside());
        EXPECT_EQ(spider->toolbarJokers().size(), 3u);
        EXPECT_EQ(spider->usedJoker(), 0);
    }
    void openSelection() {
        press(Spider::TOOLBTN_JOKER);
        ASSERT_EQ(spider->currentStep(), Spider::STEP_WILDCARD_SELECT);
    }
    // Nothing of the selection is left and no Joker was spent.
    void expectSelectionEndedUnused() {
        EXPECT_EQ(spider->currentStep(), Spider::STEP_MAIN);
        EXPECT_TRUE(markedColumns().empty());
        EXPECT_FALSE(spider->message() && !spider->message()->finished());
        EXPECT_TRUE(spider->toolbarActBtn()->enabled());
        EXPECT_EQ(spider->game().counters().usedJoker, 0);
        EXPECT_EQ(spider->toolbarJokers().size(), 3u);
        EXPECT_FALSE(spider->game().canUndo());
        EXPECT_FALSE(spider->jokerAnimation().jokerCard());
    }
};

TEST_F(SpiderJokerTest, TheSelectionMarksServableTopsAndThePullTakesTheFirstFaceDownCard) {
    startServable();
    const int pulledId = spider->game().table().tableaus[3][4].id;
    openSelection();
    EXPECT_EQ(markedColumns(), SpiderRules::jokerTargets(spider->game().table()));
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1)) << "an Ace is never served";
    EXPECT_FALSE(marked(2)) << "its card lies in the stock";
    ASSERT_TRUE(spider->message());
    EXPECT_EQ(spider->message()->texts().at(0)->text(), Spider::JOKER_MESSAGE);
    EXPECT_FALSE(spider->toolbar()->shown()) << "a small table hides the toolbar";
    EXPECT_FALSE(spider->toolbarActBtn()->enabled());
    for (int b : {Spider::TOOLBTN_JOKER, Spider::TOOLBTN_UNDO, Spider::TOOLBTN_HINT}) EXPECT_FALSE(enabled(b));

    tapCard(top(0));
    EXPECT_EQ(spider->currentStep(), Spider::STEP_NONE) << "the Joker is in the air";
    EXPECT_TRUE(markedColumns().empty());
    EXPECT_EQ(spider->toolbarJokers().size(), 2u);
    ASSERT_TRUE(spider->jokerAnimation().jokerCard());
    // Already pulled in the game: a save while the Joker flies holds the pull, spent and done.
    const SpiderState& state = spider->game().state();
    EXPECT_EQ(state.table.tableaus[0].back().id, pulledId);
    EXPECT_EQ(state.counters.usedJoker, 1);
    ASSERT_EQ(state.sequences.size(), 1u);
    EXPECT_TRUE(state.sequences[0].joker);
    EXPECT_EQ(spider->usedJoker(), 0) << "the counter moves with the pull on screen";

    // Risen to the centre and spinning; then grown and fading; gone after 2.1 s.
    harness->step(16, 60);
    const auto joker = spider->jokerAnimation().jokerCard();
    ASSERT_TRUE(joker);
    EXPECT_EQ(joker->x(), 540 / 2);
    EXPECT_EQ(joker->y(), 960 / 2);
    EXPECT_EQ(joker->alpha(), 1);
    harness->step(16, 56);
    EXPECT_GT(joker->scaleX(), 3 * spider->cardScale());
    EXPECT_LT(joker->alpha(), 1);
    EXPECT_TRUE(spider->jokerAnimation().jokerCard());
    harness->step(16, 20);
    EXPECT_FALSE(spider->jokerAnimation().jokerCard());
    EXPECT_FALSE(joker->parent());
    playUntilMain();
    EXPECT_EQ(top(0)->id, pulledId);
    EXPECT_FALSE(top(0)->backside());
    EXPECT_EQ(top(0)->x(), spider->getCardPos(top(0))->x);
    EXPECT_EQ(top(0)->y(), spider->getCardPos(top(0))->y);
    EXPECT_EQ(spider->usedJoker(), 1);
    EXPECT_EQ(spider->moves(), 1);
    EXPECT_EQ(spider->coins(), 0);
    EXPECT_EQ(spider->game().state().sequences.size(), 1u) << "pulled once";
    EXPECT_TRUE(enabled(Spider::TOOLBTN_JOKER));

    undoThePull(pulledId);
    EXPECT_EQ(spider->undoCount(), 1);
    EXPECT_EQ(spider->moves(), 2);
    EXPECT_EQ(spider->coins(), 0);
}

// The Joker button acts in play while a dealt row is still landing: the row lands at once, and
// the table's settling, waiting for that landing, cannot break into the selection later.
TEST_F(SpiderJokerTest, TheSelectionStartsOnAStillTableWhenARowIsStillLanding) {
    startServable();
    spider->toolbar()->show();
    harness->step(16, 30);
    tapCard(spider->stocks().back());
    ASSERT_GT(spider->tweenCount(), 0);
    press(Spider::TOOLBTN_JOKER);
    ASSERT_EQ(spider->currentStep(), Spider::STEP_WILDCARD_SELECT);
    EXPECT_EQ(spider->tweenCount(), 0);
    for (const auto& card : spider->cards()) {
        const auto place = spider->getCardPos(card);
        EXPECT_EQ(card->x(), place->x);
        EXPECT_EQ(card->y(), place->y);
    }
    EXPECT_EQ(markedColumns(), SpiderRules::jokerTargets(spider->game().table()));
    harness->step(16, 120);
    EXPECT_EQ(spider->currentStep(), Spider::STEP_WILDCARD_SELECT);
    harness->back();
    harness->step();
    EXPECT_EQ(spider->currentStep(), Spider::STEP_MAIN);
}

// The pull is made as the Joker is thrown: a game saved while it is in the air has it spent and
// its card on the target, neither given back nor lost, and the pull can be undone after.
TEST_F(SpiderJokerTest, AGameSavedWhileTheJokerIsInTheAirComesBackWithThePullMade) {
    startServable();
    const int pulledId = spider->game().table().tableaus[3][4].id;
    openSelection();
    tapCard(top(0));
    harness->step(16, 30);
    ASSERT_TRUE(spider->jokerAnimation().jokerCard());
    relaunch();
    EXPECT_EQ(top(0)->id, pulledId);
    EXPECT_FALSE(top(0)->backside());
    EXPECT_EQ(spider->usedJoker(), 1);
    EXPECT_EQ(spider->toolbarJokers().size(), 2u);
    EXPECT_EQ(spider->moves(), 1);

    undoThePull(pulledId);
}

TEST_F(SpiderJokerTest, AfterTheThirdJokerTheButtonRestsUntilAnUndoGivesOneBack) {
    // Three tops a Joker can serve: two nines of hearts and a King of clubs.
    start(3, {"? ? ? ? ? 9h", "", "? ? ? ? ? 9h", "? ? ? ? 8h ?", "? ? ? ? Kc", "? 8h ? ? ?", "#Qc ? ? ? ?"}, {});
    for (int column : {0, 2, 4}) {
        ASSERT_TRUE(enabled(Spider::TOOLBTN_JOKER));
        openSelection();
        ASSERT_TRUE(marked(column));
        tapCard(top(column));
        playUntilMain();
    }
    EXPECT_EQ(spider->usedJoker(), 3);
    EXPECT_TRUE(spider->toolbarJokers().empty());
    EXPECT_FALSE(enabled(Spider::TOOLBTN_JOKER));
    press(Spider::TOOLBTN_JOKER);
    EXPECT_EQ(spider->currentStep(), Spider::STEP_MAIN) << "no fourth Joker";

    press(Spider::TOOLBTN_UNDO);
    playUntilMain();
    EXPECT_EQ(spider->toolbarJokers().size(), 1u);
    EXPECT_EQ(spider->usedJoker(), 2);
    EXPECT_TRUE(enabled(Spider::TOOLBTN_JOKER));
}

TEST_F(SpiderJokerTest, ATouchOnAnotherCardOnTheTableOrBackEndsTheSelectionAndSpendsNothing) {
    startServable();
    const auto gradient = spider->wallpaper().bgQuad();
    ASSERT_TRUE(gradient) << "the first wallpaper is a gradient";
    const struct {
        const char* how;
        std::function<void()> cancel;
    } ways[] = {
        {"another card", [this] { tapCard(top(1)); }},
        {"a card of the stock", [this] { tapCard(spider->stocks().back()); }},
        {"the table", [this] { harness->tap(270, 700); }},
        {"Back", [this] {
             harness->back();
             harness->step();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        openSelection();
        EXPECT_EQ(gradient->alpha(), 0.5);
        way.cancel();
        harness->step();
        expectSelectionEndedUnused();
        EXPECT_EQ(gradient->alpha(), 1);
        EXPECT_FALSE(harness->app().exiting()) << "Back is used up";
    }
}

TEST_F(SpiderJokerTest, WithNoServableTopTheMessageShowsWithoutMarksAndNothingIsSpent) {
    // Eight Aces on top, and a five of clubs and a seven of diamonds whose cards lie in the stock.
    start(3, {"? ? ? ? ? As", "? ? ? ? ? As", "? ? ? ? ? Ah", "? ? ? ? ? Ah", "? ? ? ? Ad", "? ? ? ? Ad",
              "? ? ? ? Ac", "? ? ? ? Ac", "? ? ? ? 5c", "? ? ? ? 7d"},
          {"4c 4c 6d 6d"});
    openSelection();
    EXPECT_TRUE(markedColumns().empty());
    ASSERT_TRUE(spider->message());
    EXPECT_FALSE(spider->message()->finished());
    tapCard(top(8));
    harness->step();
    expectSelectionEndedUnused();
}

// Turning the phone while the prompt shows lays it out again in the new band above the first row,
// and the prompt keeps fading as before.
TEST_F(SpiderJokerTest, ATurnDuringTheSelectionLaysTheMessageOutAgain) {
    start(3, {"? ? ? ? ? 9h", "? ? ? ? ? Ad", "? ? ? ? ? 5c", "? ? ? ? 8h ?"}, {"4c 4c"}, 414, 736);
    openSelection();
    harness->step(16, 30);
    harness->resize(1000, 640);
    harness->step(16, 30);
    ASSERT_TRUE(spider->message());
    ASSERT_FALSE(spider->message()->finished());
    const auto band = spider->jokerMessageRect();
    EXPECT_GT(band.width, 414);
    const auto& bar = *spider->message()->quad();
    EXPECT_EQ(bar.bounds(nullptr).x, band.x);
    EXPECT_EQ(bar.bounds(nullptr).width, band.width);
    const auto box = spider->message()->base()->bounds(nullptr);
    EXPECT_GE(box.y, band.y);
    EXPECT_LE(box.y + box.height, band.y + band.height);
    shoot("joker_selection_turned");
    harness->step(16, 60 * int(Spider::JOKER_MESSAGE_SECONDS));
    EXPECT_TRUE(spider->message()->finished()) << "the prompt still fades out on time";
}

// The message fills the band between the banner and the first row, on top of the marked table.
class SpiderJokerLookTest : public SpiderJokerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SpiderJokerLookTest, TheSelectionShowsItsMessageAboveTheFirstRow) {
    const std::string language = GetParam();
    start(3, {"? ? ? ? ? 9h", "? ? ? ? ? Ad", "? ? ? ? ? 5c", "? ? ? ? 8h ?"}, {"4c 4c"}, 540, 960, language);
    openSelection();
    harness->step(16, 30);   // faded in
    ASSERT_TRUE(spider->message());
    EXPECT_EQ(spider->message()->texts().at(0)->text(), language == "en" ? Spider::JOKER_MESSAGE : Spider::JOKER_MESSAGE_JA);
    const auto band = spider->jokerMessageRect();
    const auto firstRowTop = spider->getCardPos(spider->tableaus()[0][0])->y - spider->layoutPoint("cardSize")->y / 2;
    EXPECT_EQ(band.y + band.height, firstRowTop);
    const auto box = spider->message()->base()->bounds(nullptr);
    EXPECT_GE(box.y, band.y);
    EXPECT_LE(box.y + box.height, band.y + band.height);
    for (const auto& text : spider->message()->texts()) {
        const auto line = text->bounds(nullptr);
        EXPECT_GE(line.x, 0) << "nothing cut off";
        EXPECT_LE(line.x + line.width, 540);
    }
    const auto picture = shoot("joker_selection_" + language);
    const auto shot = harness->screenshot();
    // The bar behind the message is dark; the marked top wears the red border, the Ace does not.
    const uint32_t bar = shot.getPixel32(int(box.x) + 3, int(box.y + box.height / 2));
    EXPECT_LT((bar >> 16) & 0xFF, 0x60u) << picture;
    const auto redAt = [&shot](const std::shared_ptr<GpuSolitaireCard>& card) {
        const auto rect = card->bounds(nullptr);
        int red = 0;
        for (int x = int(rect.x) + 1; x < int(rect.x + rect.width) - 1; ++x) {
            const uint32_t p = shot.getPixel32(x, int(rect.y) + 1);
            red += ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) < 0x80;
        }
        return red;
    };
    EXPECT_GT(redAt(top(0)), 5) << picture;
    EXPECT_EQ(redAt(top(1)), 0) << picture;
}

INSTANTIATE_TEST_SUITE_P(Languages, SpiderJokerLookTest, ::testing::Values("en", "ja"));

}  // namespace
