#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Main.h"
#include "game/ComGameClear.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/InputText.h"
#include "game/QuorvaneButton.h"
#include "game/ScoreServerSetting.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/RealGameRun.h"
#include "game/solitaire/spider/RecordTexts.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "game/solitaire/spider/SpiderStateValidator.h"
#include "game/solitaire/spider/StatisticsView.h"
#include "game/ui/GpuButton.h"
#include "game/ui/GpuButtonBar.h"
#include "game/ui/GpuMenu.h"
#include "game/ui/GpuMenuItem.h"
#include "game/ui/GpuRadioDialog.h"
#include "game/ui/GpuToolbar.h"
#include "game/ui/ListPanel.h"
#include "game/ui/ListPanelItem.h"
#include "rt/app/Application.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Button.h"
#include "rt/store/LocalStore.h"
#include "rt/xml/Document.h"
#include "support/Harness.h"
#include "support/TestPaths.h"
#include "WonGame.h"
#include "game/solitaire/SpiderToolbarTouch.h"

namespace {

using Spider = ComSpiderSolitaire;

constexpr int MINUTE = 60 * 1000;
constexpr size_t RUN = SpiderCard::CARD_NUMBER_MAX + 1;

// The one-suit game one move from its win, made a game of the given level: every run it clears
// (those in the waste, and the one still on the table) takes the ids of one deck's suit, so each
// is of one suit at any level, and the ids are renamed alike in the shuffle and the undo records.
SpiderState wonGameOfLevel(int level, int playTime) {
    SpiderState state = spidertest::wonGameLastMove();
    std::vector<std::vector<int>> runs;
    for (size_t i = 0; i < state.table.waste.size(); ++i) {
        if (i % RUN == 0) runs.emplace_back();
        runs.back().push_back(state.table.waste[i].id);
    }
    runs.emplace_back(RUN, -1);
    for (const auto& column : state.table.tableaus)
        for (const auto& card : column) runs.back().at(static_cast<size_t>(card.number)) = card.id;
    std::map<int, int> renamed;
    for (size_t run = 0; run < runs.size(); ++run)
        for (size_t number = 0; number < RUN; ++number)
            renamed[runs[run][number]] = static_cast<int>(run * RUN + number);   // deck 52, suit 13
    EXPECT_EQ(renamed.size(), size_t(SpiderCard::CARD_COUNT)) << "eight full runs";
    std::vector<SpiderTable::Pile*> piles = {&state.table.stock, &state.table.waste};
    for (auto& column : state.table.tableaus) piles.push_back(&column);
    for (auto* pile : piles)
        for (auto& card : *pile) card = SpiderCard::fromId(renamed.at(card.id), level, card.backside);
    for (int& id : state.saveStocks) id = renamed.at(id);
    for (auto& record : state.sequences)
        for (auto& place : record.cards) place.cardId = renamed.at(place.cardId);
    state.level = level;
    state.counters.time = playTime;
    EXPECT_EQ(SpiderStateValidator::check(state), "");
    return state;
}

// The real application on a home of its own that outlives its restarts within a test.
class MyRecordsPlayTest : public ::testing::Test {
protected:
    MyRecordsPlayTest() : home(testpaths::scratchDir("my_records_play")) {
        rt::app::setTraceSink([](const std::string&) {});
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, home));
        ScoreServerSetting::timeoutMs = 3000;
        forgetRecords();
    }
    ~MyRecordsPlayTest() override {
        end();
        rt::app::setTraceSink(nullptr);
        GameSetting::serverURL.clear();
        ScoreServerSetting::timeoutMs = 10000;
        forgetRecords();
    }
    // What the run holds in memory goes, so that only the store can bring the records back.
    static void forgetRecords() {
        for (int level = 1; level <= 3; ++level) StatisticsView::getRecord(level) = StatisticsData();
    }
    rt::store::LocalStore store() const { return rt::store::LocalStore(rt::fs::Directories::current().userDirectory().root()); }
    StatisticsData stored(int level) const {
        StatisticsData record;
        EXPECT_TRUE(record.loadFromXml(store().getItem(StatisticsView::recordName(level)).text())) << level;
        return record;
    }

    void launch(const std::string& language = "en") {
        harness = std::make_unique<testsupport::Harness>(360, 640, language);
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
        GameSetting::serverURL = "http://127.0.0.1:1/";   // nothing listens there: the device is offline
    }
    void end() {
        if (harness) solitairetest::endRealGame(spider, main, harness);
    }
    // The application started on the stored game, which it plays out to the win and the score
    // screen; the screen's close button brings back the empty table.
    void winStoredGame(const SpiderState& saved) {
        const std::string record = std::string(rt::xml::Document::DECLARATION) + "\n<data>" +
                                   SpiderSaveDocument::write(saved) + "</data>";
        ASSERT_TRUE(store().setItem(Main::RECORD_SAVE, record));
        launch();
        ASSERT_TRUE(runUntil([&] { return spider->currentStep() == Spider::STEP_CLEAR_DEMO; }));
        wonTime = spider->time();
        wonMoves = spider->moves();
        wonScore = spider->coins();
        ASSERT_TRUE(runUntil([&] {
            const auto& clear = spider->comClear();
            if (clear && clear->nameDialog() && clear->nameDialog()->btnOk()) tapCentre(*clear->nameDialog()->btnOk());
            return bool(spider->closeButton());
        }));
        tapCentre(*spider->closeButton());
        ASSERT_TRUE(runUntil([&] { return spider->currentStep() == Spider::STEP_IDLE; }));
    }

    template <typename Done>
    bool runUntil(Done done, int frames = 4000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; i < frames && !done(); ++i) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            harness->step();
            if (spider->currentStep() == Spider::STEP_SHOWSCORE_SEND)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void settle() {
        ASSERT_TRUE(runUntil([&] { return spider->currentStep() == Spider::STEP_MAIN && spider->tweenCount() == 0; }));
    }
    void tapCentre(const rt::gpu::DisplayObject& object, double across = 0.5) {
        const auto box = object.bounds(nullptr);
        harness->tap(float(box.x + box.width * across), float(box.y + box.height / 2));
    }
    void pressToolbar(int index) { solitairetest::pressToolbarButton(*harness, *spider, index); }
    void chooseRow(const std::shared_ptr<GpuMenu>& menu, int row) {
        ASSERT_TRUE(menu);
        ASSERT_TRUE(runUntil([&] { return menu->shown(); }));
        tapCentre(*menu->getButtonAt(row));
    }
    // New Game, the row of that suit count (0, 1 or 2) and Play, on to the dealt game.
    void newGame(int row) {
        pressToolbar(Spider::TOOLBTN_NEW);
        ASSERT_TRUE(runUntil([&] { return spider->radioDialog() != nullptr; }));
        const auto dialog = spider->radioDialog();
        harness->step(16, 30);   // slid in
        tapCentre(*dialog->list()->getItemAt(row), 0.6);
        harness->step(16, 2);
        ASSERT_TRUE(dialog->list()->getItemAt(row)->checked());
        tapCentre(*dialog->buttons().back());
        ASSERT_TRUE(runUntil([&] { return !spider->radioDialog(); }));
        settle();
    }
    // The stock deals a row: the game has a move.
    void dealARow() {
        const auto stockTop = spider->stocks().back();
        const auto point = spider->baseSprite()->localToGlobal({stockTop->x(), stockTop->y()});
        harness->tap(float(point.x), float(point.y));
        settle();
        ASSERT_GT(spider->moves(), 0);
    }
    // Retry from the menu, answered No (0) or Yes (1).
    void retry(int answer) {
        pressToolbar(Spider::TOOLBTN_MENU);
        chooseRow(spider->menu(), 0);
        ASSERT_TRUE(runUntil([&] { return spider->menuRetry() != nullptr; }));
        chooseRow(spider->menuRetry(), answer);
        ASSERT_TRUE(runUntil([&] { return !spider->menuRetry(); }));
        settle();
    }
    void openMyRecords() {
        pressToolbar(Spider::TOOLBTN_MENU);
        chooseRow(spider->menu(), 1);
        ASSERT_TRUE(runUntil([&] { return spider->statisticsView() != nullptr; }));
        harness->step(16, 30);   // slid up
        view = spider->statisticsView();
    }
    ListPanelItem& row(int n) { return *view->list()->getItemAt(n); }
    // The segment of the suit count under the finger.
    void showLevel(int level) {
        const auto& bar = *row(0).buttonBar();
        const auto box = bar.bounds(nullptr);
        harness->tap(float(box.x + box.width * (level - 0.5) / 3), float(box.y + box.height / 2));
        harness->step(16, 2);
        ASSERT_EQ(view->currentLevel(), level);
        ASSERT_EQ(row(0).buttonBar()->selectedIndex(), level - 1);
    }
    // The five statistics as the screen shows them.
    std::vector<std::string> statistics() {
        std::vector<std::string> out;
        for (int n = 3; n < 8; ++n) out.push_back(row(n).valueText());
        return out;
    }
    void reset(int rowIndex, int answer) {
        tapCentre(*row(rowIndex).button());
        ASSERT_TRUE(runUntil([&] { return view->confirmation() && view->confirmation()->shown(); }));
        tapCentre(*view->confirmation()->getButtonAt(answer));
        ASSERT_TRUE(runUntil([&] { return !view->confirmation(); }));
        harness->step(16, 2);
    }
    // Nothing of the row's texts runs past the screen's right edge.
    void expectRowOnScreen(int n) {
        const auto box = row(n).bounds(nullptr);
        EXPECT_GE(box.x, 0) << "row " << n;
        EXPECT_LE(box.x + box.width, 360.5) << "row " << n;
    }
    void shoot(const std::string& name) {
        const auto dir = std::filesystem::path(TEST_BINARY_DIR) / "scratch" / "my_records_shots";
        std::filesystem::create_directories(dir);
        harness->saveScreenshot(dir / (name + ".png"));
    }

    std::filesystem::path home;
    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
    std::shared_ptr<StatisticsView> view;
    int wonMoves = 0, wonScore = 0, wonTime = 0;
};

