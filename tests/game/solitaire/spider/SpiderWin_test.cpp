#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "Main.h"
#include "game/solitaire/RealGameRun.h"
#include "WonGame.h"
#include "game/ComGameClear.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/InputText.h"
#include "game/NativeTextInput.h"
#include "game/QuorvaneButton.h"
#include "game/ScoreServerSetting.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireScore.h"
#include "game/solitaire/spider/ClearDemo.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "game/solitaire/spider/SpiderScore.h"
#include "game/solitaire/spider/StatisticsView.h"
#include "game/solitaire/spider/WinMessages.h"
#include "game/ui/GpuToolbar.h"
#include "general/AdManager.h"
#include "rt/app/Application.h"
#include "rt/fs/Directories.h"
#include "rt/store/LocalStore.h"
#include "rt/tween/Juggler.h"
#include "rt/xml/Document.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Image.h"
#include "support/FakeScoreServer.h"
#include "support/Harness.h"
#include "support/StaleFrame.h"
#include "support/TestPaths.h"

namespace {

constexpr int FORTY_MINUTES = 40 * 60 * 1000;

TEST(WinMessagesTest, OwnRecordsComeFirstInTheirOrderThenTheServersLines) {
    const std::vector<std::string> server{"You've ranked 3rd in this weekly ranking!"};
    EXPECT_EQ(WinMessages::compose(true, 2, 11, server, true),
              (std::vector<std::string>{"You've broken your own record for Fewest Moves!",
                                        "You've ranked 2nd in personal high scores!",
                                        "You've ranked 11th in personal best times!",
                                        "You've ranked 3rd in this weekly ranking!"}));
    EXPECT_EQ(WinMessages::compose(false, 1, 3, {}, true),
              (std::vector<std::string>{"You've ranked 1st in personal high scores!",
                                        "You've ranked 3rd in personal best times!"}));
    EXPECT_EQ(WinMessages::compose(true, 10, 2, {}, false),
              (std::vector<std::string>{"最小ムーブ数の自己記録を更新しました！", "自己ハイスコア10位に入りました！",
                                        "自己ベストタイム2位に入りました！"}));
    EXPECT_TRUE(WinMessages::compose(false, 0, 0, {}, true).empty());
}

// An abandoned game counts as played only, and a game of no known level leaves every record
// as it was.
TEST(SpiderRecordsTest, ALostGameCountsAsPlayedAndAnUnknownLevelChangesNothing) {
    rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                        testpaths::scratchDir("spider_records")));
    testsupport::Harness harness;
    for (int level = 1; level <= 3; ++level) StatisticsView::getRecord(level) = StatisticsData();
    CommandList list;
    list.level = 2;
    ComSpiderSolitaire game(&list);
    game.updateStatistics(false);
    const StatisticsData& record = StatisticsView::getRecord(2);
    EXPECT_TRUE(game.statisticsUpdated());
    EXPECT_EQ(record.GamesPlayed, 1);
    EXPECT_EQ(record.GamesWon, 0);
    EXPECT_TRUE(record.HighScores.empty());
    EXPECT_EQ(game.curMyScoreRank(), 0);
    StatisticsData stored;
    EXPECT_TRUE(stored.loadFromXml(
        rt::store::LocalStore(rt::fs::Directories::current().userDirectory().root()).getItem(StatisticsView::recordName(2)).text()));
    EXPECT_EQ(stored.GamesPlayed, 1) << "saved at once";

    for (int level : {0, 4}) {
        list.level = level;
        game.updateStatistics(true);
        EXPECT_FALSE(game.curFewestMoves());
        EXPECT_EQ(game.curMyScoreRank(), 0);
        for (int known = 1; known <= 3; ++known)
            EXPECT_EQ(StatisticsView::getRecord(known).GamesPlayed, known == 2 ? 1 : 0);
    }
    rt::tween::Juggler::main().purge();
    ComMobileSolitaire::releaseAtlas();
    GameScreen::reset();
}

