/*
 * Plays the Spider game through a test harness, one frame at a time, and checks its dialogs, menu,
 * settings, records and web pages. A fixture launches the application on a scratch home; the tests
 * then tap, drive Back and read the outcome from the game object rather than from pixels, except
 * where a screen has to cover the table. The harness must exist before the application, and end()
 * must run before the next launch. Settings, site addresses and the device id are process-wide
 * statics, so tests set them after launching and the fixture resets them. The two tests at the end
 * build web addresses without an application.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/PortalAddress.h"
#include "game/QuorvaneEvent.h"
#include "game/QuorvaneGpuEvent.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/FadingMessage.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SolitaireWebView.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/SettingsView.h"
#include "game/solitaire/spider/StatisticsView.h"
#include "game/ui/GpuButton.h"
#include "game/ui/GpuMenu.h"
#include "game/ui/GpuMenuItem.h"
#include "game/ui/GpuRadioDialog.h"
#include "game/ui/GpuToolbar.h"
#include "general/AdManager.h"
#include "rt/audio/SoundChannel.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "support/FakeWeb.h"
#include "support/Harness.h"
#include "support/TestPaths.h"
#include "RealGameRun.h"
#include "SpiderNewGame.h"
#include "SpiderToolbarTouch.h"
#include "spider/SettingTesting.h"

namespace {

using Spider = ComSpiderSolitaire;

// The real application on a scratch home that survives restarts within a test.
class SpiderMenuTest : public ::testing::Test {
protected:
    // The home is picked once per test and not per launch, so a launch() after end() finds
    // whatever the former run wrote there.
    SpiderMenuTest() : home(testpaths::scratchDir("spider_menu")) { rt::app::setTraceSink([](const std::string&) {}); }
    // The application is taken down first, while the silent trace sink is still in place. The rest
    // are statics that outlive the fixture, and the next test in this process would inherit them.
    ~SpiderMenuTest() override {
        end();
        rt::app::setTraceSink(nullptr);
        GameScreen::mobileid.clear();
        GameSetting::serverURL.clear();
        GameSetting::makerURL.clear();
        settingtest::defaults();
    }
    // The directories are set before Main is built, so the application works on the scratch home
    // from its first file access. The harness comes before Main because Main is built on the
    // harness's app. The game is the first entry of the command list; the cast gives null for
    // another type, which the last check catches.
    void launch(int width = 360, int height = 640, const std::string& language = "en") {
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, home));
        harness = std::make_unique<testsupport::Harness>(width, height, language);
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
    }
    // Starts and runs until the first start's New Game dialog is up on the empty table.
    void start(int width = 360, int height = 640, const std::string& language = "en") {
        launch(width, height, language);
        ASSERT_TRUE(runUntil([&] { return spider->radioDialog() != nullptr; }));
    }
    // The view must exist as soon as the press returns; the steps after that only let it finish
    // sliding, so that positions and screenshots are those of the standing screen.
    void openSettings() {
        pressToolbar(Spider::TOOLBTN_SETTING);
        ASSERT_TRUE(spider->settingsView());
        harness->step(16, 30);   // slid up
    }
    // Closes the view directly instead of tapping its button. The view goes away some frames
    // later, and play resumes as it does, so callers may check the game's state right after this.
    void closeSettings() {
        spider->settingsView()->close();
        ASSERT_TRUE(runUntil([&] { return !spider->settingsView(); }));
    }
    // Every card stands where the table's layout puts it.
    void expectCardsInPlace() {
        // The comparison is exact, with no tolerance, so a card that is still gliding fails it.
        // Call settle() first when the change is animated.
        for (const auto& card : spider->cards()) {
            const auto place = spider->getCardPos(card);
            ASSERT_TRUE(place);
            EXPECT_EQ(card->x(), place->x) << card->id;
            EXPECT_EQ(card->y(), place->y) << card->id;
        }
    }
    // Without a harness this does nothing, which lets the destructor call it after a test that
    // never launched, and lets a loop call it before its first start().
    void end() {
        if (harness) solitairetest::endRealGame(spider, main, harness);
    }
    // A one-suit game dealt through the dialog, with nothing moving.
    void startPlaying(int width = 360, int height = 640) {
        start(width, height);
        solitairetest::startNewGame(*harness, *spider);
        settle();
    }
    // Both conditions are needed: the game can already be back in its main step while cards still
    // glide, and a tap or a position check would then meet a card on its way.
    void settle() {
        ASSERT_TRUE(runUntil([&] { return spider->currentStep() == Spider::STEP_MAIN && spider->tweenCount() == 0; }));
    }
    // Tests the condition before each frame, so one that already holds costs no frame. The final
    // call decides the result, so a condition met by the last of the 400 frames still counts. The
    // condition runs again after the loop and must therefore have no side effects. The limit turns
    // a state that never comes into a failure instead of a hang. It returns a bool because gtest's
    // ASSERT macros work only in functions returning void; the callers assert on it.
    template <typename Done>
    bool runUntil(Done done, int frames = 400) {
        for (int i = 0; i < frames && !done(); ++i) harness->step();
        return done();
    }

    // The centre is taken in the object's own coordinates and then mapped to the stage, so the
    // object's parents may be moved or scaled.
    void tapCentre(const rt::gpu::DisplayObject& object) {
        const auto centre = object.localToGlobal({object.width() / 2, object.height() / 2});
        harness->tap(float(centre.x), float(centre.y));
    }
    void pressToolbar(int index) { solitairetest::pressToolbarButton(*harness, *spider, index); }
    // Waits for a sheet to stand, then taps its row.
    void chooseRow(const std::shared_ptr<GpuMenu>& menu, int row) {
        ASSERT_TRUE(menu);
        // A tap during the slide would aim at a place the row is just leaving.
        ASSERT_TRUE(runUntil([&] { return menu->shown(); }));
        tapCentre(*menu->getButtonAt(row));
    }
    void openMenu() {
        pressToolbar(Spider::TOOLBTN_MENU);
        ASSERT_TRUE(runUntil([&] { return spider->menu()->shown(); }));
    }
    // A row of 0 or more selects that row and taps the last button, which accepts; a negative row
    // leaves the selection alone and taps the first button, which cancels. So answerDialog(1)
    // starts a two-suit game and answerDialog(-1) keeps what was there. It returns once the dialog
    // is gone, which can be before the new deal has landed.
    void answerDialog(int row) {
        const auto dialog = spider->radioDialog();
        ASSERT_TRUE(dialog);
        harness->step(16, 30);   // slid in
        if (row >= 0) dialog->setSelectedIndex(row);
        tapCentre(*(row >= 0 ? dialog->buttons().back() : dialog->buttons().front()));
        ASSERT_TRUE(runUntil([&] { return !spider->radioDialog(); }));
    }
    // The stock deals a row: one move.
    void dealARow() {
        // The last card of the stock is the one on top. Its position is relative to the base
        // sprite, so it is mapped to the stage before the tap.
        const auto stockTop = spider->stocks().back();
        const auto point = spider->baseSprite()->localToGlobal({stockTop->x(), stockTop->y()});
        harness->tap(float(point.x), float(point.y));
        settle();
        // Demands exactly one move, so this helper fits only a game without moves so far. It also
        // catches a tap that missed, since settle() would then return at once with the count still
        // at 0.
        ASSERT_EQ(spider->moves(), 1);
    }
    int visibleRows(const GpuMenu& menu) const {
        int n = 0;
        // Each visible row adds 1 and each hidden one 0.
        for (int i = 0; i < menu.length(); ++i) n += menu.getVisibleAt(i);
        return n;
    }
    // The picture is for a person to look at; no test compares it with a stored one.
    void shoot(const std::string& name) {
        const auto dir = std::filesystem::path(TEST_BINARY_DIR) / "scratch" / "spider_menu";
        std::filesystem::create_directories(dir);
        harness->saveScreenshot(dir / (name + ".png"));
    }
    // The object lies wholly on the screen: nothing of it is cut off.
    void expectOnScreen(const rt::gpu::DisplayObject& object, const std::string& what) {
        // Two opposite corners are enough for an object that is not rotated. Half a pixel of
        // rounding is allowed: on a stage 360 wide a right edge at 360.5 passes and one at 361
        // fails.
        const auto topLeft = object.localToGlobal({0, 0});
        const auto bottomRight = object.localToGlobal({object.width(), object.height()});
        EXPECT_GE(topLeft.x, -0.5) << what;
        EXPECT_GE(topLeft.y, -0.5) << what;
        EXPECT_LE(bottomRight.x, harness->app().stageWidth() + 0.5) << what;
        EXPECT_LE(bottomRight.y, harness->app().stageHeight() + 0.5) << what;
    }

    std::filesystem::path home;
    // Members are destroyed in reverse order, so the game goes before Main and Main before the
    // harness whose app it was built on. Keep this order when adding members.
    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
};

TEST_F(SpiderMenuTest, TheFirstStartAsksForAGameInEitherLanguageOnAnEmptyTable) {
    struct Case {
        std::string language, caption, ok, cancel;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"en", "New Game", "Play", "Cancel", {"1 suit", "2 suits", "4 suits"}},
        {"ja", "新しいゲーム", "スタート", "キャンセル", {"1スート", "2スート", "4スート"}},
    };
    // Both passes use the same home. The dialog comes up again in the second one because the first
    // was cancelled and left no game to resume.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        start(360, 640, c.language);
        EXPECT_EQ(spider->currentStep(), Spider::STEP_IDLE);
        const auto dialog = spider->radioDialog();
        EXPECT_EQ(dialog->caption(), c.caption);
        EXPECT_EQ(dialog->okText, c.ok);
        EXPECT_EQ(dialog->cancelText, c.cancel);
        ASSERT_EQ(dialog->length(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog->getTextAt(i), c.rows[i]);
        EXPECT_EQ(dialog->selectedIndex(), 0) << "one suit before the first game";
        // These three act on a game in play, and there is none yet.
        for (int button : {Spider::TOOLBTN_JOKER, Spider::TOOLBTN_UNDO, Spider::TOOLBTN_HINT})
            EXPECT_FALSE(spider->toolbar()->getItem(button)->enabled()) << button;
        harness->step(16, 30);
        expectOnScreen(*dialog, "the dialog");
        shoot("new_game_" + c.language);

        // Back cancels the dialog and leaves the empty table; the application stays.
        harness->back();
        ASSERT_TRUE(runUntil([&] { return !spider->radioDialog(); }));
        EXPECT_FALSE(harness->app().exiting());
        EXPECT_EQ(spider->currentStep(), Spider::STEP_IDLE);
        EXPECT_TRUE(spider->cards().empty());
        EXPECT_EQ(spider->playing(), Spider::PLAYING_NONE);
        end();
    }
}

// The dialog's rows count from 0 and the levels from 1, so rows 0, 1 and 2 give levels 1, 2 and 3,
// and level 3 means four suits. The records are looked up by level, not by number of suits.
TEST_F(SpiderMenuTest, NewGameCountsAMovedGameAsLostAndCancelLeavesItUntouched) {
    start();
    answerDialog(1);
    settle();
    EXPECT_EQ(GameScreen::commands->level, 2) << "two suits";
    EXPECT_EQ(spider->game().level(), 2);
    dealARow();
    // A copy, not a reference, so it can be compared with the table after the dialog has been
    // cancelled.
    const auto table = spider->game().table();

    pressToolbar(Spider::TOOLBTN_NEW);
    ASSERT_TRUE(spider->radioDialog());
    EXPECT_EQ(spider->radioDialog()->selectedIndex(), 1) << "the suit count in play";
    answerDialog(-1);
    harness->step(16, 5);
    EXPECT_EQ(spider->game().table(), table) << "Cancel: the game goes on";
    EXPECT_EQ(spider->moves(), 1);
    EXPECT_EQ(StatisticsView::getRecord(2).GamesPlayed, 0);
    EXPECT_EQ(spider->currentStep(), Spider::STEP_MAIN);

    pressToolbar(Spider::TOOLBTN_NEW);
    answerDialog(2);
    // Checked before settle(): the loss is already on record when the dialog has gone, while the
    // new deal may still be running.
    EXPECT_EQ(StatisticsView::getRecord(2).GamesPlayed, 1) << "the abandoned game is counted";
    EXPECT_EQ(StatisticsView::getRecord(2).GamesWon, 0);
    settle();
    EXPECT_EQ(GameScreen::commands->level, 3) << "four suits";
    EXPECT_EQ(spider->moves(), 0);

    // A game left without a move is not counted.
    pressToolbar(Spider::TOOLBTN_NEW);
    answerDialog(0);
    EXPECT_EQ(StatisticsView::getRecord(3).GamesPlayed, 0);
}

// While the menu is up the current step is STEP_NONE, and the step to return to is kept in
// backStep(). On an empty table that is STEP_IDLE, so closing the menu must lead there and not to
// STEP_MAIN.
TEST_F(SpiderMenuTest, TheMenuHidesRetryOnAnEmptyTableAndBackCancelsIt) {
    start();
    answerDialog(-1);
    openMenu();
    const auto& menu = spider->menu();
    // Five of the six rows; the hidden one is row 0, and the other rows keep their indices.
    EXPECT_EQ(visibleRows(*menu), 5);
    EXPECT_FALSE(menu->getVisibleAt(0)) << "no game to retry";
    EXPECT_EQ(spider->currentStep(), Spider::STEP_NONE);
    EXPECT_EQ(spider->backStep(), Spider::STEP_IDLE);
    EXPECT_FALSE(spider->toolbar()->touchable());
    harness->back();
    ASSERT_TRUE(runUntil([&] { return spider->currentStep() != Spider::STEP_NONE; }));
    EXPECT_EQ(spider->currentStep(), Spider::STEP_IDLE);
    EXPECT_FALSE(harness->app().exiting());
    EXPECT_TRUE(spider->toolbar()->touchable());
}

TEST_F(SpiderMenuTest, TheMenuInBothLanguagesLiesWhollyOnTheScreen) {
    for (const std::string language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        // start() insists on the New Game dialog, so the second pass relies on end() leaving no
        // game to resume. Leaving through deactivate() instead would save one.
        start(360, 640, language);
        solitairetest::startNewGame(*harness, *spider);
        settle();
        // One pixel near the foot of the 360 by 640 screen, read before the menu opens and again
        // once it stands.
        const uint32_t before = harness->screenshot().getPixel32(180, 600);
        openMenu();
        EXPECT_EQ(visibleRows(*spider->menu()), 6) << "Retry Game shows in play";
        expectOnScreen(*spider->menu(), "the menu");
        harness->step();
        EXPECT_NE(harness->screenshot().getPixel32(180, 600), before) << "the sheet covers the table's foot";
        shoot("menu_" + language);
        // The rows used in these tests are 0 for retry, 1 for the records, 2 for the world
        // ranking, 3 for help and 4 for the maker's other games; row 5 just closes the menu and
        // returns to play.
        chooseRow(spider->menu(), 5);
        ASSERT_TRUE(runUntil([&] { return spider->currentStep() == Spider::STEP_MAIN; }));
        end();
    }
}

TEST_F(SpiderMenuTest, RetryDealsTheSameShuffleAgainAfterAskingWhenThereAreMoves) {
    startPlaying();
    // Kept by value as the reference for both re-deals below.
    const auto dealt = spider->game().table();

    // Without a move the game is dealt again at once.
    openMenu();
    chooseRow(spider->menu(), 0);
    // storedStep() turns to STEP_STARTGAME when a deal gets under way, so this sees the re-deal
    // itself rather than its end.
    ASSERT_TRUE(runUntil([&] { return spider->storedStep() == Spider::STEP_STARTGAME; })) << "re-dealt";
    EXPECT_FALSE(spider->menuRetry());
    settle();

    dealARow();
    openMenu();
    chooseRow(spider->menu(), 0);
    ASSERT_TRUE(runUntil([&] { return spider->menuRetry() != nullptr; }));
    EXPECT_EQ(spider->menuRetry()->caption(), "Are you sure you want to retry this game?");
    EXPECT_EQ(spider->menuRetry()->getTextAt(0), "No");
    EXPECT_EQ(spider->menuRetry()->getTextAt(1), "Yes");
    ASSERT_TRUE(runUntil([&] { return spider->menuRetry()->shown(); }));
    expectOnScreen(*spider->menuRetry(), "the question");
    shoot("retry_question");
    harness->back();   // No
    ASSERT_TRUE(runUntil([&] { return !spider->menuRetry(); }));
    EXPECT_EQ(spider->currentStep(), Spider::STEP_MAIN);
    EXPECT_EQ(spider->moves(), 1) << "the game goes on";
    EXPECT_FALSE(harness->app().exiting());

    openMenu();
    chooseRow(spider->menu(), 0);
    ASSERT_TRUE(runUntil([&] { return spider->menuRetry() != nullptr; }));
    chooseRow(spider->menuRetry(), 1);   // Yes
    ASSERT_TRUE(runUntil([&] { return !spider->menuRetry(); }));
    // One and not two: the first retry, made without a move, added nothing to the records.
    EXPECT_EQ(StatisticsView::getRecord(1).GamesPlayed, 1) << "counted as lost";
    // The game's table is already reset here, although the cards on the screen are still on their
    // way.
    EXPECT_EQ(spider->game().table(), dealt) << "the same shuffle";
    EXPECT_EQ(spider->moves(), 0);
    EXPECT_EQ(spider->game().counters().moves, 0);
    EXPECT_EQ(spider->playing(), Spider::PLAYING_PLAY);

    // No card takes a touch until the re-deal has landed.
    const auto stockTop = spider->stocks().back();
    // Waits until the stock's top card has come above the lower edge of the screen, so the tap
    // lands on the stage while the deal is still running.
    ASSERT_TRUE(runUntil([&] { return stockTop->y() < harness->app().stageHeight(); }));
    const auto point = spider->baseSprite()->localToGlobal({stockTop->x(), stockTop->y()});
    harness->tap(float(point.x), float(point.y));
    // Of the 104 cards 54 go to the columns and 50 to the stock. A tap that got through would have
    // dealt one to each of the ten columns and left 40.
    EXPECT_EQ(spider->game().table().stock.size(), 50u);
    settle();
    EXPECT_EQ(spider->game().table(), dealt);
}

TEST_F(SpiderMenuTest, BackGoesToThePlatformInPlayWithoutUndoByBackAndOnAnEmptyTable) {
    // With this setting on, Back in play is meant for undo. It is a static, and the fixture's
    // destructor puts the default back.
    SettingManager::statusUndoWithBackButton = false;
    startPlaying();
    harness->back();
    EXPECT_TRUE(harness->app().exiting()) << "in play, without undo by Back";
    end();

    // A saved game would be taken up at launch without the New Game dialog, and start() would
    // fail, so the second half gets a home of its own.
    home = testpaths::scratchDir("spider_menu_empty");   // the game just left was saved
    start();
    answerDialog(-1);
    harness->back();
    EXPECT_TRUE(harness->app().exiting()) << "on the empty table";
}

TEST_F(SpiderMenuTest, MyRecordsPausesPlayAndBackReturnsToIt) {
    startPlaying();
    openMenu();
    chooseRow(spider->menu(), 1);
    ASSERT_TRUE(runUntil([&] { return spider->statisticsView() != nullptr; }));
    EXPECT_EQ(spider->playing(), Spider::PLAYING_PAUSED);
    EXPECT_FALSE(AdManager::curManager().adVisible);
    // Read only once the view is open, so the time played before that does not matter.
    const int time = spider->time();
    harness->step(16, 30);
    EXPECT_EQ(spider->time(), time) << "the timer rests";
    harness->back();
    ASSERT_TRUE(runUntil([&] { return !spider->statisticsView(); }));
    EXPECT_FALSE(harness->app().exiting());
    EXPECT_EQ(spider->currentStep(), Spider::STEP_MAIN);
    EXPECT_EQ(spider->playing(), Spider::PLAYING_PLAY);
    EXPECT_TRUE(AdManager::curManager().adVisible);
}

TEST_F(SpiderMenuTest, WebPagesPauseUntilTheirViewClosesEachTime) {
    testsupport::FakeWeb web;
    startPlaying();
    GameSetting::serverURL = "https://portal.example/";   // the start read the site settings
    GameSetting::makerURL = "https://maker.example/";
    GameScreen::mobileid = "id 7&x";
    struct Case {
        int row;
        std::string address;   // "" for the help page written to the temporary folder
    };
    // The expected ranking address is computed right here from the statics above, so this list
    // must come after those assignments. Help appears once between other pages and twice in a row,
    // to show that a closed page can be opened again, even the same one.
    const std::vector<Case> cases = {
        {2, Spider::worldRankingAddress(harness->app().dpi(), 360, 640)},
        {3, ""},
        {4, "https://maker.example/smartphone/more.php?from=spidersolitaire&os=android&lang=en"},
        {3, ""},
        {3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        openMenu();
        chooseRow(spider->menu(), c.row);
        ASSERT_TRUE(runUntil([&] { return spider->webPage().isOpen(); }));
        // The help page's folder differs between machines, so only its file name is checked.
        if (!c.address.empty()) EXPECT_EQ(spider->webPage().webViewUrl(), c.address);
        else EXPECT_NE(spider->webPage().webViewUrl().find("help.html"), std::string::npos);
        EXPECT_EQ(spider->playing(), Spider::PLAYING_PAUSED);
        EXPECT_FALSE(AdManager::curManager().adVisible);
        // No frames are run after Back: the page must close and play must resume within the key
        // press itself.
        harness->back();
        EXPECT_FALSE(spider->webPage().isOpen());
        EXPECT_FALSE(harness->app().exiting());
        EXPECT_EQ(spider->currentStep(), Spider::STEP_MAIN);
        EXPECT_EQ(spider->playing(), Spider::PLAYING_PLAY);
        EXPECT_TRUE(AdManager::curManager().adVisible);
    }
}

// Without a portal or a maker's site the page cannot open: the game says why over the table,
// in the player's language, and play goes on at once.
TEST_F(SpiderMenuTest, WorldRankingAndAppsWithoutAnAddressSayWhyAndPlayGoesOn) {
    struct Case {
        std::string language;
        int row;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"en", 2, Spider::NO_SERVER_MESSAGE},
        {"en", 4, Spider::NO_MAKER_MESSAGE},
        {"ja", 2, Spider::NO_SERVER_MESSAGE_JA},
        {"ja", 4, Spider::NO_MAKER_MESSAGE_JA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + " row " + std::to_string(c.row));
        // A new launch is made only when the language changes, so the two rows of a language share
        // one game. On the first case there is no harness yet, and end() does nothing.
        if (!harness || GameScreen::lang != c.language) {
            end();
            start(360, 640, c.language);
            solitairetest::startNewGame(*harness, *spider);
            settle();
        }
        // Cleared after the launch and before each menu visit, because the start itself reads the
        // site settings.
        GameSetting::serverURL.clear();
        GameSetting::makerURL.clear();
        openMenu();
        chooseRow(spider->menu(), c.row);
        ASSERT_TRUE(runUntil([&] { return spider->message() != nullptr; }));
        harness->step(16, 30);   // faded in
        EXPECT_FALSE(spider->webPage().isOpen());
        EXPECT_EQ(spider->currentStep(), Spider::STEP_MAIN);
        EXPECT_EQ(spider->playing(), Spider::PLAYING_PLAY);
        EXPECT_TRUE(AdManager::curManager().adVisible);
        const FadingMessage* box = spider->message();
        ASSERT_TRUE(box);
        // The box holds one text field per line, so the lines are joined with line breaks before
        // they are compared with the whole message.
        std::string shown;
        for (const auto& line : box->texts()) {
            shown += (shown.empty() ? "" : "\n") + line->text();
            expectOnScreen(*line, line->text());
        }
        EXPECT_EQ(shown, c.message);
        EXPECT_GT(box->base()->alpha(), 0.5) << "faded in";
        shoot("no_address_" + c.language + "_" + std::to_string(c.row));
        harness->step(16, 240);
        // Either the box has been removed or it is still held but has finished; both mean that the
        // player no longer sees it.
        EXPECT_TRUE(!spider->message() || spider->message()->finished()) << "gone after its time";
        // Play goes on: the stock still deals.
        const int moves = spider->moves();
        const auto stockTop = spider->stocks().back();
        tapCentre(*stockTop);
        settle();
        // Compared with the count before the tap because the game carries over between rows: the
        // first case goes from 0 moves to 1, the second from 1 to 2. dealARow(), which demands
        // exactly 1, would not fit.
        EXPECT_EQ(spider->moves(), moves + 1);
    }
}

TEST_F(SpiderMenuTest, ClosingTheSettingsAppliesEveryChangeAndTheyComeBackAfterARestart) {
    startPlaying();
    int saves = 0;
    // The listener refers to a local counter, so it must not be called after this test's body has
    // ended.
    spider->addEventListener(QuorvaneEvent::SAVECONFIG, rt::gpu::EventDispatcher::makeListener([&](rt::gpu::Event&) { ++saves; }));
    const double stockX = spider->getStockCardPos(0)->x;
    openSettings();
    const auto view = spider->settingsView();
    EXPECT_EQ(spider->playing(), Spider::PLAYING_PAUSED);
    EXPECT_FALSE(AdManager::curManager().adVisible);

    // The volumes change the sound at once, as their sliders move.
    SettingManager::statusBgmVolume = 0.2;
    // Stands in for a slider: the value is written to the setting first and the view then sends
    // the event, on which the game reads the setting again. Writing the setting alone would leave
    // the sound as it was.
    QuorvaneGpuEvent bgm(view.get(), QuorvaneEvent::BGMVOLCHANGED);
    view->dispatchEvent(bgm);
    SettingManager::statusSeVolume = 0.8;
    QuorvaneGpuEvent se(view.get(), QuorvaneEvent::SEVOLCHANGED);
    view->dispatchEvent(se);
    ASSERT_TRUE(spider->bgmChannel(Spider::BGM_GAME));
    EXPECT_NEAR(spider->bgmChannel(Spider::BGM_GAME)->volume(), 0.2, 1e-6);
    EXPECT_EQ(GameScreen::directBGMVolume(), 0.2);
    EXPECT_EQ(GameScreen::volume(), 0.8);

    // These are written while the view is open and take effect when it closes, unlike the volumes.
    SettingManager::statusLayout = SettingManager::LAYOUTTYPE_LEFT;
    SettingManager::statusCardback = 5;
    SettingManager::statusWallpaper = 3;
    SettingManager::statusSlideSelection = false;
    SettingManager::statusUndoWithBackButton = false;
    SettingManager::statusShowHideToolbarByTouchScreen = false;
    closeSettings();
    // One save for everything: the two volume events have not caused saves of their own.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(spider->playing(), Spider::PLAYING_PLAY);
    EXPECT_TRUE(AdManager::curManager().adVisible);

    // The stock moved to the left and every card with the layout.
    EXPECT_LT(spider->getStockCardPos(0)->x, stockX);
    expectCardsInPlace();
    // Every face-down card shows the new back at once.
    const auto back = Spider::textureAtlas()->getTexture("card_back05");
    EXPECT_EQ(Spider::textureCardBack(), back);
    for (const auto& card : spider->cards())
        if (card->backside()) EXPECT_EQ(card->textureBack(), back) << card->id;
    // The wallpaper is fetched and built within a frame or two, and play returns to its step.
    EXPECT_NE(spider->currentStep(), Spider::STEP_MAIN) << "the new wallpaper is on its way";
    harness->step(16, 2);
    EXPECT_EQ(spider->currentStep(), Spider::STEP_MAIN);
    EXPECT_TRUE(spider->wallpaper().bgTexture()) << "a picture wallpaper";
    harness->step(16, 30);
    EXPECT_EQ(spider->currentStep(), Spider::STEP_MAIN);

    harness->deactivate();
    end();
    // Puts the statics back to their defaults before the new launch, so the values checked below
    // can only come from what the former run stored.
    settingtest::defaults();
    // launch() and not start(), because a resumed game brings up no New Game dialog; the wait
    // below accepts either outcome.
    launch();   // with or without the game, the table stands as it was set
    ASSERT_TRUE(runUntil([&] { return spider->currentStep() == Spider::STEP_MAIN || spider->radioDialog(); }));
    EXPECT_EQ(SettingManager::statusLayout, SettingManager::LAYOUTTYPE_LEFT);
    EXPECT_EQ(SettingManager::statusCardback, 5);
    EXPECT_EQ(SettingManager::statusWallpaper, 3);
    EXPECT_FALSE(SettingManager::statusSlideSelection);
    EXPECT_FALSE(SettingManager::statusUndoWithBackButton);
    EXPECT_FALSE(SettingManager::statusShowHideToolbarByTouchScreen);
    EXPECT_EQ(SettingManager::statusBgmVolume, 0.2);
    EXPECT_EQ(SettingManager::statusSeVolume, 0.8);
    EXPECT_EQ(Spider::textureCardBack(), Spider::textureAtlas()->getTexture("card_back05"));
    EXPECT_TRUE(spider->wallpaper().bgTexture());
    EXPECT_LT(spider->getStockCardPos(0)->x, stockX);
}

TEST_F(SpiderMenuTest, TheSpacingSettingMovesEveryCardToItsNewPlace) {
    startPlaying();
    dealARow();
    std::vector<double> before;
    // The old heights are matched to the cards by index, which relies on cards() keeping its order
    // while the setting is applied.
    for (const auto& card : spider->cards()) before.push_back(card->y());
    openSettings();
    SettingManager::statusSmartCardLayout = true;
    closeSettings();
    // Must come before settle(), which runs until no tween is left.
    EXPECT_GT(spider->tweenCount(), 0) << "the cards glide to their places";
    settle();
    expectCardsInPlace();
    // Without this count the test would also pass if the setting changed nothing, since cards that
    // never moved are in place too. Not every card has to move, so one is enough.
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) moved += spider->cards()[i]->y() != before[i];
    EXPECT_GT(moved, 0);
}

TEST_F(SpiderMenuTest, SettingsAndMyRecordsCoverTheTableOnAPhoneAndATablet) {
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{360, 640}, {768, 1024}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        startPlaying(width, height);
        // The colour at the centre of the bare table; each full screen opened below must change
        // it.
        const uint32_t table = harness->screenshot().getPixel32(width / 2, height / 2);
        openSettings();
        harness->step();
        expectOnScreen(*spider->settingsView()->closeButton().button, "the settings' close button");
        EXPECT_NE(harness->screenshot().getPixel32(width / 2, height / 2), table);
        shoot("settings_" + size);
        harness->back();   // the screen's own Back closes it; the game leaves the key alone
        ASSERT_TRUE(runUntil([&] { return !spider->settingsView(); }));
        EXPECT_FALSE(harness->app().exiting());
        EXPECT_EQ(spider->playing(), Spider::PLAYING_PLAY);

        openMenu();
        chooseRow(spider->menu(), 1);
        ASSERT_TRUE(runUntil([&] { return spider->statisticsView() != nullptr; }));
        harness->step(16, 30);
        expectOnScreen(*spider->statisticsView()->closeButton().button, "the records' close button");
        EXPECT_NE(harness->screenshot().getPixel32(width / 2, height / 2), table);
        shoot("records_" + size);
        spider->statisticsView()->close();
        ASSERT_TRUE(runUntil([&] { return !spider->statisticsView(); }));
        end();
    }
}

// Without the fixture the test sets the statics itself and clears the site and the id again. In
// the id a space becomes %20, & becomes %26, = becomes %3D, / becomes %2F, and é becomes %C3%A9,
// its two UTF-8 bytes. The language stays en although none is set. The dpi falls from 320 to about
// 137.78 because the 720-pixel screen is wider than the page, while the 240-pixel screen keeps its
// 160.
TEST(SpiderWebAddresses, TheWorldRankingIsAlwaysInEnglishWithItsValuesEncoded) {
    GameSetting::serverURL = "https://portal.example/";
    GameScreen::mobileid = "a b&c=d/é";
    GameScreen::lang = "";
    const std::string address = ComSpiderSolitaire::worldRankingAddress(320, 720, 1280);
    EXPECT_EQ(address, "https://portal.example/gamerank.php?game=209&aut=" + PortalAddress::account() +
                           "&lang=en&mobile&mobileid=a%20b%26c%3Dd%2F%C3%A9&dpi=137.77777777777777");
    EXPECT_NE(ComSpiderSolitaire::worldRankingAddress(160, 240, 320).find("&mobileid=a%20b%26c%3Dd%2F%C3%A9&dpi=160"),
              std::string::npos)
        << "a screen no wider than the page is not zoomed";
    // An empty id leaves the parameter in the address with no value instead of dropping it.
    GameScreen::mobileid.clear();
    EXPECT_NE(ComSpiderSolitaire::worldRankingAddress(160, 240, 320).find("&mobileid=&dpi="), std::string::npos)
        << "no device id yet";
    GameSetting::serverURL.clear();
}

// The argument chooses the language: true gives lang=en and false gives lang=ja. Without a maker's
// site the result is an empty string, not a bare path.
TEST(SpiderWebAddresses, TheOtherGamesPageFollowsTheLanguageOnTheMakersSite) {
    GameSetting::makerURL = "https://maker.example/";
    EXPECT_EQ(PortalAddress::morePage(false), "https://maker.example/smartphone/more.php?from=spidersolitaire&os=android&lang=ja");
    EXPECT_EQ(PortalAddress::morePage(true), "https://maker.example/smartphone/more.php?from=spidersolitaire&os=android&lang=en");
    GameSetting::makerURL.clear();
    EXPECT_EQ(PortalAddress::morePage(true), "") << "no site, no page";
}

}  // namespace
