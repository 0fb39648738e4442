/*
 * Drives CommandList through its screens in a simulated 360 x 640 scene: title, options, language
 * change, game over, high scores, recommended games, play report and portal link. SceneGame stands
 * in for a real game; it logs the hooks it gets and hands the list whatever result a test sets.
 * Tests call rewind, run frames until a step or condition is reached, click buttons and then look
 * at the list, the overlay's black level and the log. Web pages go to a fake view, while portal
 * requests go over real local sockets and need HttpClient polled. GameSetting::serverURL is
 * static, so tests that set it clear it at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/Command.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/HiscorePage.h"
#include "game/QuorvaneButton.h"
#include "game/RecommendView.h"
#include "game/RecommendViewList.h"
#include "game/ScrBase.h"
#include "rt/gpu/Event.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/net/HttpClient.h"
#include "rt/tween/Juggler.h"
#include "support/FakeHttpServer.h"
#include "support/FakeWeb.h"
#include "ScrBaseTesting.h"
#include "support/Harness.h"

namespace {

// A game of a scene script: it logs the hooks it receives and reports the result it is given.
class SceneGame : public Command {
public:
    // The log is held by reference and must outlive the game.
    explicit SceneGame(CommandList* owner, std::vector<std::string>& log) : Command(owner), _log(log) {}

    void update() override {
        ++updates;
        // The result is reported again on each update while it is set, so a test has to put it
        // back to NONE before the game is played again.
        if (result != CommandList::GAMERESULT_NONE) owner()->lastResult = result;
    }
    void finalize() override {
        _log.push_back("finalize");
        Command::finalize();
    }
    void beginTitle() override { _log.push_back("beginTitle"); }
    void endTitle() override { _log.push_back("endTitle"); }
    void showTitle() override { _log.push_back("showTitle"); }
    void hideTitle(bool delbg) override { _log.push_back(delbg ? "hideTitle(true)" : "hideTitle(false)"); }
    void beginOption(const std::shared_ptr<rt::gpu::Sprite>&) override { _log.push_back("beginOption"); }
    void endOption() override { _log.push_back("endOption"); }

    int result = CommandList::GAMERESULT_NONE;
    int updates = 0;

private:
    std::vector<std::string>& _log;
};

// The list over a running 360 × 640 scene with its overlay, web views that show nothing and a
// browser that only records.
class CommandListScreensTest : public ScrBaseSceneFixture {
protected:
    CommandListScreensTest() {
        GameScreen::scrBase = overlay;
        GameScreen::screenRect = {0, 0, 360, 640};
        GameScreen::lang = "en";
        rt::app::setTraceSink([this](const std::string& line) { traces.push_back(line); });
        list.gameSetting->title = "Scene Game";
        list.notStartBGM = true;
        game = std::make_shared<SceneGame>(&list, log);
        list.addCommand(game);
        // Both are raw pointers that own nothing; the fixture's game member keeps the object
        // alive.
        list.commandInTitle = game.get();
        list.commandInOption = game.get();
    }
    ~CommandListScreensTest() override {
        // The sink captures this and writes to traces, so it goes before the members are
        // destroyed.
        rt::app::setTraceSink(nullptr);
        rt::tween::Juggler::main().purge();
        GameScreen::reset();
    }

    // One frame of the shell: tweens advance, then the list steps.
    void frames(int n, int ms = 16) {
        for (int i = 0; i < n; ++i) {
            harness.step(ms);
            list.update(ms);
        }
    }
    // Stops on the first frame that shows the target step, after at most 200 frames or 3.2 seconds
    // of game time by default. A failed ASSERT here leaves only this helper, and the test itself
    // goes on.
    void runTo(int target, int limit = 200) {
        for (int i = 0; i < limit && list.currentStep() != target; ++i) frames(1);
        ASSERT_EQ(list.currentStep(), target);
    }
    // The condition is asked once more after the loop, so it must give the same answer when called
    // twice and change nothing.
    void runUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit && !done(); ++i) frames(1);
        ASSERT_TRUE(done());
    }
    void toTitle() {
        list.rewind();
        // The idle step alone is not enough: the black must be gone too, so that clicks start from
        // a settled title.
        runUntil([this] { return list.currentStep() == CommandList::STEP_NONE && overlay->blackLevel() == 0; });
    }
    static void click(const std::shared_ptr<QuorvaneButton>& button) {
        ASSERT_TRUE(button);
        button->innerButton()->dispatchEventWith(rt::gpu::Event::TRIGGERED, true);
    }
    rt::web::FakeWebView& view() const { return web.view(); }
    void toGameOver() {
        // showTitleScreen has not been set at this point, so the rewind leads to the game without
        // a title to click through.
        list.rewind();
        runTo(CommandList::STEP_MAIN);
        game->result = CommandList::GAMERESULT_FAIL;
        runUntil([this] { return static_cast<bool>(list.btnReplay()); });
        // Cleared once the buttons are there; otherwise a replayed game would fail again on its
        // first update.
        game->result = CommandList::GAMERESULT_NONE;
    }

    // Another name for the base fixture's layer, not a second overlay.
    std::shared_ptr<ScrBase>& overlay = layer;
    testsupport::FakeWeb web;
    std::vector<std::string> traces;
    // Declared before list and game, so it is destroyed after them and can still take a late
    // finalize line.
    std::vector<std::string> log;
    CommandList list;
    std::shared_ptr<SceneGame> game;
};

TEST_F(CommandListScreensTest, TitleFadesInWithItsButtonsAndStartFadesToTheGame) {
    list.showTitleScreen = true;
    list.gameSetting->titleFileEn = "title_en";
    list.rewind();
    runTo(CommandList::STEP_FADEIN);
    EXPECT_TRUE(list.titleBegan);
    // The game is told of the title before the fade-in shows it.
    EXPECT_EQ(log.back(), "beginTitle");
    runUntil([this] { return list.currentStep() == CommandList::STEP_NONE && overlay->blackLevel() == 0; });
    EXPECT_EQ(overlay->blackLevel(), 0);
    const std::vector<std::shared_ptr<QuorvaneButton>> buttons{list.btnStart, list.btnOptions, list.btnHiscore, list.btnHelp,
                                                               list.btnMore};
    for (size_t i = 0; i < buttons.size(); ++i) {
        ASSERT_TRUE(buttons[i]) << i;
        // Rows are 50 apart from 100 down, so the fifth button lies at 300.
        EXPECT_EQ(buttons[i]->y(), 100 + 50 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(buttons[i]->x() + buttons[i]->width() / 2, 180);
    }
    ASSERT_TRUE(list.btnLanguage());
    // The button names the language it switches to, not the current one.
    EXPECT_EQ(list.btnLanguage()->text(), "日本語");
    EXPECT_EQ(list.btnLanguage()->x(), 360 - 10 - list.btnLanguage()->width());
    EXPECT_EQ(list.btnLanguage()->y(), 10);

    click(list.btnStart);
    frames(1);
    EXPECT_FALSE(list.btnStart);
    EXPECT_FALSE(list.btnLanguage());
    EXPECT_FALSE(list.titleBegan);
    EXPECT_EQ(log.back(), "endTitle");
    runTo(CommandList::STEP_MAIN, 40);
    EXPECT_EQ(overlay->blackLevel(), 1) << "the title faded to black before the game";
    // Entering STEP_MAIN does not itself update the game; the count becomes 1 only with this
    // further frame.
    frames(1);
    EXPECT_EQ(game->updates, 1);
}

TEST_F(CommandListScreensTest, SpaceBarStartsATitleThatWaitsForTheKey) {
    list.showTitleScreen = true;
    list.startWithKey = true;
    toTitle();
    EXPECT_FALSE(list.btnStart);
    harness.key('a');
    EXPECT_EQ(list.currentStep(), CommandList::STEP_NONE);
    // Key code 32 is the space bar. The step changes within the key event, with no frame in
    // between.
    harness.key(32);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_WAITSTART);
}

TEST_F(CommandListScreensTest, LanguageButtonSwitchesTextAndFontThenShowsTheTitleAgain) {
    list.showTitleScreen = true;
    list.gameSetting->titleFileEn = "title_en";
    toTitle();
    click(list.btnLanguage());
    EXPECT_EQ(list.currentStep(), CommandList::STEP_CHANGELANG);
    // The wait ends on the very frame of the switch, so the next check sees the black level at
    // that moment.
    runUntil([] { return GameScreen::lang.empty(); });
    EXPECT_EQ(overlay->blackLevel(), 1) << "switched behind the black";
    EXPECT_FALSE(list.btnLanguage());
    EXPECT_EQ(GameScreen::fontFace, "_ゴシック");
    runUntil([this] { return static_cast<bool>(list.btnLanguage()); });
    EXPECT_EQ(list.btnLanguage()->text(), "English");
    click(list.btnLanguage());
    // Both are needed, because the language changes while the button is still gone and the new
    // title has yet to build it.
    runUntil([this] { return GameScreen::lang == "en" && list.btnLanguage(); });
    EXPECT_EQ(GameScreen::lang, "en");
    EXPECT_EQ(GameScreen::fontFace, "_arial");
}

TEST_F(CommandListScreensTest, OptionsScreenClosesOnTheBackKeyWhichGoesNoFurther) {
    list.showTitleScreen = true;
    toTitle();
    click(list.btnOptions);
    // The options screen opens inside the click itself, so no frame is run before these checks.
    EXPECT_EQ(overlay->blackLevel(), 0.8);
    ASSERT_TRUE(list.sprOption());
    ASSERT_TRUE(list.btnOptionBack());
    // SceneGame adds nothing to the panel, so its height is 0 and only the gap is left: 360 / 10 =
    // 36.
    EXPECT_EQ(list.btnOptionBack()->y(), 36) << "a tenth of the short side below the empty panel";
    EXPECT_FALSE(list.btnStart->visible());
    EXPECT_FALSE(list.titleBegan);
    int laterListener = 0;
    // Registered after the options screen's own listener, so it counts only the keys which that
    // screen lets through.
    auto later = harness.app().onKeyDown([&](rt::app::KeyEvent&) { ++laterListener; });
    harness.back();
    EXPECT_FALSE(harness.app().exiting()) << "the Back key's default, leaving, did not happen";
    EXPECT_EQ(laterListener, 0);
    EXPECT_FALSE(list.sprOption());
    EXPECT_FALSE(list.btnOptionBack());
    EXPECT_EQ(overlay->blackLevel(), 0);
    EXPECT_TRUE(list.btnStart->visible());
    EXPECT_TRUE(list.titleBegan);
    // The leading finalize comes from the rewind. Options hides and shows the title rather than
    // ending and beginning it, so beginTitle occurs once.
    EXPECT_EQ(log, (std::vector<std::string>{"finalize", "beginTitle", "hideTitle(false)", "beginOption", "endOption", "showTitle"}));
}

TEST_F(CommandListScreensTest, GameOverShowsCaptionBannerAndReplayButtonsOnce) {
    toGameOver();
    EXPECT_EQ(overlay->blackLevel(), 0.7);
    EXPECT_EQ(GameScreen::caption(), "GAME OVER");
    EXPECT_TRUE(list.webView()) << "the icon banner shows";
    ASSERT_TRUE(list.btnReplay());
    EXPECT_EQ(list.btnReplay()->y(), 80);
    EXPECT_EQ(list.btnHiscore->y(), 130);
    EXPECT_EQ(list.btnMenu->y(), 180);
    // A copy of the pointer, so that a rebuilt button would show up as a different object.
    const auto replay = list.btnReplay();
    list.createReplayButton();
    EXPECT_EQ(list.btnReplay(), replay) << "a second call changes nothing";
    EXPECT_EQ(std::count(traces.begin(), traces.end(), "create btnReplay"), 1);
}

TEST_F(CommandListScreensTest, ReplayFadesToBlackAndRestartsTheGameAtStart) {
    toGameOver();
    // Counted before the click, because the rewind in toGameOver has already logged a finalize.
    const size_t finalizes = std::count(log.begin(), log.end(), "finalize");
    click(list.btnReplay());
    EXPECT_FALSE(list.btnMenu);
    EXPECT_FALSE(list.btnHiscore);
    EXPECT_FALSE(list.webView());
    // Replay is only hidden here while the other buttons go at once; it is let go by the time the
    // fade has reached STEP_START.
    EXPECT_FALSE(list.btnReplay()->visible());
    runTo(CommandList::STEP_START, 100);
    EXPECT_FALSE(list.btnReplay());
    EXPECT_EQ(overlay->blackLevel(), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "finalize"), static_cast<long>(finalizes + 1)) << "rewound";
    frames(2);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_MAIN);
}

TEST_F(CommandListScreensTest, MenuGoesBackThroughPrepareToTheTitle) {
    toGameOver();
    // Set only now, so that toGameOver could skip the title while the coming pass through
    // STEP_PREPARE shows it.
    list.showTitleScreen = true;
    click(list.btnMenu);
    // The reverse of a replay: here the Replay button goes at once and Menu stays until
    // STEP_PREPARE.
    EXPECT_FALSE(list.btnReplay());
    runTo(CommandList::STEP_PREPARE, 100);
    EXPECT_FALSE(list.btnMenu);
    runUntil([this] { return static_cast<bool>(list.btnStart); });
}

TEST_F(CommandListScreensTest, HighScorePageFromGameOverAndItsClosingLink) {
    toGameOver();
    GameScreen::mobileid = "";
    GameSetting::serverURL = "https://portal.example/";
    click(list.btnHiscore);
    ASSERT_TRUE(list.hiscorePage());
    const std::string address = view().loads().back();
    EXPECT_NE(address.find("&mobileid=&dpi="), std::string::npos) << address;
    // A plain pointer to the list's page, not to be used after the click below closes it.
    const auto* page = list.hiscorePage();
    EXPECT_EQ(page->holder()->y(), 640 - page->backButton()->height());
    // The web view ends where the back button's strip begins, so a strip of height h leaves 640 -
    // h for the page.
    EXPECT_EQ(view().viewport().height, 640 - static_cast<int>(page->backButton()->height()));
    click(page->backButton());
    EXPECT_FALSE(list.hiscorePage());
    EXPECT_TRUE(view().closed());
    EXPECT_TRUE(list.btnHiscore->visible());

    int backs = 0;
    // The callback has to remove the page itself. With false and true as the last arguments there
    // is no back strip, and the address tells the page to offer its own closing link.
    list.createHiscore([&] {
        ++backs;
        list.removeHiscore();
    }, false, true);
    EXPECT_TRUE(view().loads().back().ends_with("&close=1"));
    EXPECT_EQ(view().viewport().height, 640) << "no strip: the whole game area";
    // The false return means the view does not follow the link; it is caught and turned into a
    // call of the callback.
    EXPECT_FALSE(view().navigate("https://portal.example/gamerank.php?closewin"));
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(list.hiscorePage());
    list.removeHiscore();   // no page: nothing
    GameSetting::serverURL.clear();
}

TEST_F(CommandListScreensTest, RecommendedGamesLeadToTheReplayButtonsWhateverTheReply) {
    testsupport::FakeHttpServer server;
    std::string reply;
    // The handler reads reply when a request arrives, so a body set before showRecommend decides
    // what that call receives.
    server.server().Get("/game_recommend.php", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(reply, "text/xml");
    });
    // The tile pictures fail to load too, which must not hold up the buttons.
    server.server().Get("/tile.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.start();
    GameSetting::serverURL = server.url("/");
    auto waitForReplay = [&] {
        // Replies come over a real socket, so the limit is ten seconds of real time rather than a
        // number of frames. Each turn polls the client and then runs one frame, as both are needed
        // for the buttons to appear.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!list.btnReplay() && std::chrono::steady_clock::now() < deadline) {
            rt::net::HttpClient::shared().poll();
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return static_cast<bool>(list.btnReplay());
    };
    const std::string tiles = "<games><recommend id='5' title='Five' url='https://g.example/5' image='" + server.url("/tile.png") +
                              "'/><recommend id='6' title='Six' url='https://g.example/6' image='" + server.url("/tile.png") +
                              "'/></games>";
    // No portal answers at this local port, so the request itself fails instead of bringing a bad
    // reply.
    GameSetting::serverURL = "http://127.0.0.1:1/";
    list.showRecommend();
    EXPECT_TRUE(waitForReplay()) << "no portal";
    // Going back to STEP_START takes the old Replay button away; if it stayed, the next
    // waitForReplay would succeed at once without any reply.
    click(list.btnReplay());
    runTo(CommandList::STEP_START, 100);
    GameSetting::serverURL = server.url("/");
    // The bodies run from nothing at all, through text that is not XML and a list with no games,
    // to a list of two.
    for (const std::string& body : {std::string(), std::string("<html>not xml"), std::string("<games/>"), tiles}) {
        reply = body;
        list.showRecommend();
        EXPECT_TRUE(waitForReplay()) << body;
        click(list.btnReplay());
        EXPECT_FALSE(list.recommendList());
        runTo(CommandList::STEP_START, 100);
    }
    // The good list once more, this time left open so that the grid can be measured.
    reply = tiles;
    list.showRecommend();
    ASSERT_TRUE(waitForReplay());
    ASSERT_TRUE(list.recommendList());
    const auto& shown = list.recommendList()->tiles();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->url(), "https://g.example/5");
    EXPECT_EQ(shown[1]->url(), "https://g.example/6");
    const double gridBottom = list.recommendList()->y() + list.recommendList()->gridHeight();
    // With a grid the button sits 16 below it instead of at the fixed 80 of a plain game over.
    EXPECT_EQ(list.btnReplay()->y(), gridBottom + 16);
    // The grid lies over the scene graph: the other two buttons follow Replay down, or it would hide them.
    EXPECT_GT(list.btnHiscore->y(), list.btnReplay()->y());
    EXPECT_GT(list.btnMenu->y(), list.btnHiscore->y());
    GameSetting::serverURL.clear();
}

TEST_F(CommandListScreensTest, WithRecommendedGamesOnGameOverAsksForThemTwoSecondsIn) {
    list.recommendAfterGameOver = true;
    GameSetting::serverURL = "http://127.0.0.1:1/";
    list.rewind();
    runTo(CommandList::STEP_MAIN);
    game->result = CommandList::GAMERESULT_FAIL;
    // Sixty frames of 16 ms allow just under a second to reach this step.
    runTo(CommandList::STEP_GAMEOVER3, 60);
    game->result = CommandList::GAMERESULT_NONE;
    EXPECT_FALSE(list.btnReplay()) << "the buttons wait for the games";
    frames(60, 16);
    EXPECT_EQ(GameScreen::caption(), "GAME OVER");
    // Together with the 60 frames above this makes 130 x 16 = 2080 ms, just past the two seconds
    // after which the games are asked for.
    frames(70, 16);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_NONE);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The request fails in real time, so the loop watches the clock and keeps polling until the
    // failure has been handled.
    while (!list.btnReplay() && std::chrono::steady_clock::now() < deadline) {
        rt::net::HttpClient::shared().poll();
        frames(1);
    }
    EXPECT_TRUE(list.btnReplay()) << "a failed request still leads to the buttons";
    GameSetting::serverURL.clear();
}

TEST_F(CommandListScreensTest, PlayReportGoesOutOnlyWhenSwitchedOnWithAGameId) {
    testsupport::FakeHttpServer server;
    // The handler runs on the server's thread while the test reads the reports, so both sides take
    // this lock.
    std::mutex mutex;
    std::vector<std::string> reports;
    server.server().Get("/game_play.php", [&](const httplib::Request& request, httplib::Response& res) {
        std::lock_guard lock(mutex);
        // Of pcode only the length is kept, so the expected text below does not depend on its
        // value.
        reports.push_back(request.get_param_value("game") + " " + request.get_param_value("lang") + " " +
                          request.get_param_value("snd") + " " + std::to_string(request.get_param_value("pcode").size()));
        res.set_content("", "text/plain");
    });
    server.start();
    GameSetting::serverURL = server.url("/");
    GameScreen::setVolume(0.5);
    auto reported = [&] {
        // Waits the full 100 x 5 ms even if a report comes early, because the first two checks
        // must prove that none arrives.
        for (int i = 0; i < 100; ++i) {
            rt::net::HttpClient::shared().poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard lock(mutex);
        // Returns a copy made under the lock, so the caller can compare it after the lock is gone.
        return reports;
    };
    // A valid id with the switch off, then the switch on with id 0: each condition is shown to
    // stop the report by itself.
    list.gameId = 42;
    list.sendPlaying();
    EXPECT_TRUE(reported().empty()) << "off in this game";
    list.sendPlayReport = true;
    list.gameId = 0;
    list.sendPlaying();
    EXPECT_TRUE(reported().empty()) << "no game id";
    list.gameId = 42;
    list.sendPlaying();
    // Exactly one report in all: game 42, language en, snd 2 at volume 0.5 and a pcode of 32
    // characters.
    EXPECT_EQ(reported(), std::vector<std::string>{"42 en 2 32"});
    GameSetting::serverURL.clear();
}

TEST_F(CommandListScreensTest, BigButtonIsARoundTextButtonThatMayShowAtOnce) {
    int clicks = 0;
    // The last two arguments are the parent and the fade: none given places it on the overlay, and
    // false shows it opaque at once.
    auto shown = list.createBigButton("Go", 200, [&](rt::gpu::Event&) { ++clicks; }, nullptr, false);
    EXPECT_EQ(shown->alpha(), 1);
    EXPECT_EQ(shown->text(), "Go");
    EXPECT_EQ(shown->paintWidth(), 160);
    EXPECT_EQ(shown->paintHeight(), 40);
    EXPECT_DOUBLE_EQ(shown->x() + shown->width() / 2, 180);
    auto fading = list.createBigButton("Fade", 260, [](rt::gpu::Event&) {});
    EXPECT_EQ(fading->alpha(), 0);
    click(shown);
    EXPECT_EQ(clicks, 1);
    list.deleteBigButton(shown);
    // This one is deleted while its fade has not moved yet, and it must leave the overlay's list
    // just the same.
    list.deleteBigButton(fading);
    // deleteBigButton takes the caller's pointer by reference and empties it.
    EXPECT_FALSE(shown);
    EXPECT_TRUE(overlay->stayTopControls.empty());
}

TEST_F(CommandListScreensTest, PortalLinkOpensTheHomePageAndFadesOutInHalfASecond) {
    GameSetting::serverURL = "https://portal.example/";
    auto holder = std::make_shared<rt::gpu::Sprite>();
    auto link = list.createQuorvanenet(holder);
    // A second call hands back the existing link instead of adding another to the holder.
    EXPECT_EQ(list.createQuorvanenet(holder), link);
    EXPECT_EQ(link->x(), 360 - 10 - link->width());
    EXPECT_EQ(link->y(), 640 - 20 - link->height());
    click(link);
    EXPECT_EQ(web.opened, std::vector<std::string>{"https://portal.example/en/"});
    // The list forgets the link at once, but the holder keeps it as a child until the fade ends.
    list.deleteQuorvanenet(2);
    EXPECT_FALSE(list.quorvanenet());
    // Twenty steps of 16 ms make 320 ms, short of the half second; the 15 further steps bring it
    // to 560 ms and past the end. Only tweens have to advance, so the list is not updated.
    harness.step(16, 20);
    EXPECT_TRUE(link->parent()) << "still fading";
    harness.step(16, 15);
    EXPECT_FALSE(link->parent());
    list.createQuorvanenet(holder);
    // With 0 there is no fade, so the holder is empty before any frame has run.
    list.deleteQuorvanenet(0);
    EXPECT_EQ(holder->numChildren(), 0) << "removed at once";
    GameSetting::serverURL.clear();
}

}