// The real application with a game that needs one more settling to be won, played out to the
// score screen and back to the table.
class SpiderWinTest : public ::testing::Test {
protected:
    explicit SpiderWinTest(const std::string& language = "en") : language(language) {
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                            testpaths::scratchDir("spider_win_" + language)));
        for (int level = 1; level <= 3; ++level) StatisticsView::getRecord(level) = StatisticsData();
        ScoreServerSetting::timeoutMs = 3000;
    }

    // The stored game as the application left it, then the application started on it.
    void start(const SpiderState& saved) {
        const std::string record = std::string(rt::xml::Document::DECLARATION) + "\n<data>" +
                                   SpiderSaveDocument::write(saved) + "</data>";
        ASSERT_TRUE(store().setItem(Main::RECORD_SAVE, record));
        harness = std::make_unique<testsupport::Harness>(360, 640, language);
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<ComSpiderSolitaire>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
    }

    rt::store::LocalStore store() const { return rt::store::LocalStore(rt::fs::Directories::current().userDirectory().root()); }
    ~SpiderWinTest() override {
        GameSetting::serverURL.clear();
        ScoreServerSetting::timeoutMs = 10000;
        solitairetest::endRealGame(spider, main, harness);
    }

    // 40 minutes of play and one hint: the board shows a time bonus and a penalty.
    SpiderState wonState() {
        SpiderState state = spidertest::wonGameLastMove();
        state.counters.time = FORTY_MINUTES;
        state.counters.hints = 1;
        return state;
    }

    // Frames until done() holds; replies of the fake server arrive in real time.
    template <typename Done>
    bool runUntil(Done done, int frames = 3000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; i < frames && !done(); ++i) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            harness->step();
            if (spider->currentStep() == ComSpiderSolitaire::STEP_SHOWSCORE_SEND)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool untilStep(int s) { return runUntil([&] { return spider->currentStep() == s; }); }

    void tapCentre(const rt::gpu::DisplayObject& object) {
        const auto centre = object.localToGlobal({object.width() / 2, object.height() / 2});
        harness->tap(float(centre.x), float(centre.y));
    }

    void shot(const std::string& name) {
        if (shots.empty()) shots = testpaths::scratchDir("spider_win_shots");
        harness->saveScreenshot(shots / name);
    }

    void checkScoreScreenOnEveryResize();

    bool tableEmpty() {
        for (const auto& column : spider->tableaus())
            if (!column.empty()) return false;
        return spider->stocks().empty();
    }

    std::string language;
    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<ComSpiderSolitaire> spider;
    std::filesystem::path shots;
};

class SpiderWinJapaneseTest : public SpiderWinTest {
protected:
    SpiderWinJapaneseTest() : SpiderWinTest("ja") {}
};