// Each suit count: one game won, one left by a confirmed Retry and one by New Game (to another
// suit count, which the loss must not go to); a Retry answered No and a New Game without a move
// count nothing.
TEST_F(MyRecordsPlayTest, GamesOnEachSuitCountShowOnTheirOwnPageAndResetsAreStoredAtOnce) {
    const std::array<int, 3> playTimes = {40 * MINUTE, 20 * MINUTE + 5000, 65 * MINUTE};
    std::array<int, 3> moves{}, scores{};
    std::array<std::string, 3> averageTimes, bestTimes;
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const size_t at = static_cast<size_t>(level - 1);
        ASSERT_NO_FATAL_FAILURE(winStoredGame(wonGameOfLevel(level, playTimes[at])));
        moves[at] = wonMoves;
        scores[at] = wonScore;
        averageTimes[at] = RecordTexts::averageTime(wonTime);
        bestTimes[at] = RecordTexts::bestTime(wonTime);
        EXPECT_EQ(StatisticsView::getRecord(level).AverageWinningTime, wonTime);
        EXPECT_EQ(StatisticsView::getRecord(level).GamesWon, 1);

        newGame(level - 1);
        ASSERT_EQ(spider->game().level(), level);
        dealARow();
        retry(0);
        EXPECT_EQ(StatisticsView::getRecord(level).GamesPlayed, 1) << "No keeps the game";
        retry(1);
        EXPECT_EQ(StatisticsView::getRecord(level).GamesPlayed, 2);
        dealARow();
        newGame(level % 3);   // leaves for the next suit count
        EXPECT_EQ(spider->game().level(), level % 3 + 1);
        newGame(level - 1);   // no move yet: not counted
        harness->deactivate();   // saves the fresh game, which the next start takes up
        for (int other = 1; other <= 3; ++other)
            EXPECT_EQ(StatisticsView::getRecord(other).GamesPlayed, other <= level ? 3 : 0) << other;
        end();
    }

    launch();
    ASSERT_TRUE(runUntil([&] { return spider->currentStep() == Spider::STEP_MAIN; }));
    openMyRecords();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->currentLevel(), 1) << "the screen opens on one suit whatever is in play";
    EXPECT_EQ(averageTimes, (std::array<std::string, 3>{"0:40:01", "0:20:06", "1:05:01"}))
        << "the play times, with the last flight";
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const size_t at = static_cast<size_t>(level - 1);
        if (level > 1) showLevel(level);
        EXPECT_EQ(statistics(), (std::vector<std::string>{"3", "1", std::to_string(moves[at]), averageTimes[at],
                                                           std::to_string(scores[at])}));
        EXPECT_EQ(row(11).text(), " 1.");
        EXPECT_EQ(row(11).valueText(), std::to_string(scores[at]));
        const int bestTime = view->highScoresResetIndex() + 3;
        EXPECT_EQ(row(bestTime).text(), " 1.");
        EXPECT_EQ(row(bestTime).valueText(), bestTimes[at]) << "one win: its time is the best";
        for (int n : {3, 7, 11}) expectRowOnScreen(n);
        if (level == 1) shoot("my_records_en");
    }

    // Two suits: No keeps the statistics; Yes clears them but not the tables, and the store
    // has it before any save of the application.
    showLevel(2);
    reset(view->statisticsResetIndex(), 0);
    EXPECT_EQ(statistics()[0], "3");
    EXPECT_EQ(stored(2).GamesPlayed, 3);
    reset(view->statisticsResetIndex(), 1);
    EXPECT_EQ(statistics(), (std::vector<std::string>{"0", "0", "0", "0:00:00", "0"}));
    EXPECT_EQ(row(11).valueText(), std::to_string(scores[1])) << "the high scores stay";
    const StatisticsData two = stored(2);
    EXPECT_EQ(two.GamesPlayed, 0);
    EXPECT_EQ(two.HighScores.size(), 1u);
    EXPECT_EQ(two.FastTimes.size(), 1u);
    // Four suits: the high scores go, and their reset button with them.
    showLevel(3);
    reset(view->highScoresResetIndex(), 1);
    EXPECT_EQ(stored(3).HighScores.size(), 0u);
    EXPECT_EQ(stored(3).GamesPlayed, 3);
    EXPECT_EQ(view->highScoresResetIndex(), -1);
    EXPECT_EQ(stored(1).GamesPlayed, 3) << "one suit is untouched";

    // The next start, in Japanese, reads them back.
    end();
    forgetRecords();
    launch("ja");
    EXPECT_EQ(StatisticsView::getRecord(1).GamesPlayed, 3);
    EXPECT_EQ(StatisticsView::getRecord(2).GamesPlayed, 0);
    EXPECT_EQ(StatisticsView::getRecord(2).HighScores.size(), 1u);
    EXPECT_TRUE(StatisticsView::getRecord(3).HighScores.empty());
    EXPECT_EQ(StatisticsView::getRecord(3).FastTimes.size(), 1u);
    ASSERT_TRUE(runUntil([&] { return spider->currentStep() == Spider::STEP_MAIN; }));
    openMyRecords();
    EXPECT_EQ(row(3).text(), "プレイ回数");
    EXPECT_EQ(statistics(), (std::vector<std::string>{"3", "1", std::to_string(moves[0]), averageTimes[0],
                                                       std::to_string(scores[0])}));
    for (int n : {3, 7, 11}) expectRowOnScreen(n);
    shoot("my_records_ja");
    showLevel(2);
    EXPECT_EQ(statistics()[0], "0");
}

}
