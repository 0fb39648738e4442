/*
 * Plays the solitaire game from launch to win through taps, drags, menu rows and toolbar buttons,
 * and checks the table each time play returns to it. One PlayerRound per test does the launching,
 * stepping and input, while the tests read the outcome back from the running game object. Order
 * matters: the random source or the stored game goes in before the launch, and static settings
 * such as the server address are overridden after it. Helpers use fatal assertions, so callers
 * wrap them to stop at the first broken step. A derived fixture repeats part of this with real web
 * views over a window that moves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/ComGameClear.h"
#include "game/GameSetting.h"
#include "game/InputText.h"
#include "game/QuorvaneButton.h"
#include "game/ScoreServerSetting.h"
#include "game/GpuStatusUI.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SolitaireWebView.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/SettingsView.h"
#include "game/solitaire/spider/SpiderRules.h"
#include "game/solitaire/spider/SpiderTesting.h"
#include "game/solitaire/spider/StatisticsView.h"
#include "game/solitaire/spider/WonGame.h"
#include "game/solitaire/GpuSolitaireScore.h"
#include "game/ui/GpuImage.h"
#include "game/ui/GpuMenu.h"
#include "game/ui/GpuToolbar.h"
#include "game/ui/ListPanelItem.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Button.h"
#include "support/FakeScoreServer.h"
#include "support/RealWebViews.h"
#include "support/PlayerRound.h"

// A player's round through the real game, in both languages and both orientations: each return
// to the table is checked as drawn (see PlayerRound).
namespace {

using testsupport::PlayerRound;
using Spider = ComSpiderSolitaire;

// Row numbers as openMenuRow takes them.
constexpr int MENU_RECORDS = 1;
constexpr int MENU_RANKING = 2;
constexpr int MENU_HELP = 3;
constexpr int MENU_APPS = 4;

// One suit. The deal shows the 9 on column 0 for the 10 on column 1, the 8 on column 2 and the
// Jack on column 3: a drag, a tap-move and the balloon build a run from Jack to 8 there.
const std::array<std::string, 10> HAND = {"? ? ? ? ? 9s", "? ? ? ? ? Ts", "? ? ? ? ? 8s", "? ? ? ? ? Js", "", "", "", "", "", ""};

// Runs each test once per language and screen size, with a fresh PlayerRound each time. The
// helpers below leave the game in a known state, and each test starts from one of them or launches
// for itself.
class PlayerRoundTest : public ::testing::TestWithParam<PlayerRound::Screen> {
protected:
    PlayerRoundTest() : round(scratchName()) {}

    static std::string scratchName() {
        // The fixture is built while its test is already current, so the test info is there to
        // read. The name holds the test and its parameter but not the suite, so tests of the same
        // name in two suites would share a scratch name.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name has a slash before the parameter, which would act as a
        // folder separator in a path.
        std::replace(name.begin(), name.end(), '/', '_');
        return "round_" + name;
    }

    // The first start: New Game, one suit, Play, and the deal lands.
    void startFirstGame(SpiderShuffle::Source source) {
        // The source is static and is set before the launch, so that the first deal already draws
        // from it.
        Spider::setRandomSource(std::move(source));
        // A fatal assertion inside a helper returns from that helper alone. The wrapper passes the
        // stop on, so that later steps don't run against a game that never started.
        ASSERT_NO_FATAL_FAILURE(round.launch(GetParam()));
        // The answer counts suits from zero: 0 deals one suit and gives level 1, 1 deals two suits
        // and gives level 2, and -1 cancels.
        ASSERT_NO_FATAL_FAILURE(round.answerNewGame(0));
        ASSERT_NO_FATAL_FAILURE(round.settle());
        ASSERT_EQ(round.spider->game().level(), 1);
        round.expectTableAsDrawn("dealt");
    }
    // A game in play with a move made, so that New Game and Retry ask.
    void startPlaying() {
        // A fixed seed gives the same deal on each run, so a failure can be repeated.
        ASSERT_NO_FATAL_FAILURE(startFirstGame(spidertest::seededSource(3)));
        // Dealing a row needs no knowledge of the cards and counts as one move.
        ASSERT_NO_FATAL_FAILURE(round.dealRow());
        ASSERT_EQ(round.spider->moves(), 1);
    }
    Spider& spider() { return *round.spider; }

    // A settings visit: opened from the toolbar, changed by `change`, closed with x.
    template <typename Change>
    void settingsVisit(const std::string& name, Change change) {
        // Adds the visit's name to each failure raised inside, since several visits share these
        // lines.
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(round.openSettings());
        // The callable must return void, because the fatal assertions in it end with a plain
        // return. The wrapper then keeps a failed change from going on to the closing steps.
        ASSERT_NO_FATAL_FAILURE(change());
        round.shoot("settings_" + name);
        ASSERT_NO_FATAL_FAILURE(round.closeSettingsWithX());
        round.expectTableAsDrawn("after_settings_" + name);
    }

    // Without its address, World Ranking or Apps tells the player so on the screen, then play
    // comes back.
    void menuRowWithoutAddress(int row, const std::string& name) {
        SCOPED_TRACE(name);
        // A hidden toolbar is brought out before the reference picture is taken. Otherwise its own
        // appearance would count as a change on the screen.
        if (!spider().toolbar()->shown()) {
            round.tapCentre(*spider().toolbarActBtn());
            round.harness->step(16, 30);
        }
        round.shoot("before_" + name);
        // The reference for changedShare: the table before the menu opens, with the time counter's
        // bounds taken alongside.
        const auto before = round.harness->screenshot();
        const auto time = spider().statusUI("time")->bounds(nullptr);
        ASSERT_NO_FATAL_FAILURE(round.openMenuRow(row));
        // The menu has to be gone before measuring, or its own pixels would pass for the message.
        ASSERT_TRUE(round.runUntil([&] { return !spider().menu()->visible(); })) << "the menu slides away";
        // Keeps the largest change seen over 120 frames, because a message may fade in and out
        // again. Shares of 0, 0.03 and 0 leave 0.03, which passes the 0.01 limit below, while
        // looking at the last frame alone would find nothing.
        double shown = 0;
        for (int i = 0; i < 120; ++i) {
            round.harness->step();
            shown = std::max(shown, round.changedShare(before, time));
        }
        round.shoot("no_address_" + name);
        EXPECT_GT(shown, 0.01) << name << " without an address shows the player nothing";
        // Play may come back by itself. If it hasn't within the limit, Back is pressed to dismiss
        // what is still showing.
        if (!round.runUntil([&] { return spider().currentStep() == Spider::STEP_MAIN; }, 600)) round.harness->back();
        EXPECT_FALSE(spider().webPage().isOpen());
        round.expectTableAsDrawn("after_" + name + "_without_address");
    }
    // With its address the page opens over the paused table; Back closes it.
    void menuRowWithPage(int row, const std::string& name) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(round.openMenuRow(row));
        ASSERT_TRUE(round.runUntil([&] { return spider().webPage().isOpen(); })) << name << " opens its page";
        // The clock must not run on while the page covers the table, so the game is paused here
        // and playing again at the end.
        EXPECT_EQ(spider().playing(), Spider::PLAYING_PAUSED);
        round.shoot(name + "_page");
        round.harness->back();
        ASSERT_TRUE(round.runUntil([&] { return !spider().webPage().isOpen(); }));
        // Back has to be used up by closing the page. If it reached the game as well, the app
        // could be on its way out.
        EXPECT_FALSE(round.harness->app().exiting());
        round.expectTableAsDrawn("after_" + name);
        EXPECT_EQ(spider().playing(), Spider::PLAYING_PLAY);
    }

    // From a stored game one move from its end, the move, on to the score screen with its name
    // asked and answered.
    void winToTheScoreScreen(testsupport::FakeScoreServer& server, bool fakeWeb) {
        // A shorter wait than the 10000 the destructor puts back, so a server that doesn't answer
        // holds the test up for less time.
        ScoreServerSetting::timeoutMs = 3000;
        const auto last = spidertest::wonGameBeforeLastMove();
        // Stored before the launch, so that the start finds a game to resume and asks for no new
        // deal.
        ASSERT_NO_FATAL_FAILURE(round.storeGame(last.before));
        ASSERT_NO_FATAL_FAILURE(round.launch(GetParam(), fakeWeb));
        // Set before the winning move, so that the address is in place by the time the score
        // screen comes up. The caller owns the server, which therefore goes on answering after
        // this helper returns.
        GameSetting::serverURL = server.root();   // the start read the site settings
        ASSERT_NO_FATAL_FAILURE(round.settle());
        round.expectTableAsDrawn("one_move_from_the_win");
        // The cards are looked up by their id, so headId serves as the index.
        round.dragMove(spider().cards().at(size_t(last.headId)), last.toColumn, false);
        // The close button's existence is the sign that the score screen is up. It gets a longer
        // limit than the other waits, as the win has to play out first.
        ASSERT_TRUE(round.runUntil([&] { return bool(spider().closeButton()); }, 4000))
            << "the score screen comes; step " << spider().currentStep();
        round.harness->step(16, 120);   // the board's glyphs land
        round.shoot("score_screen");
        // The dialog and its button may be absent, so each pointer is tested before the next is
        // followed. Without a dialog the helper simply ends on the score screen. Where there is
        // one, OK is tapped without typing a name.
        const auto& clear = spider().comClear();
        if (clear && clear->nameDialog() && clear->nameDialog()->btnOk()) {
            round.tapCentre(*clear->nameDialog()->btnOk());
            round.harness->step(16, 30);
        }
    }
    // The timeout is static and outlives the test, so it is put back here, where it also happens
    // after a fatal failure has cut the test short.
    ~PlayerRoundTest() override { ScoreServerSetting::timeoutMs = 10000; }

    PlayerRound round;
};

// Gives the suffix of each parameterised test's name, for both suites. The test framework wants
// these to be unique within a suite and made of letters, digits and underscores.
std::string screenName(const ::testing::TestParamInfo<PlayerRound::Screen>& info) { return info.param.name(); }

// Both languages, each upright and on its side, so each test of this fixture runs four times. The
// derived fixture is a suite of its own and needs its own list.
INSTANTIATE_TEST_SUITE_P(Screens, PlayerRoundTest,
                         ::testing::Values(PlayerRound::Screen{"en", 360, 640}, PlayerRound::Screen{"ja", 360, 640},
                                           PlayerRound::Screen{"en", 640, 360}, PlayerRound::Screen{"ja", 640, 360}),
                         screenName);

TEST_P(PlayerRoundTest, AHandOfPlay) {
    ASSERT_NO_FATAL_FAILURE(startFirstGame(spidertest::sourceFor(spidertest::arrangedStock(1, HAND, {}))));
    // Looks the table up anew at each call, so that an expectation after a move sees the state
    // after that move.
    const auto& table = [&]() -> const SpiderTable& { return spider().game().table(); };

    // The cards are held from the start because the tops change: after the drag, the top of column
    // 1 is the 9 and no longer the 10.
    const auto nine = round.top(0), ten = round.top(1), eight = round.top(2);
    ASSERT_NO_FATAL_FAILURE(round.dragMove(nine, 1));
    EXPECT_EQ(table().tableaus[1].back().id, nine->id) << "the drag put the 9 on the 10";
    round.expectTableAsDrawn("drag");

    ASSERT_NO_FATAL_FAILURE(round.tapMove(eight, 1));
    EXPECT_EQ(table().tableaus[1].back().id, eight->id) << "the taps put the 8 on the 9";
    round.expectTableAsDrawn("tap_move");

    // The 10 now lies under the 9 and the 8, so moving it has to carry the whole run.
    ASSERT_NO_FATAL_FAILURE(round.balloonMove(ten, 3));
    // Column 3 was dealt six cards, five hidden and the Jack, and the three of the run make nine.
    ASSERT_EQ(table().tableaus[3].size(), 9u) << "the balloon took 10, 9 and 8 onto the Jack";
    EXPECT_EQ(table().tableaus[3].back().id, eight->id);
    round.expectTableAsDrawn("balloon_move");

    ASSERT_NO_FATAL_FAILURE(round.dealRow());
    // The stock held 50 cards, and one for each of the ten columns leaves 40.
    EXPECT_EQ(table().stock.size(), 40u);
    round.expectTableAsDrawn("stock_deal");

    ASSERT_NO_FATAL_FAILURE(round.pressToolbar(Spider::TOOLBTN_HINT));
    // A few frames only, so that the picture catches the hint while it still blinks.
    round.harness->step(16, 10);
    round.shoot("hint_blinking");
    EXPECT_EQ(spider().hints(), 1);
    round.expectTableAsDrawn("hint");

    // The targets are worked out from the table as it stands after the row was dealt, since that
    // row covers the earlier tops. They are column numbers, as round.top takes them.
    const auto targets = SpiderRules::jokerTargets(table());
    ASSERT_FALSE(targets.empty()) << "the dealt row leaves a top the Joker serves";
    ASSERT_NO_FATAL_FAILURE(round.pressToolbar(Spider::TOOLBTN_JOKER));
    // Pressing the Joker uses nothing up yet. It waits for a card to be chosen, and the tap below
    // completes it.
    ASSERT_EQ(spider().currentStep(), Spider::STEP_WILDCARD_SELECT);
    round.shoot("joker_selection");
    round.tapAt(round.centre(round.top(targets.front())));
    ASSERT_NO_FATAL_FAILURE(round.settle());
    EXPECT_EQ(spider().game().counters().usedJoker, 1);
    round.expectTableAsDrawn("joker");

    // Undo runs backwards through the last two moves, the Joker and then the dealt row. Each is
    // left to settle before the next press, so that the second doesn't land during the first one's
    // animation.
    ASSERT_NO_FATAL_FAILURE(round.pressToolbar(Spider::TOOLBTN_UNDO));
    ASSERT_NO_FATAL_FAILURE(round.settle());
    ASSERT_NO_FATAL_FAILURE(round.pressToolbar(Spider::TOOLBTN_UNDO));
    ASSERT_NO_FATAL_FAILURE(round.settle());
    EXPECT_EQ(spider().game().counters().usedJoker, 0) << "the first undo gave the Joker back";
    EXPECT_EQ(table().stock.size(), 50u) << "the second took the row back";
    round.expectTableAsDrawn("undo_twice");
    // The restart comes after the undos, so the stored game has to match the table they left and
    // not an earlier one.
    round.expectSameAfterARestart("hand");
}

TEST_P(PlayerRoundTest, SettingsClosedUnchangedAndWithEachChange) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_NO_FATAL_FAILURE(round.openSettings());
    round.shoot("settings");
    ASSERT_NO_FATAL_FAILURE(round.closeSettingsWithX());
    round.expectTableAsDrawn("settings_unchanged_x");

    ASSERT_NO_FATAL_FAILURE(round.openSettings());
    // The settings close by x or by Back, and with nothing changed both have to give the same
    // table back.
    ASSERT_NO_FATAL_FAILURE(round.closeSettingsWithBack());
    round.expectTableAsDrawn("settings_unchanged_back");

    // The visits build on each other: a change made in one stays for the next, and the restart at
    // the end checks the sum of them. This one comes first, while the wallpaper and card back are
    // still the defaults it compares with.
    settingsVisit("pickers_cancelled", [&] {
        for (int row : {SettingsView::ITEMINDEX_WALLPAPER, SettingsView::ITEMINDEX_CARD}) {
            ASSERT_NO_FATAL_FAILURE(round.openPicker(row));
            round.shoot("picker_" + std::to_string(row));
            ASSERT_NO_FATAL_FAILURE(round.cancelPicker());
        }
        EXPECT_EQ(SettingManager::statusWallpaper, SettingManager::DEFAULT_WALLPAPER);
        EXPECT_EQ(SettingManager::statusCardback, SettingManager::DEFAULT_CARDBACK);
        EXPECT_TRUE(round.drawn(*round.settingsRow(SettingsView::ITEMINDEX_CARD).image())) << "the Card row shows its back";
    });
    settingsVisit("layout", [&] {
        // A tap a quarter of the way across falls on the left layout.
        ASSERT_NO_FATAL_FAILURE(round.tapLayoutSegment(0.25));
        EXPECT_EQ(SettingManager::statusLayout, SettingManager::LAYOUTTYPE_LEFT);
    });
    settingsVisit("smart_card_layout", [&] {
        // This switch starts off, so one tap turns it on. The slide selection and undo switches in
        // the next visit start on, and one tap turns them off.
        ASSERT_NO_FATAL_FAILURE(round.tapSettingsSwitch(SettingsView::ITEMINDEX_SMARTCARDLAYOUT));
        EXPECT_TRUE(SettingManager::statusSmartCardLayout);
    });
    settingsVisit("switches", [&] {
        ASSERT_NO_FATAL_FAILURE(round.tapSettingsSwitch(SettingsView::ITEMINDEX_SLIDESELECTION));
        ASSERT_NO_FATAL_FAILURE(round.tapSettingsSwitch(SettingsView::ITEMINDEX_UNDOWITHBACKBUTTON));
        // The index is negative where the list has no such row, and then there is nothing to tap.
        if (SettingsView::ITEMINDEX_SHOWHIDETOOLBARBYTOUCHSCREEN >= 0) {
            ASSERT_NO_FATAL_FAILURE(round.tapSettingsSwitch(SettingsView::ITEMINDEX_SHOWHIDETOOLBARBYTOUCHSCREEN));
        }
        EXPECT_FALSE(SettingManager::statusSlideSelection);
        EXPECT_FALSE(SettingManager::statusUndoWithBackButton);
    });
    settingsVisit("wallpaper", [&] {
        ASSERT_NO_FATAL_FAILURE(round.openPicker(SettingsView::ITEMINDEX_WALLPAPER));
        // Unlike the card back below, the wallpaper isn't tied to the cell's number here. It only
        // has to differ from the default.
        ASSERT_NO_FATAL_FAILURE(round.pickCell(9));
        EXPECT_NE(SettingManager::statusWallpaper, SettingManager::DEFAULT_WALLPAPER);
    });
    settingsVisit("card_back", [&] {
        ASSERT_NO_FATAL_FAILURE(round.openPicker(SettingsView::ITEMINDEX_CARD));
        ASSERT_NO_FATAL_FAILURE(round.pickCell(5));
        // Card backs are numbered as their cells are, so cell 5 gives back 5.
        EXPECT_EQ(SettingManager::statusCardback, 5);
        EXPECT_TRUE(round.drawn(*round.settingsRow(SettingsView::ITEMINDEX_CARD).image()))
            << "the Card row shows the back just picked";
    });
    settingsVisit("volumes", [&] {
        ASSERT_NO_FATAL_FAILURE(round.dragVolume(SettingsView::ITEMINDEX_BGMVOLUME, 0.2));
        ASSERT_NO_FATAL_FAILURE(round.dragVolume(SettingsView::ITEMINDEX_SEVOLUME, 0.8));
        EXPECT_LT(SettingManager::statusBgmVolume, SettingManager::DEFAULT_VOLUME);
    });

    // Once more unchanged, on the new back.
    ASSERT_NO_FATAL_FAILURE(round.openSettings());
    ASSERT_NO_FATAL_FAILURE(round.closeSettingsWithBack());
    round.expectTableAsDrawn("settings_unchanged_on_new_back");
    round.expectSameAfterARestart("settings_changed");
}

TEST_P(PlayerRoundTest, MenuScreensWithAndWithoutAddresses) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());

    ASSERT_NO_FATAL_FAILURE(round.openMenuRow(MENU_RECORDS));
    // The view exists only while the records are open, so its pointer tells both when they have
    // come and, after Back, when they have gone.
    ASSERT_TRUE(round.runUntil([&] { return spider().statisticsView() != nullptr; }));
    round.harness->step(16, 30);
    round.shoot("my_records");
    round.harness->back();
    ASSERT_TRUE(round.runUntil([&] { return !spider().statisticsView(); }));
    round.expectTableAsDrawn("after_my_records");

    ASSERT_NO_FATAL_FAILURE(menuRowWithPage(MENU_HELP, "help"));

    // Cleared in the running game, because a launch would read the site settings again. The rows
    // are first tried without addresses, then with them.
    GameSetting::serverURL.clear();
    GameSetting::makerURL.clear();
    ASSERT_NO_FATAL_FAILURE(menuRowWithoutAddress(MENU_RANKING, "world_ranking"));
    ASSERT_NO_FATAL_FAILURE(menuRowWithoutAddress(MENU_APPS, "apps"));

    // menuRowWithPage checks that a page opens, pauses play and closes again, and doesn't look at
    // what it loads.
    GameSetting::serverURL = "https://portal.example/";
    GameSetting::makerURL = "https://maker.example/";
    ASSERT_NO_FATAL_FAILURE(menuRowWithPage(MENU_RANKING, "world_ranking"));
    ASSERT_NO_FATAL_FAILURE(menuRowWithPage(MENU_APPS, "apps"));
}

TEST_P(PlayerRoundTest, NewGameAndRetryAnsweredBothWays) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    // A copy, not a reference. A reference would follow the live table, and the comparisons below
    // would hold whatever happened.
    const auto played = spider().game().table();

    ASSERT_NO_FATAL_FAILURE(round.pressToolbar(Spider::TOOLBTN_NEW));
    round.shoot("new_game_dialog");
    ASSERT_NO_FATAL_FAILURE(round.answerNewGame(-1));
    EXPECT_EQ(spider().game().table(), played) << "Cancel: the game goes on";
    round.expectTableAsDrawn("new_game_cancelled");

    // Retry takes 0 for No and 1 for Yes, unlike New Game, where 0 is already a choice of suits.
    ASSERT_NO_FATAL_FAILURE(round.retry(0));
    EXPECT_EQ(spider().game().table(), played) << "No: the game goes on";
    round.expectTableAsDrawn("retry_no");

    ASSERT_NO_FATAL_FAILURE(round.retry(1));
    EXPECT_EQ(spider().moves(), 0) << "Yes: the deal again";
    round.expectTableAsDrawn("retry_yes");

    // The retry took the moves back to zero, so a move is made again to have New Game ask.
    ASSERT_NO_FATAL_FAILURE(round.dealRow());
    ASSERT_NO_FATAL_FAILURE(round.pressToolbar(Spider::TOOLBTN_NEW));
    ASSERT_NO_FATAL_FAILURE(round.answerNewGame(1));
    ASSERT_NO_FATAL_FAILURE(round.settle());
    EXPECT_EQ(spider().game().level(), 2) << "a new deal of two suits";
    round.expectTableAsDrawn("new_game_accepted");
}

// The win: a saved game one move from its end, the move, the score screen with its board, a
// turn of the phone there, and back to a new deal.
TEST_P(PlayerRoundTest, AWinThroughTheScoreScreenToANewDeal) {
    // Declared in the test body so that it is still there when the board is laid out again after
    // the turn.
    testsupport::FakeScoreServer server;
    ASSERT_NO_FATAL_FAILURE(winToTheScoreScreen(server, true));

    // Turned, the score screen lays its board out anew: wholly on the screen, across its middle.
    const auto screen = GetParam();
    // Width and height change places: a 360 by 640 screen becomes 640 by 360. The limits below are
    // therefore swapped too, with screen.height as the width.
    round.harness->resize(screen.height, screen.width);
    round.harness->step(16, 60);
    round.shoot("score_screen_turned");
    ASSERT_TRUE(spider().showScore());
    const auto board = spider().showScore()->bounds(nullptr);
    // Half a unit of slack allows for rounding in the layout. On the turned 640 by 360 screen the
    // board may reach 640.5 across and 360.5 down, and its middle must lie within 2 of 320.
    EXPECT_GE(board.x, -0.5);
    EXPECT_GE(board.y, -0.5);
    EXPECT_LE(board.x + board.width, screen.height + 0.5) << "the board runs off the turned screen";
    EXPECT_LE(board.y + board.height, screen.width + 0.5) << "the board runs off the turned screen";
    EXPECT_NEAR(board.x + board.width / 2, screen.height / 2.0, 2) << "the board stands across the turned screen's middle";
    round.harness->resize(screen.width, screen.height);
    round.harness->step(16, 60);

    // The button is fetched afresh after the two turns instead of being kept from before them.
    ASSERT_TRUE(round.runUntil([&] { return bool(spider().closeButton()); }));
    round.tapCentre(*spider().closeButton());
    // With the game won there is none in play, so the game comes to rest in STEP_IDLE and not in
    // STEP_MAIN.
    ASSERT_TRUE(round.runUntil([&] { return spider().currentStep() == Spider::STEP_IDLE; })) << "the score screen closes";
    round.shoot("after_the_score_screen");
    ASSERT_NO_FATAL_FAILURE(round.pressToolbar(Spider::TOOLBTN_NEW));
    ASSERT_NO_FATAL_FAILURE(round.answerNewGame(0));
    ASSERT_NO_FATAL_FAILURE(round.settle());
    EXPECT_EQ(spider().moves(), 0);
    round.expectTableAsDrawn("new_deal_after_the_win");
}

// Real web views over a window the player has moved on the desktop: each stands inside the
// window where it is now, opened after the move or moved while open.
class PlayerRoundMovedWindowTest : public PlayerRoundTest {
protected:
    // Takes the window's corner on the desktop and adds the screen's size for the far edges: at
    // 600, 300 a 360 by 640 window ends at 960 and 940. With no web view shown it passes, so a
    // caller that needs one has to wait for it first.
    void expectViewsInside(int x, int y, const std::string& when) {
        const auto screen = GetParam();
        const auto shown = RealWebViews::shownWindows();
        for (const auto& view : shown) {
            EXPECT_GE(view.x, x) << when << ": a web view stands left of the window";
            EXPECT_GE(view.y, y) << when << ": a web view stands above the window";
            EXPECT_LE(view.x + view.width, x + screen.width) << when << ": a web view stands right of the window";
            EXPECT_LE(view.y + view.height, y + screen.height) << when << ": a web view stands below the window";
        }
    }
    // Whether the icon banner's view shows: a shown window where the banner stands in the window.
    bool bannerShows() {
        // Shown windows are placed on the desktop and the banner within the game's window, so the
        // window's corner is subtracted before comparing. With the window at 500, 200, a view at
        // 510, 210 stands at 10, 10. Position and size must match exactly, and a missing banner
        // rectangle counts as not showing.
        const auto [x, y] = round.harness->windowPosition();
        const auto banner = GameScreen::commands->webViewRect();
        if (!banner) return false;
        for (const auto& view : RealWebViews::shownWindows()) {
            if (view.x - int(x) == banner->x && view.y - int(y) == banner->y && view.width == banner->width && view.height == banner->height)
                return true;
        }
        return false;
    }
    // Frames in real time, so that the web views load, show and follow the window.
    void run(int frames) {
        // Each turn steps the game once and then lets the web views work for 5 ms, so run(40)
        // gives them about 200 ms. Stepping the game alone would pass no real time for loading.
        for (int i = 0; i < frames; ++i) {
            round.harness->step();
            RealWebViews::pumpFor(std::chrono::milliseconds(5));
        }
    }
};

// One upright and one sideways screen, each in a different language, so both are covered in two
// runs.
INSTANTIATE_TEST_SUITE_P(Screens, PlayerRoundMovedWindowTest,
                         ::testing::Values(PlayerRound::Screen{"en", 360, 640}, PlayerRound::Screen{"ja", 640, 360}),
                         screenName);

TEST_P(PlayerRoundMovedWindowTest, WebViewsFollowTheWindow) {
    Spider::setRandomSource(spidertest::seededSource(3));
    ASSERT_NO_FATAL_FAILURE(round.launch(GetParam(), false));
    ASSERT_NO_FATAL_FAILURE(round.answerNewGame(0));
    ASSERT_NO_FATAL_FAILURE(round.settle());
    // Time for a page to load and show. Without it, finding no window would prove nothing.
    run(40);
    EXPECT_TRUE(RealWebViews::shownWindows().empty()) << "an ad page with nothing to show draws nothing";
    round.expectTableAsDrawn("real_views_table");

    round.harness->moveWindow(600, 300);
    run(5);
    ASSERT_NO_FATAL_FAILURE(round.openMenuRow(MENU_HELP));
    ASSERT_TRUE(round.runUntil([&] { return spider().webPage().isOpen(); }));
    // The game counts the page as open before its window is on the desktop, so this waits in real
    // time for the window. expectViewsInside would pass on an empty list.
    ASSERT_TRUE(RealWebViews::pumpUntil([] { return !RealWebViews::shownWindows().empty(); })) << "the help page shows";
    run(10);
    expectViewsInside(600, 300, "help opened after the move");

    round.harness->moveWindow(100, 50);
    // The view follows the window over the next frames, not within the move itself.
    run(10);
    expectViewsInside(100, 50, "help moved while open");

    round.harness->back();
    ASSERT_TRUE(round.runUntil([&] { return !spider().webPage().isOpen(); }));
    run(10);
    round.expectTableAsDrawn("after_help_in_the_moved_window");
    EXPECT_TRUE(RealWebViews::shownWindows().empty()) << "no web view stays over the table once the help page has closed";
}

TEST_P(PlayerRoundMovedWindowTest, TheScoreScreensViewsFollowTheWindow) {
    testsupport::FakeScoreServer server;
    ASSERT_NO_FATAL_FAILURE(winToTheScoreScreen(server, false));
    run(30);
    round.shoot("score_screen_real_views");
    // Checked before and after the move, since moving the window places the views again and could
    // bring the banner up.
    EXPECT_FALSE(bannerShows()) << "the banner, with nothing to show, draws nothing on the score screen";

    round.harness->moveWindow(500, 200);
    run(20);
    expectViewsInside(500, 200, "the score screen after the move");
    EXPECT_FALSE(bannerShows()) << "the banner, with nothing to show, draws nothing on the score screen";

    ASSERT_TRUE(round.runUntil([&] { return bool(spider().closeButton()); }));
    round.tapCentre(*spider().closeButton());
    ASSERT_TRUE(round.runUntil([&] { return spider().currentStep() == Spider::STEP_IDLE; })) << "the score screen closes";
}

}  // namespace