TEST_F(SpiderWinTest, AWinGoesThroughTheAnimationTheBoardAndTheRankingBackToAnEmptyTable) {
    testsupport::FakeScoreServer server;
    server.scriptGetScore({{200, "<score></score>"}});
    server.scriptClr({{200, "<result><game>209</game><rank_weekly>3</rank_weekly></result>"}});
    const SpiderState state = wonState();
    start(state);
    GameSetting::serverURL = server.root();   // the application reads its own at start
    ASSERT_TRUE(untilStep(ComSpiderSolitaire::STEP_CLEAR_DEMO));

    // The records have the base score, before any bonus, at once.
    const StatisticsData& record = StatisticsView::getRecord(1);
    const SpiderCounters& counters = spider->game().counters();
    const int base = counters.coins;
    EXPECT_EQ(base, state.counters.coins + 13 * ComSpiderSolitaire::SCORE_WASTE) << "the last run counts";
    EXPECT_TRUE(spider->statisticsUpdated());
    EXPECT_EQ(record.GamesWon, 1);
    ASSERT_EQ(record.HighScores.size(), 1u);
    EXPECT_EQ(record.HighScores[0].score, base);
    EXPECT_EQ(record.AverageWinningScore, base);
    EXPECT_TRUE(spider->curFewestMoves());
    EXPECT_EQ(spider->curMyScoreRank(), 1);
    EXPECT_EQ(spider->curMyTimeRank(), 1);
    EXPECT_EQ(spider->playing(), ComSpiderSolitaire::PLAYING_NONE);
    EXPECT_EQ(spider->playStatus(), "") << "no game is left to save";
    EXPECT_FALSE(spider->toolbar()->getItem(ComSpiderSolitaire::TOOLBTN_NEW)->enabled());

    // The animation at its height: the whole logo stands on the screen.
    const auto demo = spider->clearDemo();
    ASSERT_TRUE(demo);
    ASSERT_TRUE(runUntil([&] { return demo->step() == ClearDemo::STEP_FADEOUTPARTICLE; }));
    const auto logo = demo->logo()->bounds(nullptr);
    EXPECT_GE(logo.x, 0);
    EXPECT_LE(logo.right(), 360);
    EXPECT_GT(logo.width, 100);
    shot("win_animation.png");

    ASSERT_TRUE(untilStep(ComSpiderSolitaire::STEP_SHOWSCORE_WAIT));
    // Forty minutes and the flight of the last run: a bonus just under 12000, and one hint.
    const int bonus = SpiderScore::timeBonus(counters.time);
    EXPECT_GT(bonus, 11900);
    EXPECT_LE(bonus, 12000);
    EXPECT_EQ(spider->nextScore(), base + bonus - 100);
    EXPECT_TRUE(AdManager::curManager().adVisible == false);
    const auto board = spider->showScore();
    ASSERT_TRUE(board);
    const auto box = board->bounds(nullptr);
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.right(), 360);

    // Back while the board counts does nothing.
    harness->back();
    EXPECT_TRUE(spider->showScore());

    ASSERT_TRUE(runUntil([&] { return spider->comClear() && spider->comClear()->nameDialog(); }));
    EXPECT_EQ(spider->coins(), spider->nextScore());
    shot("score_board_name_entry_en.png");
    auto dialog = spider->comClear()->nameDialog();
    dialog->textField()->selectAll();
    harness->type("Ann");
    tapCentre(*dialog->btnOk());

    ASSERT_TRUE(runUntil([&] { return bool(spider->closeButton()); }));
    const auto banner = GameScreen::commands->webViewRect();
    ASSERT_TRUE(banner);
    EXPECT_GE(spider->closeButton()->y(), banner->y + banner->height) << "the icon banner would cover it at the top";
    const auto sent = server.clrQueries();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params.find("score")->second, std::to_string(spider->nextScore())) << "the ranking gets the total";
    EXPECT_EQ(sent[0].params.find("name")->second, "Ann");
    EXPECT_FALSE(spider->comClear()) << "the command is finalized and dropped";
    // The messages rise to just under the board.
    const auto& lines = spider->tweenMesImage();
    ASSERT_TRUE(lines);
    EXPECT_GE(lines->y(), board->y() + board->boxSize.y * spider->uiScale());
    EXPECT_LE(lines->y() + lines->height(), 640);
    EXPECT_GE(lines->x(), 0) << "the longest line is not cut off";
    EXPECT_LE(lines->x() + lines->width(), 360);
    shot("score_board_en.png");

    // Once the button shows, Back closes the screen like the button.
    harness->back();
    ASSERT_TRUE(untilStep(ComSpiderSolitaire::STEP_IDLE));
    EXPECT_FALSE(spider->scoreBase());
    EXPECT_FALSE(spider->showScore());
    EXPECT_FALSE(spider->closeButton());
    EXPECT_TRUE(AdManager::curManager().adVisible);
    EXPECT_TRUE(tableEmpty());
    const auto& bar = *spider->toolbar();
    EXPECT_TRUE(bar.getItem(ComSpiderSolitaire::TOOLBTN_NEW)->enabled());
    EXPECT_TRUE(bar.getItem(ComSpiderSolitaire::TOOLBTN_SETTING)->enabled());
    EXPECT_FALSE(bar.getItem(ComSpiderSolitaire::TOOLBTN_UNDO)->enabled());
    EXPECT_EQ(spider->playStatus(), "");
    harness->deactivate();
    EXPECT_FALSE(store().getItem(Main::RECORD_SAVE).hasValue()) << "no stored game outlives the win";
}

