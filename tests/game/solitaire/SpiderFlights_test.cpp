/*
 * Plays the real game by touch on arranged deals and steps it frame by frame, to check what shows
 * while cards fly and what is left afterwards. The fixture fixes the deal, starts the game and
 * waits until the table is still; its helpers then drag runs and deal rows. Assertions compare the
 * model, which changes at once, with the cards, score and effects on screen, which follow later.
 * The random source is static, so it must be set before a game is dealt and cleared after each
 * test. The final test needs no game and checks a static rule for the toolbar.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/spider/SpiderRules.h"
#include "game/ui/GpuToolbar.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Sprite.h"
#include "support/Harness.h"
#include "RealGameRun.h"
#include "SpiderNewGame.h"
#include "spider/SpiderTesting.h"
#include "support/TestPaths.h"

namespace {

using Spider = ComSpiderSolitaire;

// The real game on a deal laid out for the case, played through real touches.
class SpiderFlightsTest : public ::testing::Test {
protected:
    void start(const std::array<std::string, 10>& columns, const std::array<std::string, 5>& rows) {
        // The source has to be in place before the new game below, since that deal is what must
        // come out as arranged.
        Spider::setRandomSource(spidertest::sourceFor(spidertest::arrangedStock(1, columns, rows)));
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                            testpaths::scratchDir("spider_flights")));
        harness = std::make_unique<testsupport::Harness>(540, 960, "en");
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
        solitairetest::startNewGame(*harness, *spider);
        settle();
    }
    void TearDown() override {
        solitairetest::endRealGame(spider, main, harness);
        // An empty source replaces the arranged one, so that a later test in the same process does
        // not inherit this deal.
        Spider::setRandomSource({});
    }
    // Frames until the player has the table with nothing moving.
    void settle() {
        // Both conditions are needed, because play can be open while a completed run is still
        // flying. The limit of 400 frames turns a stuck animation into a failure instead of an
        // endless loop.
        for (int f = 0; f < 400 && (spider->currentStep() != Spider::STEP_MAIN || spider->tweenCount() > 0); ++f)
            harness->step();
        ASSERT_EQ(spider->currentStep(), Spider::STEP_MAIN);
        ASSERT_EQ(spider->tweenCount(), 0);
    }
    rt::gpu::Point centreOf(const ComMobileSolitaire::CardPtr& card) {
        // A card's x and y are relative to the base sprite, while touches are given in global
        // coordinates.
        return spider->baseSprite()->localToGlobal({card->x(), card->y()});
    }
    // Drags the run from that card of the column onto the column's top card; the table settles
    // when `wait` says so.
    void move(int from, int index, int to, bool wait = true) {
        const auto& card = spider->tableaus()[size_t(from)][size_t(index)];
        // The id is copied before the drag, because `card` refers to an element of the column that
        // the drag changes.
        const int headId = card->id;
        // Held by its uncovered top edge, and let go with its centre on the target's top card.
        const auto head = centreOf(card);
        // The grip is 4 units below the card's top edge, the part that the cards lying over it
        // leave free. Taking the same grip off the target's y makes the centres meet when the
        // finger lifts.
        const double grip = card->displayRect().height / 2 - 4;
        const auto target = centreOf(spider->tableaus()[size_t(to)].back());
        harness->drag({float(head.x), float(head.y - grip)}, {float(target.x), float(target.y - grip)});
        // The model has the card in its new column as soon as the drag ends, so this is checked
        // before any settling.
        ASSERT_EQ(spider->game().place(headId)->column, to) << from << " to " << to;
        if (wait) settle();
    }
    // Returns while the row is still flying; callers settle themselves when they need a still
    // table.
    void dealRow() {
        const auto point = centreOf(spider->stocks().back());
        harness->tap(float(point.x), float(point.y));
    }
    void shoot(const std::string& name) {
        const auto dir = std::filesystem::path(TEST_BINARY_DIR) / "scratch" / "spider_flights";
        std::filesystem::create_directories(dir);
        harness->saveScreenshot(dir / (name + ".png"));
    }
    // Every card on screen lies where the model puts it.
    void expectCardsAtTheirPlaces() {
        for (const auto& card : spider->cards()) {
            const auto place = spider->getCardPos(card);
            ASSERT_TRUE(place);
            // Exact equality is meant: a card that stopped just short of its place would fail
            // here.
            EXPECT_EQ(card->x(), place->x) << card->id;
            EXPECT_EQ(card->y(), place->y) << card->id;
        }
    }

    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
};

class SpiderRunFlightTest : public SpiderFlightsTest {
protected:
    // Column 9 ends King to 9 over a face-up 5 after the five deals; the fifth row lays 8 down to
    // the Ace on columns 0 to 7, which uncover only face-up cards when they move. The last move,
    // the Ace's, completes the run.
    void completeTheRun() {
        start({"", "", "", "", "", "", "", "", "", "? ? ? ? 5s"},
              {"? ? ? ? ? ? ? ? ? Ks", "? ? ? ? ? ? ? ? ? Qs", "? ? ? ? ? ? ? ? ? Js", "? ? ? ? ? ? ? ? ? Ts",
               "8s 7s 6s 5s 4s 3s 2s As ? 9s"});
        // Four deals put King, Queen, Jack and 10 on column 9, and the fifth adds the 9 there
        // together with the 8 to Ace on the other columns.
        for (int d = 0; d < 5; ++d) {
            dealRow();
            settle();
        }
        // Columns 0 to 6 give up their top cards in order, 8 down to 2, which leaves only the Ace
        // to come.
        for (int c = 0; c < 7; ++c) move(c, int(spider->tableaus()[size_t(c)].size()) - 1, 9);
        // Read on a settled table, so the score shown here owes nothing to an earlier move.
        before = spider->coins();
        move(7, int(spider->tableaus()[7].size()) - 1, 9, false);
    }
    int before = 0;
};

TEST_F(SpiderRunFlightTest, ACompletedRunFliesToTheWasteWhilePlayGoesOnAndItsPointsArriveAsItLands) {
    completeTheRun();

    // The model clears at once; the score shown catches up card by card.
    std::vector<int> shown;
    bool playedDuringTheFlight = false;
    bool burstSeen = false;
    bool shot = false;
    // The check for an empty list keeps the loop going until the first score is recorded, even if
    // no tween is running yet.
    for (int f = 0; f < 200 && (spider->tweenCount() > 0 || shown.empty()); ++f) {
        harness->step();
        if (!spider->game().table().waste.empty()) {
            // The move costs 10 and each of the 13 cards earns 1000, and the model books all of it
            // at once.
            EXPECT_EQ(spider->game().counters().coins, before - 10 + 13000);
            // Only changes are recorded, so the list holds one entry for each score the player
            // sees.
            if (shown.empty() || shown.back() != spider->coins()) shown.push_back(spider->coins());
        }
        if (spider->tweenCount() > 0 && spider->currentStep() == Spider::STEP_MAIN) playedDuringTheFlight = true;
        burstSeen = burstSeen || spider->deckBurstCount() == 1;
        // With 8000 still owed, five cards have landed and eight are in the air, which gives a
        // picture from the middle of the flight.
        if (!shot && spider->wastes().size() == 13 && spider->coinsInFlight() == 13000 - 5000) {
            shoot("run_to_waste_540x960");
            shot = true;
        }
    }
    EXPECT_TRUE(playedDuringTheFlight) << "nothing face down was uncovered";
    EXPECT_TRUE(burstSeen);
    EXPECT_EQ(spider->deckBurstCount(), 0) << "the burst faded out and went";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), before - 10);
    // A step of exactly 1000 means that no two cards' points arrived within the same frame.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], 1000) << i;
    EXPECT_EQ(spider->coins(), spider->game().counters().coins);
    EXPECT_EQ(spider->coinsInFlight(), 0);
    EXPECT_EQ(spider->wastes().size(), 13u);
    EXPECT_EQ(spider->currentStep(), Spider::STEP_MAIN);
    expectCardsAtTheirPlaces();
}

TEST_F(SpiderRunFlightTest, ARetryDuringTheFlightStopsItWithItsBurstAndItsPoints) {
    completeTheRun();
    // Stops once four cards have landed and 9000 points are still owed, so the retry has both a
    // burst and points to discard.
    for (int f = 0; f < 40 && spider->coinsInFlight() != 13000 - 4000; ++f) harness->step();
    ASSERT_EQ(spider->deckBurstCount(), 1);
    spider->prepareStage("retry");
    // No frame runs between the retry and these checks, so the clearing must happen inside the
    // call itself.
    EXPECT_EQ(spider->deckBurstCount(), 0);
    EXPECT_EQ(spider->pdParticleCount(), 0);
    EXPECT_EQ(spider->coinsInFlight(), 0);
    EXPECT_EQ(spider->coins(), 0) << "the new game's score, with nothing owed by the old one";
    settle();
    // Checked again after the new deal, because a landing left over from the old flight would have
    // added its points by now.
    EXPECT_EQ(spider->coins(), 0);
    EXPECT_TRUE(spider->wastes().empty());
    expectCardsAtTheirPlaces();
}

// Columns 8 and 9 stand at King to 2 before the fifth deal gives each an Ace; column 8's King
// lies on a face-up 5, so its clearing uncovers nothing face down.
TEST_F(SpiderFlightsTest, TwoRunsCompletedByOneDealAreBothClearedBeforePlayReturns) {
    start({"? ? ? ? ? 8s", "? ? ? ? ? 9s", "", "", "", "", "", "", "? ? ? ? 5s", "? ? ? ? Ks"},
          {"7s 8s ? ? ? ? ? ? Ks Qs", "6s 7s ? 4s ? ? ? ? Qs Js", "5s 6s 3s 3s ? ? ? ? Js Ts",
           "4s 5s 2s 2s ? ? ? ? Ts 9s", "? ? ? ? ? ? ? ? As As"});
    for (int d = 0; d < 4; ++d) {
        dealRow();
        settle();
    }
    move(3, int(spider->tableaus()[3].size()) - 3, 1);   // 4 3 2 onto column 1's 9 down to 5
    // Six cards, four dealt ones and the three just moved make 13, with the 9 at index 5.
    ASSERT_EQ(spider->tableaus()[1].size(), 13u);
    move(1, 5, 8);                                       // 9 down to 2 onto the 10
    move(2, int(spider->tableaus()[2].size()) - 2, 0);   // 3 2 onto column 0's 4
    move(0, 5, 9);                                       // 8 down to 2 onto the 9
    ASSERT_EQ(spider->tableaus()[8].size(), 17u);
    ASSERT_EQ(spider->tableaus()[9].size(), 16u);
    dealRow();
    for (int f = 0; f < 400; ++f) {
        harness->step();
        // Leaves at the first frame that gives play back, so a second run still waiting to be
        // cleared would be caught by the next check.
        if (spider->currentStep() == Spider::STEP_MAIN && spider->game().table().waste.size() > 0) break;
    }
    EXPECT_EQ(SpiderRules::completeRunColumn(spider->game().table()), -1) << "no complete run is left when play returns";
    EXPECT_EQ(spider->game().table().waste.size(), 26u);
    settle();
    EXPECT_EQ(spider->wastes().size(), 26u);
    EXPECT_EQ(spider->coins(), spider->game().counters().coins);
    // Column 9 had four face-down cards below its King, so clearing it has to turn one up, unlike
    // column 8.
    EXPECT_FALSE(spider->tableaus()[9].back()->backside()) << "the card under the second run turned up";
    expectCardsAtTheirPlaces();
}

// A move that uncovers a face-down card: it turns 100 ms after the table settles, with four
// outlines of the card and its points.
TEST_F(SpiderFlightsTest, AnUncoveredCardTurnsUpAMomentAfterTheTableSettlesWithItsOutlines) {
    start({"? ? ? ? ? 8s", "", "", "", "", "", "", "", "", "? ? ? ? 9s"}, {});
    const auto head = centreOf(spider->tableaus()[0].back());
    const auto target = centreOf(spider->tableaus()[9].back());
    harness->drag({float(head.x), float(head.y)}, {float(target.x), float(target.y)});
    ASSERT_EQ(spider->tableaus()[9].size(), 6u);
    const auto uncovered = spider->tableaus()[0].back();
    int settledAt = -1;
    int turnedAt = -1;
    for (int f = 0; f < 40 && turnedAt < 0; ++f) {
        harness->step();
        // Keeps the first frame without tweens; the delay is counted from there to the first frame
        // that shows the card's face.
        if (settledAt < 0 && spider->tweenCount() == 0) settledAt = f;
        if (!uncovered->backside()) turnedAt = f;
    }
    ASSERT_GE(settledAt, 0);
    // Times are seen only once per frame, so the 100 ms may come out one frame short or up to two
    // frames long.
    EXPECT_GE((turnedAt - settledAt) * testsupport::Harness::FRAME_MS, 100 - testsupport::Harness::FRAME_MS);
    EXPECT_LE((turnedAt - settledAt) * testsupport::Harness::FRAME_MS, 100 + 2 * testsupport::Harness::FRAME_MS);
    EXPECT_EQ(spider->boxEffectCount(), 4);
    // The move costs 10 and the turned card brings 100.
    EXPECT_EQ(spider->coins(), -10 + 100);
    // The outlines centre on the card and grow past it.
    harness->step(16, 10);
    shoot("turnup_540x960");
    ASSERT_GT(spider->baseEffect()->numChildren(), 0);
    const auto frame = spider->baseEffect()->getChildAt(0);
    EXPECT_NEAR(frame->x(), uncovered->x(), 1);
    EXPECT_NEAR(frame->y(), uncovered->y(), 1);
    EXPECT_GT(frame->scaleX(), 1);
    settle();
    // Settling waits for tweens and the step, not for the outlines, so they get another 60 frames
    // to fade.
    harness->step(16, 60);
    EXPECT_EQ(spider->boxEffectCount(), 0) << "all four faded and went";
    EXPECT_EQ(spider->baseEffect()->numChildren(), 0);
}

TEST_F(SpiderFlightsTest, TheToolbarRestsDuringTheDealAndActsInPlay) {
    start({}, {});
    const auto& toolbar = spider->toolbar();
    ASSERT_TRUE(toolbar);
    EXPECT_FALSE(spider->game().canUndo());
    EXPECT_TRUE(toolbar->getItem(Spider::TOOLBTN_NEW)->enabled());
    spider->prepareStage("retry");
    // Checked before any frame runs: the retry itself must put all six buttons to rest.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(toolbar->getItem(i)->enabled()) << "while the cards fly " << i;
    settle();
    EXPECT_TRUE(toolbar->getItem(Spider::TOOLBTN_JOKER)->enabled()) << "three badges left";
    EXPECT_FALSE(toolbar->getItem(Spider::TOOLBTN_UNDO)->enabled()) << "nothing to undo";
}

TEST(SpiderToolbarTest, EachButtonActsInItsSteps) {
    struct Case {
        int step;
        int badges;
        bool canUndo;
        std::array<bool, 6> enabled;   // Joker, Undo, Hint, New, Menu, Settings
    };
    // In the main step the Joker needs a badge and Undo needs a move to take back. The idle step
    // leaves only New, Menu and Settings, and the other steps listed disable everything, whatever
    // the badges or undo state.
    const std::vector<Case> cases = {
        {Spider::STEP_MAIN, 3, true, {true, true, true, true, true, true}},
        {Spider::STEP_MAIN, 0, false, {false, false, true, true, true, true}},
        {Spider::STEP_IDLE, 3, true, {false, false, false, true, true, true}},
        {Spider::STEP_NONE, 3, true, {false, false, false, false, false, false}},
        {Spider::STEP_CLEAR, 2, true, {false, false, false, false, false, false}},
        {Spider::STEP_MOVETOWASTE, 1, true, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Spider::toolbarButtonsEnabled(c.step, c.badges, c.canUndo), c.enabled) << c.step << " " << c.badges;
}

}  // namespace
