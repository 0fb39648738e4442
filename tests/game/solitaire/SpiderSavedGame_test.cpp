/*
 * Sends the running application to the background, launches it again over the same stored record
 * and checks that the spider game comes back as it was. Launch builds a run and deactivate ends
 * it, so launch must come before anything that uses the spider, and whatever a test needs from a
 * run is copied before deactivate. The stored record and the collected traces are what carries
 * over from one run to the next. The tests take a played game with its undo history, a save that
 * has not been taken up yet when the application leaves, and a save whose text was altered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Sprite.h"
#include "rt/store/LocalStore.h"
#include "rt/xml/Document.h"
#include "support/Harness.h"
#include "support/TestPaths.h"
#include "RealGameRun.h"
#include "SpiderNewGame.h"
#include "spider/SpiderTesting.h"

namespace {

using Spider = ComSpiderSolitaire;

// Launches of the real application over one store: a game is saved as the application goes to
// the background and comes back at the next launch.
class SpiderSavedGameTest : public ::testing::Test {
protected:
    SpiderSavedGameTest() {
        // Set before any launch, so that the application and store() below both work in the
        // scratch directory.
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                            testpaths::scratchDir("spider_saved")));
        rt::app::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    ~SpiderSavedGameTest() override {
        // The sink holds a pointer to this fixture and would write into a dead vector if it
        // outlived it.
        rt::app::setTraceSink(nullptr);
        Spider::setRandomSource({});
    }
    void TearDown() override { quit(); }

    // Builds a run and steps four frames, by which time the game must be the first command in the
    // list. With a record in the store no game is started here, so whatever appears on the table
    // is the application's own doing. The assertion leaves this function alone, not the calling
    // test.
    void launch() {
        harness = std::make_unique<testsupport::Harness>(540, 960, "en");
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
        if (storedSave().empty()) solitairetest::startNewGame(*harness, *spider);   // no game to take up: one suit
    }
    void quit() {
        if (harness) solitairetest::endRealGame(spider, main, harness);
    }
    // Sent to the background: the application saves and exits.
    void deactivate() {
        harness->deactivate();
        EXPECT_TRUE(harness->app().exiting());
        quit();
    }
    // Frames until the game is in play, a stored game restored without a flight.
    int restoreUntilMain() {
        // Counts the frames taken, giving up at 30, so a game that never starts shows as a large
        // count rather than a hang. Tweens are checked before each step: a restored card must
        // stand at its place at once.
        int frames = 0;
        for (; frames < 30 && spider->currentStep() != Spider::STEP_MAIN; ++frames) {
            EXPECT_EQ(spider->tweenCount(), 0) << "frame " << frames;
            harness->step();
        }
        return frames;
    }
    // Being in the main step is not enough here, since cards may still be flying; both conditions
    // must hold before the next input. Gives up after 400 frames.
    int playUntilMain() {
        int frames = 0;
        for (; frames < 400 && (spider->currentStep() != Spider::STEP_MAIN || spider->tweenCount() > 0); ++frames)
            harness->step();
        return frames;
    }
    // Card positions are relative to the base sprite, while the harness takes screen coordinates,
    // hence the conversion.
    void tapAt(const std::shared_ptr<GpuSolitaireCard>& card) {
        const auto point = spider->baseSprite()->localToGlobal({card->x(), card->y()});
        harness->tap(float(point.x), float(point.y));
    }
    // Looks the head card up in the model and uses the same column and index on screen, so the two
    // must agree before the drag. The destination column must not be empty, because its last card
    // is the drop point.
    void dragRun(int headId, int to) {
        const auto place = spider->game().place(headId).value();
        const auto& head = spider->tableaus()[place.column][place.index];
        const auto& target = spider->tableaus()[to].back();
        const auto from = spider->baseSprite()->localToGlobal({head->x(), head->y()});
        const auto onto = spider->baseSprite()->localToGlobal({target->x(), target->y()});
        harness->drag({float(from.x), float(from.y)}, {float(onto.x), float(onto.y)});
    }

    // Opened anew for each call rather than kept, so the fixture holds no store object across
    // launches.
    rt::store::LocalStore store() const { return rt::store::LocalStore(rt::fs::Directories::current().userDirectory().root()); }
    // An absent record reads as an empty string, which launch takes as having no game to resume.
    std::string storedSave() const {
        auto item = store().getItem(Main::RECORD_SAVE);
        return item.hasValue() ? item.text() : "";
    }

    // Every card on screen is the model's: same pile, index and face, at its place; a restored
    // table is also drawn in pile order.
    void expectTableIsTheModels(bool restored) {
        const SpiderTable& table = spider->game().table();
        ASSERT_EQ(spider->cards().size(), 104u);
        // Shared by all the piles: in a restored table the child indices must keep rising from
        // column 0 through the last column, then the stock, then the waste, not just within one
        // pile.
        int lastDrawn = -1;
        const auto expectPile = [&](const ComMobileSolitaire::Pile& shown, const SpiderTable::Pile& model, const std::string& name) {
            ASSERT_EQ(shown.size(), model.size()) << name;
            for (size_t i = 0; i < shown.size(); ++i) {
                SCOPED_TRACE(name + " " + std::to_string(i));
                EXPECT_EQ(shown[i]->id, model[i].id);
                EXPECT_EQ(shown[i]->backside(), model[i].backside);
                EXPECT_EQ(shown[i]->number(), model[i].number);
                const auto place = spider->getCardPos(shown[i]).value();
                EXPECT_EQ(shown[i]->x(), place.x);
                EXPECT_EQ(shown[i]->y(), place.y);
                const int drawn = spider->baseSprite()->getChildIndex(shown[i]);
                if (restored) EXPECT_GT(drawn, lastDrawn);
                lastDrawn = drawn;
            }
        };
        for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c) expectPile(spider->tableaus()[c], table.tableaus[c], "column " + std::to_string(c));
        expectPile(spider->stocks(), table.stock, "stock");
        expectPile(spider->wastes(), table.waste, "waste");
    }
    // Compares the values the screen side reports with the model's. The time is left out, as it
    // moves on with the frames.
    void expectCountersShown(const SpiderCounters& c) {
        EXPECT_EQ(spider->moves(), c.moves);
        EXPECT_EQ(spider->usedJoker(), c.usedJoker);
        EXPECT_EQ(spider->undoCount(), c.undoCount);
        EXPECT_EQ(spider->coins(), c.coins);
        EXPECT_EQ(spider->hints(), c.hints);
    }

    std::vector<std::string> traces;
    // Members are destroyed in reverse order, so main goes before the harness whose application it
    // was built on.
    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
};

TEST_F(SpiderSavedGameTest, AGameSavedOnDeactivationComesBackCardForCardAndUndoesAcrossTheRestart) {
    // Not every deal offers a move after the first row, so a probe game plays the same opening for
    // seed 1, 2 and so on until one does. The real game then gets that seed and must deal the same
    // cards.
    unsigned seed = 1;
    for (;; ++seed) {
        SpiderGame probe(spidertest::seededSource(seed));
        probe.newDeal(1);
        probe.dealRow();
        if (!spidertest::legalMoves(probe.table()).empty()) break;
    }
    // Has to precede launch, which deals the new game when the store is empty.
    Spider::setRandomSource(spidertest::seededSource(seed));
    launch();
    playUntilMain();
    tapAt(spider->stocks().back());
    playUntilMain();
    // A copy, taken between the deal and the move: it is the table the undo after the restart must
    // reproduce.
    const SpiderTable beforeMove = spider->game().table();
    const auto [headId, to] = spidertest::legalMoves(beforeMove).front();
    dragRun(headId, to);
    playUntilMain();
    ASSERT_EQ(spider->moves(), 2) << "a deal and a move";
    // Lets time run on after the move before the state is copied.
    harness->step(100, 5);
    // Copied by value because the game it comes from ends with deactivate. The record must carry
    // this very time, so the clock may not advance between this line and the save.
    const SpiderState saved = spider->game().state();
    ASSERT_GE(saved.sequences.size(), 2u);
    deactivate();
    const std::string record = storedSave();
    ASSERT_NE(record.find("<status time=\"" + std::to_string(saved.counters.time) + "\""), std::string::npos) << record;

    Spider::setRandomSource(spidertest::seededSource(seed + 1000));   // a new deal would differ
    launch();
    const int frames = restoreUntilMain();
    // A new deal takes over 80 frames to fly in, as the damaged-save test below expects, so a low
    // count tells a restore from a deal.
    EXPECT_LT(frames, 15) << "restored and started at once";
    EXPECT_EQ(spider->playing(), Spider::PLAYING_PLAY);
    const SpiderState& restored = spider->game().state();
    EXPECT_EQ(restored.level, saved.level);
    EXPECT_EQ(GameScreen::commands->level, saved.level);
    EXPECT_EQ(restored.table, saved.table);
    EXPECT_EQ(restored.saveStocks, saved.saveStocks);
    ASSERT_EQ(restored.sequences.size(), saved.sequences.size());
    // The undo records are compared through their written form, one by one and in order.
    for (size_t i = 0; i < saved.sequences.size(); ++i) EXPECT_EQ(restored.sequences[i].save(), saved.sequences[i].save());
    ASSERT_EQ(spider->sequences().size(), saved.sequences.size());
    // The clock may run for up to two frames of 16 after the restore, so the time is checked by
    // range and then copied over; the remaining counters must match exactly.
    SpiderCounters counters = saved.counters;
    EXPECT_GE(restored.counters.time, saved.counters.time);
    EXPECT_LE(restored.counters.time, saved.counters.time + 2 * 16) << "on from the saved time";
    counters.time = restored.counters.time;
    EXPECT_EQ(restored.counters, counters);
    expectCountersShown(counters);
    EXPECT_EQ(spider->toolbarJokers().size(), 3u);
    expectTableIsTheModels(true);
    for (const auto& card : spider->cards()) EXPECT_TRUE(card->touchable());

    // The undo is played on a copy. On the live game it would change the state that is saved again
    // below. The undo also raises the undo count instead of bringing back the earlier one.
    SpiderGame undone = spider->game();
    ASSERT_TRUE(undone.undo());
    EXPECT_EQ(undone.table(), beforeMove) << "the move is taken back across the restart";
    EXPECT_EQ(undone.counters().undoCount, saved.counters.undoCount + 1);
    // Written out before deactivate, which ends the game; the stored record must equal it to the
    // byte, the time included.
    const std::string again = SpiderSaveDocument::write(spider->game().state());
    const int moves = spider->game().counters().moves;
    deactivate();
    EXPECT_EQ(storedSave(), std::string(rt::xml::Document::DECLARATION) + "\n<data>" + again + "</data>") << "saved again as restored";
    // The trace tells of the save in one line and shows no card of it, face-down order least of all.
    const std::string summary = "saved game: " + std::to_string(again.size()) + " bytes, level " +
                                std::to_string(saved.level) + ", " + std::to_string(moves) + " moves";
    EXPECT_NE(std::find(traces.begin(), traces.end(), summary), traces.end()) << summary;
    for (const auto& line : traces) {
        EXPECT_EQ(line.find(SpiderSaveDocument::codeSuffix()), std::string::npos) << line;
        for (const char* card : {"<card", "<tableau", "<stock", "<seq", "backside"})
            EXPECT_EQ(line.find(card), std::string::npos) << line.substr(0, 200);
    }
}

TEST_F(SpiderSavedGameTest, AStoredGameNotYetTakenUpSurvivesAnEarlyDeactivation) {
    SpiderGame game(spidertest::seededSource(2));
    game.newDeal(3);
    game.dealRow();
    const std::string stored = std::string(rt::xml::Document::DECLARATION) + "\n<data>" + SpiderSaveDocument::write(game.state()) + "</data>";
    // Stored before the first launch, so launch finds a record and starts no game of its own.
    ASSERT_TRUE(store().setItem(Main::RECORD_SAVE, stored));
    // Launch has already stepped four frames, so the application leaves after 4 and after 7. Both
    // times the assertion first makes sure that play has not begun, and the record must then
    // remain byte for byte.
    for (int frames : {0, 3}) {
        launch();
        harness->step(16, frames);
        ASSERT_NE(spider->currentStep(), Spider::STEP_MAIN);
        deactivate();
        EXPECT_EQ(storedSave(), stored) << "deactivated after " << frames + 4 << " frames";
    }
    launch();
    restoreUntilMain();
    EXPECT_EQ(spider->game().table(), game.table());
}

TEST_F(SpiderSavedGameTest, ADamagedStoredGameGivesANewDealThatIsSavedAsUsual) {
    SpiderGame game(spidertest::seededSource(4));
    game.newDeal(2);
    std::string lines = SpiderSaveDocument::write(game.state());
    // Both strings are nine characters long and the markup stays well formed, so just the value
    // disagrees with the rest of the save. No row was dealt, which is why the count is 0; if the
    // text were not found, replace would throw.
    lines.replace(lines.find("moves=\"0\""), 9, "moves=\"1\"");
    ASSERT_TRUE(store().setItem(Main::RECORD_SAVE, std::string(rt::xml::Document::DECLARATION) + "\n<data>" + lines + "</data>"));
    launch();
    // Launch saw a record and started nothing, so this deal is the application's own answer to the
    // bad save.
    EXPECT_GT(playUntilMain(), 80) << "the new deal flies in";
    EXPECT_NE(spider->game().table(), game.table());
    EXPECT_TRUE(spider->sequences().empty());
    // After a flight the drawing order need not follow the piles, so it is not checked.
    expectTableIsTheModels(false);
    const SpiderState dealt = spider->game().state();
    deactivate();
    // Read back through the parser to show that the bad record was replaced by a valid one holding
    // the new deal.
    const auto reading = SpiderSaveDocument::read(storedSave());
    ASSERT_TRUE(reading.state) << reading.problem;
    EXPECT_EQ(reading.state->table, dealt.table);
    EXPECT_EQ(reading.state->saveStocks, dealt.saveStocks);
}

}  // namespace