// A close while the last run flies to the waste, or as the win is found, keeps the win: the
// records have it and no stored game is left to win again.
TEST_F(SpiderWinTest, AClosingAsTheWinIsFoundKeepsTheWin) {
    for (const bool found : {false, true}) {
        SCOPED_TRACE(found ? "as the win is found" : "as the last run flies");
        for (int level = 1; level <= 3; ++level) StatisticsView::getRecord(level) = StatisticsData();
        start(wonState());
        const auto& table = spider->game().table();
        ASSERT_TRUE(runUntil([&] { return spider->playing() == ComSpiderSolitaire::PLAYING_PLAY; }));
        ASSERT_TRUE(runUntil([&] {
            if (found) return spider->currentStep() == ComSpiderSolitaire::STEP_CLEAR;
            return std::all_of(table.tableaus.begin(), table.tableaus.end(), [](const auto& pile) { return pile.empty(); });
        }));
        harness->deactivate();
        StatisticsData stored;
        ASSERT_TRUE(stored.loadFromXml(store().getItem(StatisticsView::recordName(1)).text()));
        EXPECT_EQ(stored.GamesWon, 1);
        EXPECT_FALSE(store().getItem(Main::RECORD_SAVE).hasValue());
        solitairetest::endRealGame(spider, main, harness);
        store().removeItem(StatisticsView::recordName(1));
    }
}

// Back anywhere from the win to the close button changes nothing: the animation, the board and
// the exchange with the server run on, and the stored game stays ended; then Back closes.
TEST_F(SpiderWinTest, BackDoesNothingFromTheWinUntilTheCloseButtonShows) {
    testsupport::FakeScoreServer server;
    server.scriptGetScore({{200, "<score></score>"}});
    start(wonState());
    GameSetting::serverURL = server.root();
    ASSERT_TRUE(untilStep(ComSpiderSolitaire::STEP_CLEAR));
    int presses = 0;
    ASSERT_TRUE(runUntil([&] {
        if (spider->closeButton()) return true;
        if (const auto& clear = spider->comClear(); clear && clear->nameDialog() && clear->nameDialog()->btnOk())
            tapCentre(*clear->nameDialog()->btnOk());
        harness->back();
        ++presses;
        return harness->app().exiting();
    }));
    EXPECT_FALSE(harness->app().exiting());
    EXPECT_GT(presses, 100);
    EXPECT_EQ(server.clrQueries().size(), 1u) << "the score reached the server";
    EXPECT_EQ(StatisticsView::getRecord(1).GamesWon, 1);
    harness->back();
    ASSERT_TRUE(untilStep(ComSpiderSolitaire::STEP_IDLE));
    EXPECT_FALSE(harness->app().exiting());
    EXPECT_FALSE(spider->scoreBase());
}

// Offline, with records the game does not beat: the records still take the game, no line rises,
// and the close button comes straight after the failed exchange.
// The last run's flight, the logo's animation and its sparks, each frame as a whole drawing shows it.
TEST_F(SpiderWinTest, EveryFrameOfTheWinAnimationShowsTheTableAsItStands) {
    start(wonState());
    GameSetting::serverURL = "http://127.0.0.1:1/";   // offline
    int frame = 0;
    ASSERT_TRUE(runUntil([&] {
        testsupport::expectNothingStale(*harness, "win frame " + std::to_string(++frame));
        return spider->currentStep() == ComSpiderSolitaire::STEP_SHOWSCORE_WAIT;
    }));
    EXPECT_GT(frame, 60);
}

TEST_F(SpiderWinJapaneseTest, OfflineAWinThatBreaksNoRecordClosesToAnEmptyTable) {
    StatisticsData record;
    record.FewestMoves = 1;
    for (int i = 0; i < StatisticsData::HIGHSCORE_CAPA; ++i) {
        record.updateHighScore(1000000, 1);
        record.updateFastTime(1, 1);
    }
    auto records = store();
    record.saveToStorage(records, StatisticsView::recordName(1));
    start(wonState());
    GameSetting::serverURL = "http://127.0.0.1:1/";   // nothing listens there: the device is offline
    ASSERT_TRUE(untilStep(ComSpiderSolitaire::STEP_SHOWSCORE_WAIT));
    EXPECT_FALSE(spider->curFewestMoves());
    EXPECT_EQ(spider->curMyScoreRank(), 0);
    EXPECT_EQ(spider->curMyTimeRank(), 0);
    EXPECT_EQ(StatisticsView::getRecord(1).GamesWon, 1);

    bool asked = false;
    ASSERT_TRUE(runUntil([&] {
        const auto& com = spider->comClear();
        asked = asked || (com && (com->nameDialog() || com->retryDialog()));
        return bool(spider->closeButton());
    }));
    EXPECT_FALSE(asked) << "a nameless submission that fails is not offered again";
    EXPECT_FALSE(spider->tweenMesImage());
    shot("score_board_ja.png");

    // Turned on its side, the board stays centred and the button, clear of the icon banner now,
    // moves back up to the corner.
    harness->resize(640, 360);
    harness->step(16, 3);
    const auto box = spider->showScore()->bounds(nullptr);
    EXPECT_NEAR(box.x + box.width / 2, 320, 1);
    const auto banner = GameScreen::commands->webViewRect();
    ASSERT_TRUE(banner);
    const auto button = spider->closeButton()->bounds(nullptr);
    const rt::gpu::Rectangle bannerArea{double(banner->x), double(banner->y), double(banner->width), double(banner->height)};
    EXPECT_TRUE(bannerArea.intersection(button).isEmpty());
    EXPECT_LT(button.y, bannerArea.bottom()) << "beside the banner, it goes back to the top";
    shot("score_board_ja_landscape.png");
    tapCentre(*spider->closeButton());
    ASSERT_TRUE(untilStep(ComSpiderSolitaire::STEP_IDLE));
    EXPECT_FALSE(spider->scoreBase());
    EXPECT_TRUE(tableEmpty());
    EXPECT_TRUE(spider->toolbarActBtn()->visible()) << "the toolbar's toggle comes back with the table";
}

