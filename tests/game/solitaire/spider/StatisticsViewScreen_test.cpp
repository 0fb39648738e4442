/*
 * Drives the records screen on a simulated stage with taps, the back key, rotation and passing
 * time, and checks its rows, the records behind them and what reaches storage. The fixture points
 * the application at a scratch directory and refills the three shared records before each test; a
 * test then opens the screen, finds rows by index and answers the reset question. Rows run from
 * the suit bar through the statistics and the high scores to the best times, so later indices
 * shift with the number of entries. A second fixture repeats the checks of layout and colour for
 * several screen sizes and languages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/spider/StatisticsView.h"
#include "game/ui/GpuButton.h"
#include "game/ui/GpuButtonBar.h"
#include "game/ui/GpuMenu.h"
#include "game/ui/GpuMenuItem.h"
#include "game/ui/GpuMenuSheetTesting.h"
#include "game/ui/ListPanel.h"
#include "game/ui/ListPanelItem.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/gpu/TextField.h"
#include "rt/store/LocalStore.h"
#include "rt/tween/Juggler.h"
#include "support/TestPaths.h"
#include "ScreenTesting.h"

namespace {

using sheettest::LaterKeyListener;
using sheettest::SheetStage;

using screentest::GameAtlas;
using screentest::Look;

constexpr double JAN_2025 = 1735700000000;   // 2025-01-01, give or take a day
constexpr double DAY = 86400000;

// A few won and lost games on two suit counts, entered the way the end of a game enters them.
void playSomeGames() {
    // The records outlive a single test, so all three start afresh here. Level 3 gets no games and
    // serves as the empty case.
    for (int level = 1; level <= 3; ++level) StatisticsView::getRecord(level) = StatisticsData();
    auto& one = StatisticsView::getRecord(1);
    one.updateStatistics(true, 150, 400000, 9000);
    one.updateHighScore(9000, JAN_2025);
    one.updateFastTime(400000, JAN_2025);
    one.updateStatistics(false, 30, 90000, 400);
    auto& two = StatisticsView::getRecord(2);
    // The repeated 8000 produces a shared rank, and the times are out of order, so the screen has
    // to show sorted tables and not the order of play.
    const int scores[] = {8000, 9000, 8000, 7000};
    const int times[] = {500000, 380000, 3725500, 620000};
    for (int i = 0; i < 4; ++i) {
        two.updateStatistics(true, 180 + i, times[i], scores[i]);
        two.updateHighScore(scores[i], JAN_2025 + i * DAY);
        two.updateFastTime(times[i], JAN_2025 + i * DAY);
    }
    two.updateStatistics(false, 12, 50000, 100);
}

// Owns the stage, the scratch directory and the open view, and offers helpers that tap and then
// let the animations run out before a test looks at the result.
class StatisticsViewScreenTest : public ::testing::Test {
protected:
    explicit StatisticsViewScreenTest(int width = 360, int height = 640, std::string language = "en")
        : stage(width, height, language), home(testpaths::scratchDir("myrecords")) {
        // This comes before any use of storage, because the store is looked up through the current
        // directories.
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, home));
        GameAtlas::use();
        playSomeGames();
    }
    ~StatisticsViewScreenTest() override {
        // A test may already have dropped the view, hence the check. Purging the shared juggler
        // keeps unfinished tweens from running on into the next test.
        if (view) view->dispose();
        rt::tween::Juggler::main().purge();
        ComMobileSolitaire::releaseAtlas();
    }

    void open() {
        view = StatisticsView::open(stage.root, [this] { ++closedCalls; });
        // Long enough for the slide from y 640 to 0 to finish; rows tapped before that would still
        // be moving.
        stage.seconds(0.32);
    }
    // Looked up anew on each call, because an index means different things per suit: row 11 is the
    // best score on level 1 but the place of a hidden button on level 3. The index must be below
    // the list's length.
    ListPanelItem& row(int n) { return *view->list()->getItemAt(n); }
    std::vector<std::string> values(int from, int count) {
        std::vector<std::string> out;
        for (int n = from; n < from + count; ++n) out.push_back(row(n).valueText());
        return out;
    }
    std::vector<std::string> captions(int from, int count) {
        std::vector<std::string> out;
        for (int n = from; n < from + count; ++n) out.push_back(row(n).text());
        return out;
    }
    // Scrolls the row into view and taps the middle of an object on it.
    void tapOn(const rt::gpu::DisplayObject& target) {
        // The position is taken at the moment of the tap and nothing is scrolled here, so the
        // target must already be in view; pressReset calls scrollTo first for that reason.
        auto bounds = target.bounds(nullptr);
        stage.harness.tap(float(bounds.x + bounds.width / 2), float(bounds.y + bounds.height / 2));
    }
    void scrollTo(int n) {
        // Goes to the end of the list whatever n is: a list 900 high in a view of 600 moves to
        // -300, and one that fits stays at 0. The row is then checked not to have left through the
        // top.
        view->list()->base()->setY(std::min(0.0, view->list()->height() - view->list()->fullHeight()));
        stage.frame(2);
        ASSERT_GE(row(n).bounds(nullptr).y, 0);
    }
    void pressReset(int n) {
        scrollTo(n);
        tapOn(*row(n).button());
        stage.seconds(0.32);
        ASSERT_NE(view->confirmation(), nullptr);
    }
    // Item 0 is No and item 1 is Yes. The wait lets the question close, after which confirmation()
    // is null again.
    void answer(int item) {
        tapOn(*view->confirmation()->getButtonAt(item));
        stage.seconds(0.32);
    }
    // Builds a new store object on each call, so the tests read what was written to the user
    // directory rather than the view's own state.
    rt::store::LocalStore store() const { return rt::store::LocalStore(rt::fs::Directories::current().userDirectory().root()); }

    // Declared ahead of the view, so that the view's pointer is released before the stage it was
    // opened on.
    SheetStage stage;
    std::filesystem::path home;
    std::shared_ptr<StatisticsView> view;
    int closedCalls = 0;
};

TEST_F(StatisticsViewScreenTest, OpensOnOneSuitWithItsRecords) {
    // Opened by hand instead of through open(), which would let the slide finish before the
    // starting position could be checked.
    view = StatisticsView::open(stage.root, [this] { ++closedCalls; });
    EXPECT_EQ(view->y(), 640);
    stage.seconds(0.32);
    EXPECT_EQ(view->y(), 0);
    EXPECT_EQ(view->currentLevel(), 1);
    EXPECT_EQ(row(0).buttonBar()->selectedIndex(), 0);
    EXPECT_EQ(row(0).buttonBar()->getItemText(2), "4 suits");
    EXPECT_EQ(captions(2, 6), (std::vector<std::string>{"Statistics", "Games Played", "Games Won", "Fewest Moves",
                                                         "Average Winning Time", "Average Winning Score"}));
    EXPECT_EQ(values(3, 5), (std::vector<std::string>{"2", "1", "150", "0:06:40", "9000"}));
    EXPECT_FALSE(row(3).fontBold());
    EXPECT_EQ(view->statisticsResetIndex(), 8);
    EXPECT_EQ(row(8).button()->text(), "Reset Data");
    EXPECT_EQ(row(11).text(), " 1.");
    EXPECT_TRUE(row(11).fontBold());
    EXPECT_EQ(row(11).valueText(), "9000");
    // Inset a sixteenth of the width; the close button is wider, so the rows start below it.
    const auto& close = *view->closeButton().button;
    // 360 / 16 is 22.5, cut to the whole number 22.
    EXPECT_EQ(view->list()->padding().x, 22);
    EXPECT_DOUBLE_EQ(view->list()->padding().y, close.y() + 1.5 * close.height());
    EXPECT_DOUBLE_EQ(view->list()->fontSize(), 0.04375 * 360);
}

TEST_F(StatisticsViewScreenTest, EmptyTablesHideTheirResetButtonsButNotTheStatisticsOne) {
    open();
    view->showLevel(3);
    stage.frame(2);
    EXPECT_EQ(values(3, 5), (std::vector<std::string>{"0", "0", "0", "0:00:00", "0"}));
    EXPECT_EQ(view->statisticsResetIndex(), 8);
    EXPECT_EQ(view->highScoresResetIndex(), -1);
    EXPECT_EQ(view->fastTimesResetIndex(), -1);
    // A hidden button keeps its row: heading 10, button place 11, spacer 12, heading 13, button
    // place 14, which makes 15 rows.
    EXPECT_EQ(captions(10, 4), (std::vector<std::string>{"High Scores", "", "", "Best Times"}));
    EXPECT_EQ(view->list()->length(), 15);
    EXPECT_EQ(row(11).valueType(), ListPanelItem::VALUETYPE_NONE);   // the hidden button's place
}

TEST_F(StatisticsViewScreenTest, TheBarSwitchesSuitsAndEntriesShowRanksDatesAndTimes) {
    open();
    // The bar has three equal choices, so the middle of the whole bar falls on the second.
    tapOn(*row(0).buttonBar());   // the middle segment
    stage.frame(2);
    ASSERT_EQ(view->currentLevel(), 2);
    // The mean time is 5225500 / 4 = 1306375 ms, or 21 minutes 46.375 seconds, and the fraction is
    // dropped. The loss in 12 moves leaves the fewest at 180.
    EXPECT_EQ(values(3, 5), (std::vector<std::string>{"5", "4", "180", "0:21:46", "8000"}));
    EXPECT_EQ(captions(11, 4), (std::vector<std::string>{" 1.", " 2.", " 2.", " 4."}));
    EXPECT_EQ(values(11, 4), (std::vector<std::string>{"9000", "8000", "8000", "7000"}));
    const int times = 11 + 4 + 3;   // entries, reset, spacer, heading
    EXPECT_EQ(row(times - 1).text(), "Best Times");
    EXPECT_EQ(values(times, 4), (std::vector<std::string>{"0:06:20", "0:08:20", "0:10:20", "1:02:05"}));
    EXPECT_EQ(view->fastTimesResetIndex(), times + 4);
    // The date stands apart from the rank and the value, in grey, and takes no touches.
    for (int n : {11, times + 3}) {
        // These two rows hold games played one and two days after JAN_2025, so the year reads 2025
        // in every time zone.
        ASSERT_EQ(row(n).objects.size(), 1u);
        auto* date = dynamic_cast<rt::gpu::TextField*>(row(n).objects[0].get());
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->text().substr(0, 5), "2025-");
        EXPECT_FALSE(date->touchable());
        EXPECT_DOUBLE_EQ(date->x(), 3 * view->list()->fontSize());
        EXPECT_LT(date->x() + date->width(), row(n).textFieldBody()->x());   // not under the value
    }
}

TEST_F(StatisticsViewScreenTest, YesResetsOnlyThatTableOfThatSuitAndStoresItAtOnce) {
    open();
    view->showLevel(2);
    stage.frame(2);
    const auto timesBefore = StatisticsView::getRecord(2).FastTimes.size();
    pressReset(view->highScoresResetIndex());
    EXPECT_EQ(view->confirmation()->caption(), "Are you sure you want to reset the score data for 2 suits?");
    EXPECT_EQ(view->confirmation()->getTextAt(0), "No");
    answer(1);
    EXPECT_EQ(view->confirmation(), nullptr);
    EXPECT_EQ(view->currentLevel(), 2);
    EXPECT_EQ(view->highScoresResetIndex(), -1);
    EXPECT_EQ(StatisticsView::getRecord(2).GamesPlayed, 5);
    EXPECT_EQ(StatisticsView::getRecord(2).FastTimes.size(), timesBefore);
    EXPECT_EQ(StatisticsView::getRecord(1).HighScores.size(), 1u);

    // Read back as after a restart.
    for (int level = 1; level <= 3; ++level) StatisticsView::getRecord(level) = StatisticsData();
    // The records were blanked just above, so whatever they hold from here on came from storage.
    StatisticsView::loadFromStorage();
    EXPECT_TRUE(StatisticsView::getRecord(2).HighScores.empty());
    EXPECT_EQ(StatisticsView::getRecord(2).FastTimes.size(), timesBefore);
    EXPECT_EQ(StatisticsView::getRecord(2).GamesWon, 4);
    // Suit 1 comes back too, although suit 2 was the one reset: the reset stores the other records
    // as well.
    EXPECT_EQ(StatisticsView::getRecord(1).HighScores.size(), 1u);
}

TEST_F(StatisticsViewScreenTest, StatisticsAndTimesResetKeepTheOtherParts) {
    open();
    pressReset(view->statisticsResetIndex());
    EXPECT_EQ(view->confirmation()->caption(), "Are you sure you want to reset the statistics for 1 suit?");
    answer(1);
    EXPECT_EQ(StatisticsView::getRecord(1).GamesPlayed, 0);
    EXPECT_EQ(StatisticsView::getRecord(1).HighScores.size(), 1u);
    pressReset(view->fastTimesResetIndex());
    EXPECT_EQ(view->confirmation()->caption(), "Are you sure you want to reset the time data for 1 suit?");
    answer(1);
    EXPECT_TRUE(StatisticsView::getRecord(1).FastTimes.empty());
    EXPECT_EQ(StatisticsView::getRecord(1).HighScores.size(), 1u);
    // The key ends in the level number. The search for a Time entry further down does not match
    // the AverageWinningTime element, whose name begins differently.
    const auto stored = store().getItem("myrecord1");
    ASSERT_TRUE(stored.hasValue());
    EXPECT_NE(stored.text().find("<GamesPlayed>0</GamesPlayed>"), std::string::npos);
    EXPECT_EQ(stored.text().find("<Time "), std::string::npos);
}

TEST_F(StatisticsViewScreenTest, NoOrBackInTheQuestionChangesNothingAndKeepsTheScreen) {
    open();
    pressReset(view->highScoresResetIndex());
    answer(0);
    EXPECT_EQ(view->confirmation(), nullptr);
    pressReset(view->highScoresResetIndex());
    // Registered last, so it hears the back key only if the question lets it through. A count of 0
    // shows that the question used the key up and neither the screen nor the application saw it.
    LaterKeyListener later(stage.harness.app());   // after the question's own
    stage.harness.back();
    stage.seconds(0.32);
    EXPECT_EQ(view->confirmation(), nullptr);
    EXPECT_EQ(StatisticsView::getRecord(1).HighScores.size(), 1u);
    EXPECT_FALSE(store().getItem("myrecord1").hasValue());
    EXPECT_FALSE(view->closing());
    EXPECT_EQ(closedCalls, 0);
    EXPECT_EQ(later.received, 0);
}

TEST_F(StatisticsViewScreenTest, BackClosesTheScreenWithoutLeavingTheApplication) {
    open();
    LaterKeyListener later(stage.harness.app());
    sheettest::IndexLog closes(*view, QuorvaneGpuEvent::CLOSED);
    stage.harness.back();
    EXPECT_TRUE(view->closing());
    // Touches are refused from the first moment of closing, while the owner is told only after the
    // slide has ended.
    EXPECT_FALSE(view->touchable());
    stage.seconds(0.2);
    EXPECT_EQ(closedCalls, 0);
    stage.seconds(0.12);
    EXPECT_EQ(view->y(), 640);
    EXPECT_EQ(closes.indices.size(), 1u);
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(later.received, 0);
    stage.harness.back();   // no longer the screen's
    EXPECT_EQ(later.received, 1);
}

TEST_F(StatisticsViewScreenTest, TheCloseButtonClosesAndTheOwnerMayDisposeAtOnce) {
    // The owner drops its pointer inside the callback, so the closing code must not rely on that
    // pointer keeping the view alive once the call returns.
    view = StatisticsView::open(stage.root, [this] {
        ++closedCalls;
        view->dispose();
        view.reset();
    });
    stage.seconds(0.32);
    tapOn(*std::const_pointer_cast<rt::gpu::Button>(view->closeButton().button));
    stage.seconds(0.32);
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(view, nullptr);
}

TEST_F(StatisticsViewScreenTest, RotatingRebuildsOnTheSameSuit) {
    open();
    view->showLevel(2);
    stage.harness.resize(640, 360);
    stage.frame(2);
    EXPECT_EQ(view->currentLevel(), 2);
    EXPECT_EQ(row(0).buttonBar()->selectedIndex(), 1);
    EXPECT_EQ(view->list()->width(), 640);
    // (640 - 360) / 2 = 140. That leaves the rows clear of the close button at the side, so they
    // can start level with it instead of below it as in portrait.
    EXPECT_EQ(view->list()->padding().x, 140);   // the rows keep to a centred square
    EXPECT_DOUBLE_EQ(view->list()->padding().y, view->closeButton().button->y());
    EXPECT_EQ(values(11, 1), std::vector<std::string>{"9000"});
}

// The screen as a player sees it: phone and tablet, both languages, with entries on screen.
class StatisticsViewLookTest : public StatisticsViewScreenTest, public ::testing::WithParamInterface<Look> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already be
    // used here.
    StatisticsViewLookTest() : StatisticsViewScreenTest(GetParam().width, GetParam().height, GetParam().language) {}
};

TEST_P(StatisticsViewLookTest, ShowsTheRecordsOnTheBrownBackground) {
    const auto& look = GetParam();
    open();
    for (int level : {1, 3, 2}) {   // the two-suit one, with the most entries, is looked at below
        view->showLevel(level);
        stage.frame(2);
        stage.shoot("myrecords", std::string(look.name) + "_level" + std::to_string(level));
    }
    const auto shot = stage.harness.screenshot();
    // The gradient runs from dark brown at the top to darker brown at the bottom.
    const uint32_t top = shot.getPixel32(look.width - 2, 1), bottom = shot.getPixel32(look.width - 2, look.height - 2);
    // Bits 16 to 23 hold red and the lowest eight blue. Both pixels lie two from the right edge,
    // in the margin beside the rows, so no text disturbs the colour.
    EXPECT_GT((top >> 16 & 0xFF), (top & 0xFF));
    EXPECT_GT((top >> 16 & 0xFF), (bottom >> 16 & 0xFF));
    // Every row fits across, and the rank, the date and the value of an entry do not overlap.
    const double right = look.width - view->list()->padding().x;
    for (int n = 0; n < view->list()->length(); ++n) {
        const auto bounds = row(n).bounds(nullptr);
        EXPECT_LE(bounds.x + bounds.width, right + 1) << n;
        // Of the rows, those with an extra object are the table entries, whose object is the date.
        if (row(n).objects.empty()) continue;
        const auto date = row(n).objects[0]->bounds(nullptr);
        EXPECT_LT(row(n).textImage()->bounds(nullptr).x + row(n).textImage()->bounds(nullptr).width, date.x) << n;
        EXPECT_LT(date.x + date.width, row(n).textFieldBody()->bounds(nullptr).x) << n;
    }
    const std::string japanese = "2スート";
    EXPECT_EQ(row(0).buttonBar()->getItemText(1), std::string(look.language) == "en" ? "2 suits" : japanese);

    // The end of the list, the best times, and the question over it.
    pressReset(view->fastTimesResetIndex());
    stage.shoot("myrecords", std::string(look.name) + "_confirm");
    // pressReset has scrolled to the end, so the last row must now lie wholly above the bottom
    // edge; otherwise a player could not reach it.
    const auto& bottomRow = row(view->list()->length() - 1);
    EXPECT_LE(bottomRow.bounds(nullptr).y + bottomRow.bounds(nullptr).height, look.height);
}

// Runs the test once for each look in the shared list and names each run after its look.
INSTANTIATE_TEST_SUITE_P(Sizes, StatisticsViewLookTest, screentest::looks(), screentest::lookName);

}
