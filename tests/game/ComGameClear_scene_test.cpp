/*
 * Runs the game clear command inside a command list as a scene does, from the caption through the
 * staff roll and the rank banner to the replay button. A fake HTTP server answers the score query
 * and the submission, and the HTTP client is attached to the harness's application so that replies
 * come in while frames are stepped. Each step advances the harness and then the list by the same
 * time, and the steps the command passes are recorded to check the route it took. The first test
 * covers the staff roll's texts and author list without any scene.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/ComGameClear.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/QuorvaneButton.h"
#include "game/ScrBase.h"
#include "game/StaffRoll.h"
#include "item/ItemBitmap.h"
#include "item/ItemBitmapList.h"
#include "room/RoomViewer.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/net/HttpClient.h"
#include "rt/tween/Juggler.h"
#include "rt/xml/Document.h"
#include "ScrBaseTesting.h"
#include "support/FakeHttpServer.h"
#include "support/TestPaths.h"

namespace {

// Two ranks, weekly and daily, which later become the command's two messages.
const char* const RANKED =
    "<result><game>209</game><rank_weekly>3</rank_weekly><rank_daily>1</rank_daily><mobileid>d1</mobileid></result>";

// The author's screen name decides who is listed and who is left out; the author's name is what
// the credits print.
void addItem(ItemBitmapList& items, const std::string& id, const std::string& screenName, const std::string& name) {
    auto item = items.addItem(id);
    item->authorScreenName = screenName;
    item->authorName = name;
}

TEST(StaffRollTest, AuthorsInOrderOfFirstItemWithoutTheGameAuthorOrThePortal) {
    ItemBitmapList items;
    addItem(items, "1", "Maker", "The Maker");
    addItem(items, "2", "ann", "Ann");
    addItem(items, "3", "QUORVANE", "Portal");
    addItem(items, "4", "bob", "Bob <b>&</b>");
    addItem(items, "5", "ANN", "Ann again");
    // Screen names are compared without regard to case. Maker and QUORVANE drop out as the game's
    // author and the portal, and ANN is the same person as ann, who keeps the name from her first
    // item.
    EXPECT_EQ(StaffRoll::itemAuthors(items, "maker", "quorvane"), (std::vector<std::string>{"Ann", "Bob <b>&</b>"}));
    // With nobody to leave out, the five items still give four authors, since ANN counts as ann.
    EXPECT_TRUE(StaffRoll::itemAuthors(items, "x", "y").size() == 4) << "Maker, ann, QUORVANE, bob";

    // Names are escaped one by one while the markup around them stays, so a name cannot add tags
    // of its own.
    EXPECT_EQ(StaffRoll::creditsHtml({"Ann", "Bob <b>&</b>"}),
              "<p align=\"center\"><font size=\"20\">アイテム制作</font><br><br><p align=\"center\">Ann<br><br>"
              "<p align=\"center\">Bob &lt;b&gt;&amp;&lt;/b&gt;<br><br> <br><br> ");
    EXPECT_EQ(StaffRoll::authorCreditHtml("<font size=\"90\">Me</font>"),
              "<p align=\"center\"><font size=\"20\">制作</font><br><br><p align=\"center\">"
              "&lt;font size=&quot;90&quot;&gt;Me&lt;/font&gt;");
}

// The command list over a running 360 × 640 scene with its overlay, a room with items, and a
// score server that says no score ranks and takes every submission.
class ComGameClearSceneTest : public ScrBaseSceneFixture {
protected:
    // The replies are registered before the server starts, and its address goes into the static
    // serverURL last. The author's screen name matches the item author MAKER used below, again
    // regardless of case.
    ComGameClearSceneTest() {
        GameScreen::scrBase = layer;
        GameScreen::screenRect = {0, 0, 360, 640};
        GameScreen::lang = "en";
        GameScreen::roomViewer = std::make_shared<RoomViewer>();
        list.notStartBGM = true;
        list.gameSetting->authorScreenName = "maker";
        list.gameSetting->authorName = "Mia <Maker>";
        http.server().Get("/game_getscore.php", [](const httplib::Request&, httplib::Response& res) {
            // -1 on all three boards means that the score enters none of them.
            res.set_content("<score><my_total>-1</my_total><my_weekly>-1</my_weekly><my_daily>-1</my_daily></score>",
                            "text/xml");
        });
        http.server().Get("/game_clr.php", [this](const httplib::Request& req, httplib::Response& res) {
            submissions.push_back(req.params);
            res.set_content(RANKED, "text/xml");
        });
        http.start();
        GameSetting::serverURL = http.url("/");
    }
    // The juggler and GameScreen are shared by the whole process. Tweens left over from this scene
    // are purged before the state they work on is reset, so none runs on into the next test.
    ~ComGameClearSceneTest() override {
        list.clear();
        rt::tween::Juggler::main().purge();
        GameSetting::serverURL.clear();
        GameScreen::reset();
    }

    // Puts the command in as the scene's only one, so item 0 is the one under test. Loading again
    // replaces it, and com then points to the new command.
    void load(const std::string& command) {
        list.loadFromXml(rt::xml::Document::parse("<Scene><Version>101</Version>" + command + "</Scene>").root());
        com = std::dynamic_pointer_cast<ComGameClear>(list.getItem(0));
        ASSERT_TRUE(com);
    }
    // At the default 50 ms, 20 calls make one second of scene time.
    void frames(int n, int ms = 50) {
        for (int i = 0; i < n; ++i) {
            harness.step(ms);
            list.update(ms);
        }
    }
    // Runs until done, recording every step the command passes through. Frames that draw nothing
    // take next to no time, so each waits a moment for the fake server's replies.
    void runUntil(const std::function<bool()>& done, int limit = 600) {
        // 600 frames of 50 ms allow 30 s of scene time before the wait counts as failed.
        for (int i = 0; i < limit && !done(); ++i) {
            frames(1);
            // Only changes are noted, so a step that lasts many frames appears once. Steps are
            // read after a frame's update, so one that is entered and left within a single update
            // does not appear.
            if (steps.empty() || steps.back() != com->currentStep()) steps.push_back(com->currentStep());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }
    bool passed(int step) const { return std::find(steps.begin(), steps.end(), step) != steps.end(); }

    testsupport::FakeHttpServer http;
    std::vector<httplib::Params> submissions;
    CommandList list;
    // Lets the shared HTTP client deliver its replies through this application's frames. The
    // subscription has to live as long as the scene waits for the server.
    rt::app::Subscription polling = rt::net::HttpClient::shared().attachTo(harness.app());
    std::shared_ptr<ComGameClear> com;
    std::vector<int> steps;
};

TEST_F(ComGameClearSceneTest, ReadsCaptionAndJingleAndCopiesThem) {
    load("<Command Type=\"4\" Mute=\"true\"><Caption>Well done!</Caption><Jingle>none</Jingle></Command>");
    EXPECT_EQ(com->caption, "Well done!");
    EXPECT_EQ(com->jingle(), 0) << "a text that is no number";
    EXPECT_TRUE(com->mute);
    auto copy = std::dynamic_pointer_cast<ComGameClear>(list.copyCommand(*com));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->caption, "Well done!");
    load("<Command Type=\"4\"/>");
    EXPECT_EQ(com->caption, "");
    EXPECT_EQ(com->jingle(), 0);
    try {
        load("<Command Type=\"4\"><Jingle>3</Jingle></Command>");
        ADD_FAILURE() << "only the click sound can be loaded here";
    } catch (const std::runtime_error& e) {
        // The jingle is loaded while the command is read, so a missing sound shows up here and not
        // at the end of a game.
        EXPECT_NE(std::string(e.what()).find("cannot load sound/jingle3.mp3"), std::string::npos) << e.what();
    }
}

TEST_F(ComGameClearSceneTest, CaptionCreditsAuthorAndRankBannerThenTheButtons) {
    auto& items = GameScreen::roomViewer->itemBmps;
    // MAKER is the game's author and quorvane the portal, and the last item repeats ann. That
    // leaves one name to roll.
    addItem(items, "1", "MAKER", "Mia");
    addItem(items, "2", "ann", "Ann <i>");
    addItem(items, "3", "quorvane", "Portal");
    addItem(items, "4", "Ann", "Ann twice");
    load("<Command Type=\"4\"><Caption>Clear!</Caption></Command>");
    // Starts the list at its first command; the frames that follow drive it.
    list.rewind();
    runUntil([&] { return com->currentStep() == ComGameClear::STEP_STAFFROLL; });
    EXPECT_EQ(GameScreen::caption(), "Clear!");
    EXPECT_NEAR(layer->blackLevel(), 0.7, 1e-9);
    ASSERT_EQ(submissions.size(), 1u) << "a score that does not rank is still sent";
    // Nobody was asked for a name, so the submission goes out without that parameter.
    EXPECT_EQ(submissions[0].count("name"), 0u);

    runUntil([&] { return static_cast<bool>(com->rankBanner()); });
    // 15 frames are 750 ms, enough for the banner to rise to its resting place.
    frames(15);
    const auto banner = com->rankBanner();
    EXPECT_NEAR(banner->y(), 640 - 20 - banner->height(), 0.5) << "risen to 20 px above the bottom";
    EXPECT_NEAR(banner->x() + banner->width() / 2, 180, 1);
    EXPECT_GE(banner->x(), 0) << "the long English rank lines are not cut off";
    EXPECT_LE(banner->x() + banner->width(), 360);
    harness.saveScreenshot(testpaths::scratchDir("gameclear_scene_banner") / "banner.png");
    const auto pixels = harness.screenshot();
    bool yellow = false;
    // Looks through the banner's rows for one pixel with strong red and green and little blue, and
    // stops at the first.
    for (int y = int(banner->y()); y < 640 && !yellow; ++y)
        for (int x = 0; x < 360 && !yellow; ++x) {
            const uint32_t c = pixels.getPixel32(x, y);
            yellow = ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) < 120;
        }
    EXPECT_TRUE(yellow) << "the rank lines show near the bottom";
    // The command reads the height when scrSizeChanged is called and moves the banner by a tween,
    // hence the 400 ms before the check. The old height is restored afterwards, because the
    // credits are measured against 640.
    GameScreen::scrHeight = 600;
    com->scrSizeChanged();
    frames(8);
    EXPECT_NEAR(banner->y(), 600 - 20 - banner->height(), 0.5) << "follows the screen's new bottom";
    GameScreen::scrHeight = 640;
    com->scrSizeChanged();

    runUntil([&] { return static_cast<bool>(com->creditsImage()); });
    const auto credits = com->creditsImage();
    EXPECT_GT(credits->y(), 590) << "starts at the bottom edge";
    EXPECT_NEAR(credits->x() + credits->width() / 2, 180, 1);
    const double height = credits->height();
    // One second at 100 px a second takes the credits from 640 to 540. A frame moves them 5 px,
    // which the tolerance of 6 allows for.
    frames(20);
    EXPECT_NEAR(credits->y(), 640 - 100 - 0.0, 6) << "rises 100 px a second";
    harness.saveScreenshot(testpaths::scratchDir("gameclear_scene_credits") / "credits.png");

    runUntil([&] { return !com->creditsImage(); });
    EXPECT_TRUE(passed(ComGameClear::STEP_STAFFROLL3)) << "rolled out above the top after " << height << " px";
    runUntil([&] { return GameScreen::caption().find("Mia <Maker>") != std::string::npos; });  // shown as written
    harness.saveScreenshot(testpaths::scratchDir("gameclear_scene_author") / "author.png");
    runUntil([&] { return static_cast<bool>(list.btnReplay()); });
    EXPECT_EQ(com->currentStep(), ComGameClear::STEP_NONE);
    EXPECT_TRUE(passed(ComGameClear::STEP_STAFFROLL3));
    EXPECT_TRUE(passed(ComGameClear::STEP_WAITSCORE));
    // The steps the scene passes, by number: the staff roll from 100000, the wait at 200000, the end at 300000.
    EXPECT_EQ(steps, (std::vector<int>{0, -1, 100000, 101000, 102000, 103000, 104000, 200000, 300000, -1}));
    EXPECT_EQ(com->messages.size(), 2u);
    EXPECT_EQ(banner->alpha(), 0) << "faded out, kept until finalize";
    EXPECT_EQ(banner->parent(), layer);

    com->finalize();
    // The faded banner is dropped by the command and taken off its parent as well, so no invisible
    // image stays on the overlay.
    EXPECT_FALSE(com->rankBanner());
    EXPECT_FALSE(banner->parent()) << "taken off the overlay";
}

TEST_F(ComGameClearSceneTest, WithoutItemAuthorsOrAuthorCreditItGoesStraightOn) {
    addItem(GameScreen::roomViewer->itemBmps, "1", "quorvane", "Portal");
    // The default screen name marks a game of the portal itself, which has no author to credit.
    // Together with the portal's only item, this leaves the staff roll nothing to show.
    list.gameSetting->authorScreenName = std::string(GameSetting::DEFAULT_SCREEN_NAME);
    GameSetting::serverURL.clear();
    load("<Command Type=\"4\"><Caption>Clear!</Caption></Command>");
    list.rewind();
    runUntil([&] { return com->currentStep() == ComGameClear::STEP_STAFFROLL5; });
    EXPECT_FALSE(com->creditsImage());
    EXPECT_FALSE(passed(ComGameClear::STEP_STAFFROLL3));
    EXPECT_EQ(GameScreen::caption(), "") << "no credit for the portal's own game";
    // A limit of three frames, 150 ms of scene time, shows that no waiting step comes in between.
    runUntil([&] { return static_cast<bool>(list.btnReplay()); }, 3);
    EXPECT_FALSE(passed(ComGameClear::STEP_WAITSCORE)) << "no server: straight to the buttons";
    EXPECT_FALSE(com->rankBanner());
    EXPECT_TRUE(submissions.empty());
}

}