// The phone turned or resized on the score screen, while the lines rise and after: the board takes
// the table's new scale and place, the lines are drawn again to fit the new screen and stand under
// the board, and the button keeps clear of the banner. Started on a wide screen, whose text size
// would run the longest line past both sides of the narrow ones.
TEST_F(SpiderWinTest, TheScoreScreenIsLaidOutAgainOnEveryResize) { checkScoreScreenOnEveryResize(); }

TEST_F(SpiderWinJapaneseTest, TheScoreScreenIsLaidOutAgainOnEveryResize) { checkScoreScreenOnEveryResize(); }

void SpiderWinTest::checkScoreScreenOnEveryResize() {
    start(wonState());
    GameSetting::serverURL = "http://127.0.0.1:1/";   // offline: the new records' lines rise at once
    ASSERT_TRUE(runUntil([&] { return spider->tweenMesImage() && !spider->closeButton(); }));
    harness->resize(720, 1280);
    ASSERT_TRUE(runUntil([&] { return bool(spider->closeButton()); }));

    struct Size {
        int width, height;
    };
    for (const Size size : {Size{720, 1280}, Size{640, 360}, Size{1280, 720}, Size{360, 640}, Size{324, 576}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        if (size.width != 720) harness->resize(size.width, size.height);
        harness->step(16, 3);
        const auto& board = *spider->showScore();
        const double scale = spider->uiScale();
        EXPECT_DOUBLE_EQ(board.scaleX(), scale);
        const double boardBottom = board.y() + board.boxSize.y * scale;
        EXPECT_NEAR(board.x() + board.boxSize.x * scale / 2, size.width / 2.0, 1);
        EXPECT_GE(board.y(), 0);
        const auto& lines = *spider->tweenMesImage();
        const rt::gpu::Rectangle linesBox = lines.bounds(nullptr);
        EXPECT_NEAR(linesBox.x + linesBox.width / 2, size.width / 2.0, 1);
        EXPECT_GE(linesBox.x, 0) << "no line runs past the left of the screen";
        EXPECT_LE(linesBox.x + linesBox.width, size.width) << "no line runs past the right of the screen";
        EXPECT_LE(linesBox.y + linesBox.height, size.height);
        EXPECT_GT(lines.y(), boardBottom) << "the lines stand under the board";
        EXPECT_LE(lines.y(), boardBottom + 14 * scale) << "the lines stand apart from the board";
        const auto banner = GameScreen::commands->webViewRect();
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->width, 320 * std::max(1, std::min(size.width, size.height) / 320));
        const rt::gpu::Rectangle bannerArea{double(banner->x), double(banner->y), double(banner->width), double(banner->height)};
        EXPECT_TRUE(bannerArea.intersection(spider->closeButton()->bounds(nullptr)).isEmpty());
        const auto& toggle = *spider->toolbarActBtn();
        EXPECT_TRUE(!toggle.visible() || toggle.bounds(nullptr).intersection(spider->closeButton()->bounds(nullptr)).isEmpty())
            << "nothing of the table's controls shows under the close button";
        shot("score_board_resized_" + language + "_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
    }
}

}
