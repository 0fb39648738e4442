/*
 * Drives Main one frame at a time on a clock the tests control, and checks start-up, frame timing,
 * screen-size changes, activation and exit. Building Main only puts up the waiting text; the first
 * frame shows it and the second loads the game and starts the loop, so a test can still change the
 * command list in between. The loop tests put a probe in the game's place and compare the frame
 * time it saw with the values left in GameScreen and the list. Directories, the trace sink and
 * GameScreen are global, so each test sets them up before it builds Main.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "game/Command.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/GpuSprite.h"
#include "game/QuorvaneEvent.h"
#include "game/ScrBase.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "room/RoomViewer.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/TextField.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

// A command that records what the frame loop shows it: the curTime of the hub during its update
// and the frame time the list was given.
class ProbeCommand : public Command {
public:
    using Command::Command;
    // The base update is not called, so the probe never hands over and stays the current command.
    // Both vectors grow by one entry per update, so equal indexes belong to the same frame.
    void update() override {
        seenCurTime.push_back(GameScreen::curTime);
        listTime.push_back(owner()->curTime);
    }
    std::vector<int> seenCurTime;
    std::vector<int> listTime;
};

class MainTest : public ::testing::Test {
protected:
    explicit MainTest(int width = 360, int height = 640, std::string language = "en")
        : harness(width, height, std::move(language)) {
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("main_home")));
        // Installed before Main is built, because the stage size is traced by the constructor and
        // would otherwise be missed.
        rt::app::setTraceSink([this](const std::string& line) { traces.push_back(line); });
        main = std::make_unique<Main>(harness.app());
    }
    ~MainTest() override {
        // Main goes first, while the sink can still take its lines. The sink holds a pointer to
        // this fixture, so it must be taken out before the fixture is gone.
        main.reset();
        rt::app::setTraceSink(nullptr);
    }

    bool traced(const std::string& line) const { return std::find(traces.begin(), traces.end(), line) != traces.end(); }
    CommandList& commands() { return *GameScreen::commands; }

    // Puts a probe in front of the game command before the load, so it becomes the current one.
    std::shared_ptr<ProbeCommand> insertProbe() {
        auto probe = std::make_shared<ProbeCommand>(GameScreen::commands);
        commands().items.insert(commands().items.begin(), probe);
        return probe;
    }

    // Frames until the list updates its current command: start-up, rewind and the list's own steps.
    void runUntilUpdated(const ProbeCommand& probe) {
        // In the timing test at the end of the file the first update comes on the sixth frame
        // counted from the start, so 20 frames leave room and still end the wait if no update
        // comes.
        for (int i = 0; i < 20 && probe.seenCurTime.empty(); ++i) harness.step();
        ASSERT_FALSE(probe.seenCurTime.empty());
    }

    testsupport::Harness harness;
    std::vector<std::string> traces;
    std::unique_ptr<Main> main;
};

// The frame loop with a probe as the current command, so the game command never runs and the
// tests alone decide whether screen-size changes are allowed.
class MainLoopTest : public MainTest {
protected:
    void SetUp() override {
        probe = insertProbe();
        // Three frames of 16 ms bring the application past the load and into the loop. The list's
        // frame time is then 16, the value the tests below expect to find unchanged after a
        // skipped frame.
        harness.step(16, 3);
        commands().scrSizeChangeable = true;
    }
    std::shared_ptr<ProbeCommand> probe;
};

// Finds the text by type and content among the root's direct children, and gives null once it has
// been taken away. The root must exist.
std::shared_ptr<rt::gpu::TextField> pleaseWait() {
    for (const auto& child : GameScreen::gpuBase->children())
        if (auto text = std::dynamic_pointer_cast<rt::gpu::TextField>(child); text && text->text() == "Please Wait...") return text;
    return nullptr;
}

TEST_F(MainTest, StartUpShowsPleaseWaitOverBothLayersThenLoadsOnTheNextFrame) {
    EXPECT_TRUE(traced("stageWidth:360 stageHeight:640"));
    ASSERT_TRUE(GameScreen::gpuBase);
    const auto& root = *GameScreen::gpuBase;
    // The order is the drawing order: the room at the bottom, the screen layer over it and the
    // waiting text on top.
    ASSERT_EQ(root.numChildren(), 3);
    EXPECT_EQ(root.getChildAt(0), GameScreen::roomViewer);
    EXPECT_EQ(root.getChildAt(1), GameScreen::scrBase);
    auto text = pleaseWait();
    ASSERT_TRUE(text);
    // The field is 200 by 24, so on a 360 by 640 stage it starts at 80, 308.
    EXPECT_EQ(text->x(), (360 - 200) / 2.0);
    EXPECT_EQ(text->y(), (640 - 24) / 2.0);
    EXPECT_FALSE(GameScreen::scrBase->visible());
    // The stage already has its size, but the game's own screen size stays 0 until the load
    // publishes it.
    EXPECT_EQ(GameScreen::scrWidth, 0);
    EXPECT_TRUE(harness.app().keepAwake());

    harness.step();   // the first frame shows the text; the load waits for the next
    EXPECT_TRUE(pleaseWait());
    EXPECT_FALSE(traced("started game"));

    harness.step();
    EXPECT_FALSE(pleaseWait());
    EXPECT_TRUE(GameScreen::scrBase->visible());
    EXPECT_TRUE(traced("started game"));
    EXPECT_EQ(GameScreen::scrWidth, 360);
    EXPECT_EQ(GameScreen::scrHeight, 640);
    // The overlay is fully black after the load and stays so until the game's first update clears
    // it.
    EXPECT_EQ(GameScreen::scrBase->blackLevel(), 1);
    EXPECT_FALSE(harness.app().keepAwake());
    EXPECT_EQ(commands().length(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ComSpiderSolitaire>(commands().getItem(0)));
    EXPECT_EQ(commands().commandInConfig, commands().getItem(0).get());
    EXPECT_TRUE(commands().notStartBGM);
    EXPECT_EQ(GameScreen::roomViewer->roomWidth(), 622);
    EXPECT_EQ(GameScreen::roomViewer->roomHeight(), 478);
    EXPECT_EQ(commands().gameSetting->title, "Spider Solitaire");
    EXPECT_EQ(commands().gameSetting->authorName, "クオルベン事務局");
}

// A "game" web parameter that starts with a number names the game; any other text leaves the id.
TEST(MainStartTest, TheGameWebParameterGivesTheGameIdWhenItReadsAsANumber) {
    rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("main_game_id")));
    // Leading blanks are skipped and text after the number is ignored, so " 42abc" gives 42; an
    // exponent counts, so "-7.5e1" gives -75. Text with no number at its start leaves the id at 0.
    const struct {
        const char* text;
        double id;
    } cases[] = {{" 42abc", 42}, {"-7.5e1", -75}, {"abc", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::Harness harness(360, 640, "en");
        auto main = std::make_unique<Main>(harness.app());
        // Set after Main is built but before any frame, since the load on the second frame is what
        // reads it.
        GameScreen::commands->gameSetting->webParams["game"] = c.text;   // as a loader would pass it
        harness.step(16, 3);
        EXPECT_EQ(GameScreen::commands->gameId, c.id);
        main.reset();
    }
}

TEST(MainStartTest, GameTextThatCannotBeReadLeavesPleaseWaitAndNoLoop) {
    const char* assets = std::getenv("SPIDER_ASSET_DIR");
    // Copied at once, because the pointer from getenv may no longer be valid after the setenv
    // below.
    const std::string kept = assets ? assets : "";
    setenv("SPIDER_ASSET_DIR", testpaths::scratchDir("no_assets").c_str(), 1);
    rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("main_home")));
    std::vector<std::string> traces;
    rt::app::setTraceSink([&](const std::string& line) { traces.push_back(line); });
    {
        // The inner block ends Main and the harness before the sink is removed and the asset
        // folder put back, so nothing of the application outlives the settings it ran with.
        testsupport::Harness harness;
        Main main(harness.app());
        harness.step(16, 4);
        EXPECT_TRUE(pleaseWait());
        EXPECT_EQ(GameScreen::scrWidth, 0);
        EXPECT_EQ(GameScreen::commands->curTime, 0);   // the loop never ran
        // A failed load is traced but does not close the application; the waiting text just stays.
        EXPECT_FALSE(harness.app().exiting());
    }
    rt::app::setTraceSink(nullptr);
    setenv("SPIDER_ASSET_DIR", kept.c_str(), 1);
    // rfind with position 0 can only match at the start, so this tests the beginning of the line
    // and leaves the rest of the message open.
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& t) { return t.rfind("uncaught error: cannot read", 0) == 0; }));
}

TEST_F(MainTest, PleaseWaitScreenshot) {
    // One frame only: the text is drawn, and the next frame would load the game and take it away.
    harness.step();
    const auto path = testpaths::scratchDir("main") / "please_wait.png";
    harness.saveScreenshot(path);
    const auto shot = harness.screenshot();
    // White text in the middle of a black screen.
    bool white = false;
    // Rows 308 to 331 are the field's full height and columns 130 to 229 the middle half of its
    // width. One pure white pixel is enough, as the edges of letters are blended.
    for (int y = 308; y < 332 && !white; ++y)
        for (int x = 130; x < 230 && !white; ++x) white = (shot.getPixel32(x, y) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_TRUE(white);
    EXPECT_EQ(shot.getPixel32(10, 10) & 0xFFFFFF, 0u);
}

// The list gets the new frame time before it updates its command, while GameScreen's copy is set
// only afterwards. With frames of 40 and then 25 ms, the second update sees 40 in GameScreen and
// 25 in the list.
TEST_F(MainLoopTest, CommandSeesTheFrameTimeOfTheFrameBefore) {
    runUntilUpdated(*probe);
    const int before = GameScreen::curTime;
    harness.step(40);
    harness.step(25);
    const size_t n = probe->seenCurTime.size();
    // One update from the wait and two from the frames above, so the indexes n - 2 and n - 1
    // exist.
    ASSERT_GE(n, 3u);
    EXPECT_EQ(probe->seenCurTime[n - 2], before);
    EXPECT_EQ(probe->listTime[n - 2], 40);
    EXPECT_EQ(probe->seenCurTime[n - 1], 40);
    EXPECT_EQ(probe->listTime[n - 1], 25);
    EXPECT_EQ(GameScreen::curTime, 25);
}

TEST_F(MainLoopTest, FrameTimeIsCappedAndTakenAsAbsoluteDifference) {
    harness.step(5000);
    EXPECT_EQ(GameScreen::curTime, 1000);
    EXPECT_EQ(commands().curTime, 1000);

    harness.clock().advance(-300);   // a clock that goes backwards
    // A step of 0 adds no time of its own, so the frame measures just the -300 and takes it as
    // 300. The sign is dropped before the cap is applied: -4000 becomes 4000 and then 1000.
    harness.step(0);
    EXPECT_EQ(GameScreen::curTime, 300);
    harness.clock().advance(-4000);
    harness.step(0);
    EXPECT_EQ(GameScreen::curTime, 1000);
}

TEST_F(MainLoopTest, LostContextSkipsFramesWithoutCountingTheirTimeOrResizes) {
    GameScreen::gpu->setContextLost(true);
    harness.resize(640, 360);
    harness.step(30);
    harness.step(500);
    // Neither frame reached the list, which still holds the 16 of the set-up, and the resize has
    // not counted down either.
    EXPECT_EQ(commands().curTime, 16);
    EXPECT_EQ(GameScreen::scrWidth, 360);
    GameScreen::gpu->setContextLost(false);
    harness.step(20);   // the resize's skipped frame comes only now
    EXPECT_EQ(commands().curTime, 16);
    harness.step(20);
    EXPECT_EQ(GameScreen::scrWidth, 640);
    // Only the last 20 ms count. The 530 ms that passed while the context was lost do not turn up
    // in a later frame.
    EXPECT_EQ(commands().curTime, 20);
}

TEST_F(MainLoopTest, PausedOverlayStopsUpdatesAndZeroesCurTime) {
    GameScreen::scrBase->setPaused(true);
    harness.step(33);
    EXPECT_EQ(GameScreen::curTime, 0);
    // The list is not given the paused frame at all and keeps its last value, while GameScreen's
    // time is set to 0.
    EXPECT_EQ(commands().curTime, 16);
    GameScreen::scrBase->setPaused(false);
    harness.step(33);
    // 33 and not 66: the clock is read during the pause too, so the paused time is dropped.
    EXPECT_EQ(GameScreen::curTime, 33);
}

TEST_F(MainLoopTest, ResizeIsPublishedOnTheSecondFrameWithTheFirstSkipped) {
    harness.resize(640, 360);   // the stage follows at once; this frame is the skipped one
    EXPECT_EQ(GameScreen::gpu->stage()->stageWidth(), 640);
    EXPECT_EQ(GameScreen::screenRect.width, 640);
    EXPECT_FALSE(GameScreen::isPortrait);
    // The stage, the screen rectangle and the orientation change at once, but the size the game
    // works with waits one more frame, so for that frame the two differ on purpose.
    EXPECT_EQ(GameScreen::scrWidth, 360);
    EXPECT_EQ(commands().curTime, 16);

    harness.step(21);
    EXPECT_EQ(GameScreen::scrWidth, 640);
    EXPECT_EQ(GameScreen::scrHeight, 360);
    EXPECT_EQ(Main::GAMESCR_CX, 640);
    EXPECT_EQ(commands().curTime, 21);
    // The clock restarts after publishing, so the relayout's frame is not counted next time.
    harness.step(18);
    EXPECT_EQ(commands().curTime, 18);
}

TEST_F(MainLoopTest, ResizeWaitsWhileTheGameForbidsIt) {
    commands().scrSizeChangeable = false;
    harness.resize(640, 360);
    EXPECT_EQ(GameScreen::gpu->stage()->stageWidth(), 640);
    harness.step(22, 3);
    EXPECT_EQ(commands().curTime, 22);   // frames update normally meanwhile
    EXPECT_EQ(GameScreen::scrWidth, 360);

    commands().scrSizeChangeable = true;
    // The count starts only when changes are allowed again: this frame is skipped, leaving the
    // time at 22, and the next one publishes the new size.
    harness.step(23);
    EXPECT_EQ(GameScreen::scrWidth, 360);
    EXPECT_EQ(commands().curTime, 22);
    harness.step(24);
    EXPECT_EQ(GameScreen::scrWidth, 640);
}

TEST_F(MainLoopTest, SecondResizeRestartsTheCount) {
    harness.resize(640, 360);
    // This resize's frame would have published 640 by 360, but the new resize starts the count
    // again and the frame is skipped. The game goes from 360 straight to 500 and never sees the
    // size in between.
    harness.resize(500, 300);
    EXPECT_EQ(GameScreen::scrWidth, 360);
    harness.step();
    EXPECT_EQ(GameScreen::scrWidth, 500);
    EXPECT_EQ(GameScreen::scrHeight, 300);
}

TEST_F(MainTest, ResizeBeforeTheRootHasChildrenIsReplayedOnTheSecondAllowedFrame) {
    insertProbe();
    auto root = GameScreen::gpuBase;
    // A copy of the child list, so it still holds the children after the root is emptied and they
    // can be put back in the same order.
    auto kept = root->children();
    root->removeChildren();
    harness.resize(640, 360);   // frame 1: nothing on the root yet
    for (const auto& child : kept) root->addChild(child);
    EXPECT_EQ(Main::GAMESCR_CX, 360);
    harness.step(16);           // frame 2: the load publishes the old size
    EXPECT_EQ(GameScreen::scrWidth, 360);

    commands().scrSizeChangeable = true;
    harness.step(17);           // the first allowed frame counts down
    EXPECT_EQ(Main::GAMESCR_CX, 360);
    // Unlike the skipped frame of an ordinary resize, this one still updates the list, because the
    // resize itself has not been carried out yet.
    EXPECT_EQ(commands().curTime, 17);
    harness.step(18);           // the second replays the resize, and is skipped
    EXPECT_EQ(Main::GAMESCR_CX, 640);
    EXPECT_EQ(GameScreen::scrWidth, 360);
    EXPECT_EQ(commands().curTime, 17);
    harness.step(19);
    EXPECT_EQ(GameScreen::scrWidth, 640);
    EXPECT_EQ(commands().curTime, 19);
}

TEST_F(MainTest, DeactivationRelaysSavesAndExits) {
    harness.step(16, 3);
    bool relayed = false;
    commands().eventDispatcher().addEventListener(QuorvaneEvent::APPDEACTIVE, [&](rt::gpu::Event&) { relayed = true; });
    harness.deactivate();
    EXPECT_TRUE(relayed);
    EXPECT_TRUE(traced("application deactive"));
    EXPECT_TRUE(harness.app().exiting());
}

TEST_F(MainTest, DeactivationDuringStartUpAlsoExits) {
    // No frame has run, so the game is not loaded yet; leaving must not depend on it.
    harness.deactivate();
    EXPECT_TRUE(harness.app().exiting());
}

TEST_F(MainTest, ActivationIsRelayedToTheGame) {
    harness.step(16, 3);
    // Counted instead of flagged, so a second relay of the same activation would show.
    int relayed = 0;
    commands().eventDispatcher().addEventListener(QuorvaneEvent::APPACTIVE, [&](rt::gpu::Event&) { ++relayed; });
    harness.activate();
    EXPECT_EQ(relayed, 1);
    EXPECT_TRUE(traced("application active"));
    EXPECT_FALSE(harness.app().exiting());
}

TEST_F(MainLoopTest, StoppedSceneGraphExits) {
    // Taking the root off its parent stands for a stopped scene graph; the loop notices on its
    // next frame and asks to exit.
    GameScreen::gpuBase->removeFromParent();
    harness.step();
    EXPECT_TRUE(harness.app().exiting());
}

// The pair holds the device's language and the font face expected for it.
class MainLanguageTest : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(MainLanguageTest, DeviceLanguageSetsLanguageAndFont) {
    const auto& [device, font] = GetParam();
    testsupport::Harness harness(360, 640, device);
    rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("main_home")));
    Main main(harness.app());
    // Japanese is the empty language string. No frame is run here, so the language, font and
    // embedding flag must all be set by the constructor.
    EXPECT_EQ(GameScreen::lang, device == "ja" ? "" : "en");
    EXPECT_EQ(GameScreen::fontFace, font);
    EXPECT_EQ(GameScreen::captionEmbedFonts, device == "ja");
}

INSTANTIATE_TEST_SUITE_P(Languages, MainLanguageTest,
                         ::testing::Values(std::pair<std::string, std::string>{"en", "_arial"},
                                           std::pair<std::string, std::string>{"ja", "M+ 1p regular"}));

}

namespace {

TEST_F(MainTest, GameCommandRunsOnTheFifthFrameOfTheLoop) {
    harness.step(16, 2);   // the first frame shows "Please Wait...", the second loads, rewinds and starts the loop
    ASSERT_TRUE(std::dynamic_pointer_cast<ComSpiderSolitaire>(commands().getItem(0)));
    // Entry 0 is the state after the loop's first frame, so index 3 belongs to the fourth frame
    // and index 4 to the fifth.
    std::vector<int> steps{commands().currentStep()};
    std::vector<double> black{GameScreen::scrBase->blackLevel()};
    for (int frame = 2; frame <= 5; ++frame) {
        harness.step();
        steps.push_back(commands().currentStep());
        black.push_back(GameScreen::scrBase->blackLevel());
    }
    // The list is in its main step after the loop's fourth frame; the game's first update, on
    // the fifth, clears the black overlay.
    EXPECT_NE(steps[2], CommandList::STEP_MAIN);
    EXPECT_EQ(steps[3], CommandList::STEP_MAIN);
    EXPECT_EQ(black[3], 1);
    EXPECT_EQ(black[4], 0);
}

}
