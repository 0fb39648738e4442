/*
 * Plays the opening of a spider game in the real application and checks that the cards on screen
 * end up where the rules model has them. The model changes at once when something is dealt or
 * moved, while the card sprites fly after it over many frames. The tests therefore act, let frames
 * run until the table is at rest, and only then compare the two. Each test starts the application
 * on an empty folder and ends it in TearDown. The random source is static, so a test that wants a
 * known deal sets it before starting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "rt/fs/Directories.h"
#include "rt/store/LocalStore.h"
#include "support/Harness.h"
#include "RealGameRun.h"
#include "SpiderNewGame.h"
#include "spider/SpiderTesting.h"
#include "support/TestPaths.h"

namespace {

using Spider = ComSpiderSolitaire;

// The real application started without a stored game: it deals and plays.
class SpiderDealTest : public ::testing::Test {
protected:
    // The folders are set before the harness and the application are built, so that no stored game
    // is found and the New Game dialog comes up. An ASSERT in here ends only this function, not
    // the test that called it.
    void start(int width, int height) {
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                            testpaths::scratchDir("spider_deal")));
        harness = std::make_unique<testsupport::Harness>(width, height, "en");
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
        solitairetest::startNewGame(*harness, *spider);
        ASSERT_EQ(spider->currentStep(), Spider::STEP_NONE) << "waiting on the deal's flights";
    }
    // The pointers may already be empty when a test has ended its own run; resetting them again
    // does nothing. The random source would outlive the application and reach the next test, so it
    // is cleared as well.
    void TearDown() override {
        solitairetest::endRealGame(spider, main, harness);
        Spider::setRandomSource({});
    }
    // Frames until the game waits for the player with nothing moving; the deal's flights last
    // about two seconds.
    int playUntilMain() {
        // Both conditions are needed, because a row dealt from the stock flies while the step is
        // already STEP_MAIN. The limit of 400 keeps a game that never settles from hanging the
        // test; the checks that follow then fail.
        int frames = 0;
        for (; frames < 400 && (spider->currentStep() != Spider::STEP_MAIN || spider->tweenCount() > 0); ++frames)
            harness->step();
        return frames;
    }

    // Every card on screen is the model's: same pile, same index, same face, at its place.
    void expectTableIsTheModels() {
        // Positions are compared exactly, so this holds only for a table at rest; call
        // playUntilMain first.
        const SpiderTable& table = spider->game().table();
        ASSERT_EQ(spider->cards().size(), 104u);
        const auto expectPile = [this](const ComMobileSolitaire::Pile& shown, const SpiderTable::Pile& model,
                                       const std::string& name) {
            // A wrong size ends only this lambda, before the loop could read past the shorter
            // pile; the other piles are still compared.
            ASSERT_EQ(shown.size(), model.size()) << name;
            for (size_t i = 0; i < shown.size(); ++i) {
                SCOPED_TRACE(name + " " + std::to_string(i));
                EXPECT_EQ(shown[i]->id, model[i].id);
                EXPECT_EQ(shown[i]->backside(), model[i].backside);
                EXPECT_EQ(shown[i]->mark(), model[i].mark);
                EXPECT_EQ(shown[i]->number(), model[i].number);
                const auto place = spider->getCardPos(shown[i]).value();
                EXPECT_EQ(shown[i]->x(), place.x);
                EXPECT_EQ(shown[i]->y(), place.y);
                EXPECT_TRUE(shown[i]->parent() == spider->baseSprite());
            }
        };
        for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c)
            expectPile(spider->tableaus()[c], table.tableaus[c], "column " + std::to_string(c));
        expectPile(spider->stocks(), table.stock, "stock");
        expectPile(spider->wastes(), table.waste, "waste");
    }

    // Leaves a picture for looking at; nothing is compared with it.
    void shoot(const std::string& name) {
        const auto dir = std::filesystem::path(TEST_BINARY_DIR) / "scratch" / "spider_deal";
        std::filesystem::create_directories(dir);
        harness->saveScreenshot(dir / (name + ".png"));
    }

    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
};

TEST_F(SpiderDealTest, AStartWithoutAStoredGameDealsAndFliesTheCardsIntoPlay) {
    int draws = 0;
    // Gives 0, 1/7 up to 6/7 and starts over, so the values stay below 1 and the deal is the same
    // on each run.
    Spider::setRandomSource([&draws] { return (draws++ % 7) / 7.0; });
    start(540, 960);
    EXPECT_EQ(GameScreen::commands->level, 1) << "a first start deals one suit";
    EXPECT_EQ(spider->playing(), Spider::PLAYING_NONE);
    for (const auto& card : spider->cards()) EXPECT_FALSE(card->touchable()) << "nothing is touched before play";

    // The shuffle took the game's source; the same source deals the same game.
    int again = 0;
    // Counts from 0 again instead of sharing draws: the model must see the sequence from its
    // start. The tables can only match if nothing drew from the source before the shuffle.
    SpiderGame expected([&again] { return (again++ % 7) / 7.0; });
    expected.newDeal(1);
    EXPECT_EQ(spider->game().table(), expected.table());

    harness->step(16, 20);
    shoot("dealing_540x960");
    const int frames = playUntilMain();
    EXPECT_GT(frames, 80) << "the flights take their time";
    EXPECT_LT(frames, 160);
    EXPECT_EQ(spider->tweenCount(), 0);
    EXPECT_EQ(spider->playing(), Spider::PLAYING_PLAY);
    for (const auto& card : spider->cards()) EXPECT_TRUE(card->touchable());
    expectTableIsTheModels();
    int faceUp = 0;
    // Adds one for each column whose last card is face up, so ten means all of them.
    for (const auto& column : spider->tableaus()) faceUp += int(!column.back()->backside());
    EXPECT_EQ(faceUp, 10);
    harness->step(16, 2);
    shoot("dealt_540x960");
}

// Back while a new deal flies in lands it, then acts as in play: with undo on Back there is nothing
// to undo and play goes on; without it the application leaves, and the deal is the stored game.
TEST_F(SpiderDealTest, BackDuringTheDealsFlightsLandsTheDealFirst) {
    for (const bool undoWithBack : {true, false}) {
        SCOPED_TRACE(undoWithBack ? "undo with Back" : "Back leaves");
        // This setting is static and outlives the application, which is why it is put back after
        // the loop.
        SettingManager::statusUndoWithBackButton = undoWithBack;
        start(360, 640);
        harness->step(16, 10);
        ASSERT_GT(spider->tweenCount(), 0) << "mid-flight";
        harness->back();
        // Only leaving differs between the two settings; the landed deal checked below is the same
        // for both.
        EXPECT_EQ(harness->app().exiting(), !undoWithBack);
        EXPECT_EQ(spider->currentStep(), Spider::STEP_MAIN);
        EXPECT_EQ(spider->playing(), Spider::PLAYING_PLAY);
        EXPECT_EQ(spider->tweenCount(), 0);
        expectTableIsTheModels();
        if (!undoWithBack) {
            // The record holds more than the game's state, so the state's text is searched for in
            // it rather than compared with the whole.
            const rt::store::LocalStore store(rt::fs::Directories::current().userDirectory().root());
            EXPECT_NE(store.getItem(Main::RECORD_SAVE).text().find(SpiderSaveDocument::write(spider->game().state())), std::string::npos);
        }
        // Ended here so that the second pass starts a new application instead of building one over
        // the first.
        solitairetest::endRealGame(spider, main, harness);
    }
    SettingManager::statusUndoWithBackButton = true;
}

TEST_F(SpiderDealTest, ThePlayTimerRunsWhilePlayingAndARetryDealsTheSameGameAgain) {
    start(540, 960);
    playUntilMain();
    const int before = spider->time();
    harness->step(100, 10);
    // Each frame adds the one before it: the last 16 ms frame, then nine of the ten 100 ms ones.
    EXPECT_EQ(spider->time() - before, 16 + 9 * 100);
    EXPECT_EQ(spider->time(), spider->game().counters().time);

    // These are copies, because the retries below change the live table and must lead back to this
    // one.
    const SpiderTable dealt = spider->game().table();
    const auto sprites = spider->cards();
    const std::vector<int> order = spider->game().state().saveStocks;
    // The first retry comes out of settled play, the second while the first one's cards are still
    // flying. Both must reset the clock and use the same stock order.
    for (int round = 0; round < 2; ++round) {
        harness->step(16, 30);   // mid-flight on the second round
        spider->prepareStage("retry");
        EXPECT_EQ(spider->time(), 0);
        EXPECT_EQ(spider->currentStep(), Spider::STEP_NONE);
        EXPECT_EQ(spider->playing(), Spider::PLAYING_PLAY) << "the re-deal runs on the game's clock";
        EXPECT_EQ(spider->game().state().saveStocks, order);
    }
    EXPECT_EQ(spider->game().table(), dealt);
    playUntilMain();
    // Compares pointers, so the very same card objects must be there, not new ones that look
    // alike.
    EXPECT_EQ(spider->cards(), sprites) << "a retry keeps the 104 cards";
    EXPECT_GT(spider->time(), 1000) << "timed through the re-deal";
    expectTableIsTheModels();
}

// The same comparison on a wide screen: card places are worked out from the layout, so they differ
// from the portrait ones while the piles do not.
TEST_F(SpiderDealTest, TheDealLandsInPlaceOnALandscapeTablet) {
    start(1280, 800);
    playUntilMain();
    expectTableIsTheModels();
    harness->step(16, 2);
    shoot("dealt_1280x800");
}

TEST_F(SpiderDealTest, ATapOnTheStockDealsARowThatLandsWhereTheModelPutsIt) {
    start(540, 960);
    playUntilMain();
    // The last card of a pile is its top one. Its position is relative to the base sprite, so it
    // is turned into stage coordinates for the tap.
    const auto stockTop = spider->stocks().back();
    const auto point = spider->baseSprite()->localToGlobal({stockTop->x(), stockTop->y()});
    harness->tap(float(point.x), float(point.y));
    // A row is one card for each of the ten columns, so the stock goes from 50 to 40.
    EXPECT_EQ(spider->game().table().stock.size(), 40u) << "the model deals at once";
    EXPECT_EQ(spider->stocks().size(), 40u);
    EXPECT_EQ(spider->currentStep(), Spider::STEP_MAIN) << "play goes on while the row is in the air";
    EXPECT_EQ(spider->storedStep(), Spider::STEP_OPENCARD);
    // The column's list already holds the new card while its sprite still lies face down at the
    // stock: lists follow the model at once, faces follow the flight.
    EXPECT_TRUE(spider->tableaus()[9].back()->backside()) << "the last column's card has not set off yet";
    harness->step(16, 8);
    EXPECT_FALSE(spider->tableaus()[0].back()->backside()) << "the first column's card turned as it set off";
    harness->step(16, 48);   // the last column's card has left the stock and is still landing
    ASSERT_GT(spider->tweenCount(), 0);
    // The same point still hits the stock, and the second row is accepted before the first has
    // landed.
    harness->tap(float(point.x), float(point.y));
    EXPECT_EQ(spider->game().table().stock.size(), 30u) << "a second touch deals another row";
    playUntilMain();
    expectTableIsTheModels();
    for (const auto& column : spider->tableaus()) EXPECT_FALSE(column.back()->backside());
    EXPECT_EQ(spider->moves(), spider->game().counters().moves);
}

// A finger carries the run from its card's centre to the target's; the step machine settles after.
TEST_F(SpiderDealTest, ADraggedRunLandsOnALegalColumnAndGoesBackFromAnIllegalOne) {
    // Not each deal offers a move, so seeds are tried on a bare model until one does. The
    // application then gets a new source with that seed and deals the same one-suit game.
    unsigned seed = 1;
    for (;; ++seed) {
        SpiderGame probe(spidertest::seededSource(seed));
        probe.newDeal(1);
        if (!spidertest::legalMoves(probe.table()).empty()) break;
    }
    Spider::setRandomSource(spidertest::seededSource(seed));
    start(540, 960);
    playUntilMain();
    const auto centre = [this](int column) {
        const auto& card = spider->tableaus()[column].back();
        return spider->baseSprite()->localToGlobal({card->x(), card->y()});
    };
    // Waits for the table to settle after the drop, so the checks that follow see the final
    // places.
    const auto drag = [this](rt::gpu::Point from, rt::gpu::Point to) {
        harness->drag({float(from.x), float(from.y)}, {float(to.x), float(to.y)});
        playUntilMain();
    };

    const auto [headId, to] = spidertest::legalMoves(spider->game().table()).front();
    // Read before the drag, since afterwards the model places this card in the target column.
    const int from = spider->game().place(headId)->column;
    // Takes the column after the target, wrapping round, or the one after that if it is the
    // source. With to = 9 and from = 0, (9 + 1) % 10 is 0, the source, so column 1 is used.
    const int illegal = (to + 1) % 10 == from ? (to + 2) % 10 : (to + 1) % 10;
    // The column picked may happen to be a legal target too; then there is no illegal drop to try
    // and this part is skipped.
    if (!SpiderRules::isLegalTarget(spider->game().table(), from, int(spider->tableaus()[from].size()) - 1, illegal)) {
        const SpiderTable before = spider->game().table();
        drag(centre(from), centre(illegal));
        EXPECT_EQ(spider->game().table(), before) << "an illegal drop moves nothing";
        expectTableIsTheModels();
    }

    drag(centre(from), centre(to));
    EXPECT_EQ(spider->game().place(headId)->column, to);
    // Exactly one: an illegal drop made before this must not have been counted as a move.
    EXPECT_EQ(spider->moves(), 1);
    EXPECT_EQ(spider->coins(), spider->game().counters().coins);
    EXPECT_FALSE(spider->tableaus()[from].empty() || spider->tableaus()[from].back()->backside())
        << "the card below turned up";
    expectTableIsTheModels();
    harness->step(16, 2);
    shoot("moved_540x960");
}

}  // namespace
