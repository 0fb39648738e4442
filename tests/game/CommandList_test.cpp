/*
 * Drives a CommandList frame by frame with commands that count the calls they get, and checks the
 * start sequence, the change from one command to the next, the stop on an error, saving, and the
 * reading of scene scripts. Most tests add commands, call rewind and then run frames: four go to
 * the list's own steps, so a command gets its first update in the fifth. A test steers the list
 * through a probe's onUpdate and flags, which act from inside that update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Command.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/GameSound.h"
#include "game/QuorvaneEvent.h"
#include "game/ScrBase.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "rt/tween/Juggler.h"
#include "rt/xml/Document.h"
#include "support/Harness.h"

namespace {

// A command that records what the list calls on it.
class Probe : public Command {
public:
    explicit Probe(CommandList* owner, std::string name = "") : Command(owner), name(std::move(name)) {}

    // The count goes up first, so onUpdate sees the number of the current update. The finishes
    // flag is read after onUpdate, which can therefore still set it for this same update. If
    // onUpdate throws, Command::update is not reached and the command does not finish.
    void update() override {
        ++updates;
        if (onUpdate) onUpdate();
        if (finishes) Command::update();
    }
    void initialize() override { ++initializes; }
    void finalize() override {
        ++finalizes;
        Command::finalize();
    }
    void scrSizeChanged() override { ++resizes; }
    void terminate() override { ++terminates; }
    bool callAfterFinishing() const override { return follows; }
    std::string playStatus() const override { return status; }

    std::string name;
    std::function<void()> onUpdate;
    bool finishes = false;
    bool follows = false;
    // The same word the list saves when the stored game is to be left as it was.
    std::string status = "none";
    int updates = 0, initializes = 0, finalizes = 0, resizes = 0, terminates = 0;
};

class CommandListTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameScreen::scrBase = std::make_shared<ScrBase>();
        list.gameSetting->title = "Spider";
        list.notStartBGM = true;
        rt::app::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        // The sink writes into traces, which is destroyed before list because it is declared after
        // it. Removing the sink here keeps a late trace from reaching a dead vector.
        rt::app::setTraceSink(nullptr);
        rt::tween::Juggler::main().purge();
        GameScreen::reset();
    }

    std::shared_ptr<Probe> addProbe(const std::string& name = "") {
        auto probe = std::make_shared<Probe>(&list, name);
        list.addCommand(probe);
        return probe;
    }
    void frames(int n, int ms = 16) {
        for (int i = 0; i < n; ++i) list.update(ms);
    }

    testsupport::Harness harness;
    CommandList list;
    std::vector<std::string> traces;
};

TEST_F(CommandListTest, StartSequenceReachesMainOnFourthFrameAndCommandOnFifth) {
    auto probe = addProbe();
    list.rewind();
    EXPECT_EQ(GameScreen::scrBase->blackLevel(), 1);
    EXPECT_EQ(probe->finalizes, 1);
    EXPECT_EQ(probe->initializes, 1);

    // The step read after an update is the one the next frame will run. Frame 4 thus ends on
    // STEP_MAIN while the probe still has no update; the main step itself first runs in frame 5.
    const std::vector<int> expected = {CommandList::STEP_INIT, CommandList::STEP_WAITSTART2, CommandList::STEP_START,
                                       CommandList::STEP_MAIN};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        list.update(16);
        EXPECT_EQ(list.currentStep(), expected[frame]) << "frame " << frame + 1;
        EXPECT_EQ(probe->updates, 0) << "frame " << frame + 1;
    }
    list.scrSizeChanged();
    EXPECT_EQ(probe->resizes, 0) << "not told before its first update";

    list.update(16);
    EXPECT_EQ(probe->updates, 1);
    // Five frames of 16 ms have passed, but the time counts from the main step on, so it is 16 and
    // not 80.
    EXPECT_EQ(list.curTime, 16);
    list.scrSizeChanged();
    EXPECT_EQ(probe->resizes, 1);
}

TEST_F(CommandListTest, LeadInCountsFrameTimeWhenMusicStarts) {
    list.notStartBGM = false;
    addProbe();
    list.rewind();
    frames(3);
    ASSERT_EQ(list.currentStep(), CommandList::STEP_START);
    // The lead-in is 1500 ms long: 1000 leaves 500 and the list stays in the start step. Reaching
    // exactly 0 is enough to go on.
    list.update(1000);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_START);
    list.update(500);   // brings the lead-in to exactly 0
    EXPECT_EQ(list.currentStep(), CommandList::STEP_MAIN);
}

TEST_F(CommandListTest, EmptyTitleGoesStraightToStart) {
    list.gameSetting->title.clear();
    addProbe();
    list.rewind();
    // One frame less than with a title, where STEP_START is reached after the third.
    frames(2);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_START);
    frames(1);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_MAIN);
}

TEST_F(CommandListTest, PrepareTakesTheClickSoundAndAMissJingleFails) {
    struct Preparing : Probe {
        using Probe::Probe;
        void prepare() override { ++prepares; }
        int prepares = 0;
    };
    auto com = std::make_shared<Preparing>(&list);
    list.addCommand(com);
    list.prepare();
    ASSERT_NE(list.soundClick, nullptr);
    EXPECT_EQ(list.soundClick->filename, "sound/click.mp3");
    EXPECT_EQ(com->prepares, 1);

    // The number becomes part of the file name, giving sound/jingle3.mp3. The load fails before
    // the commands get their turn, so the count of prepares stays at 1.
    list.gameSetting->jingleMiss = 3;
    try {
        list.prepare();
        ADD_FAILURE() << "a miss jingle cannot be loaded in this application";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cannot load sound/jingle3.mp3");
    }
    EXPECT_EQ(com->prepares, 1);
}

TEST_F(CommandListTest, PrepareStepUpdatesUnpreparedCommandsUntilReady) {
    auto probe = addProbe();
    probe->prepared = false;
    // Becomes true in the second update. These updates come from the prepare step, not the main
    // step: frames 1 and 2 each update the probe, and frame 3 finds it prepared and moves on to
    // STEP_INIT.
    probe->onUpdate = [&] { probe->prepared = probe->updates >= 2; };
    list.rewind();
    frames(2);
    EXPECT_EQ(probe->updates, 2);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_PREPARE);
    frames(1);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_INIT);

    // Preparation is done once: a second rewind passes the prepare step at once.
    probe->prepared = false;
    list.rewind();
    frames(1);
    EXPECT_EQ(probe->updates, 2);
    EXPECT_EQ(probe->finalizes, 2);
    EXPECT_EQ(probe->initializes, 2);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_INIT);
}

TEST_F(CommandListTest, FinishingCommandHandsOverOnTheNextFrame) {
    auto a = addProbe("a");
    auto b = addProbe("b");
    // Command a finishes in frame 5, but b gets its first update in frame 6, so for the rest of
    // frame 5 no command is told of a resize. Once b has finished too, comIndex stands at 2, one
    // past the last command.
    a->finishes = b->finishes = true;
    list.rewind();
    frames(5);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 0);
    list.scrSizeChanged();
    EXPECT_EQ(b->resizes, 0) << "a finished in its update, so nobody is told";
    frames(1);
    EXPECT_EQ(b->updates, 1);
    frames(3);   // past the end: the main step does nothing
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);
    EXPECT_EQ(list.comIndex, 2);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_MAIN);
}

TEST_F(CommandListTest, CommandsCalledAfterFinishingKeepTheirUpdates) {
    auto a = addProbe("a");
    auto b = addProbe("b");
    a->finishes = true;
    a->follows = true;
    // Evaluated in each update, so the flag is true in the first and false from the second on.
    // Without that, Command::update would run again each time a is updated as a follower.
    a->onUpdate = [&] { a->finishes = a->updates == 1; };   // finishes once, then only follows
    list.rewind();
    frames(5);
    EXPECT_EQ(a->updates, 1);
    frames(2);
    EXPECT_EQ(a->updates, 3) << "updated before the current command each frame";
    EXPECT_EQ(b->updates, 2);
}

TEST_F(CommandListTest, ErrorInUpdateStopsListForGoodAndKeepsStoredGame) {
    auto probe = addProbe();
    // A real record instead of the default "none", so the "none" saved at the end must come from
    // the list and not from the probe.
    probe->status = "<status time=\"1\" />\n";
    probe->onUpdate = [] { throw std::runtime_error("broken deal"); };
    list.rewind();
    frames(5);
    EXPECT_EQ(probe->updates, 1);
    EXPECT_EQ(list.comIndex, -1);
    EXPECT_TRUE(list.stoppedByError());
    EXPECT_EQ(list.lastError(), "broken deal");
    EXPECT_NE(std::find(traces.begin(), traces.end(), "command stopped: broken deal"), traces.end());

    frames(3);
    list.scrSizeChanged();
    list.terminateGame();
    EXPECT_EQ(probe->updates, 1);
    EXPECT_EQ(probe->resizes, 0);
    EXPECT_EQ(probe->terminates, 0);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_MAIN);

    list.savePlayStatus();
    EXPECT_EQ(list.playStatus, "none") << "the shell must leave the stored game as it was";
}

// Only the update in which the command takes up the stored game (and empties playStatus) charges
// the error to that game; an error before or after it leaves the stored game to the next start.
TEST_F(CommandListTest, ErrorStopDropsTheStoredGameOnlyWhenItFailedAsItWasTakenUp) {
    struct Case {
        const char* what;
        int takeUpInUpdate;   // 0: never
        int failInUpdate;
        const char* saved;
    };
    // An empty saved text drops the stored game, "none" keeps it. In the first case update 1 both
    // empties playStatus and throws, so the game is dropped. In the second the throw in update 1
    // comes before the take-up planned for update 2. In the third the take-up in update 1 went
    // well and the error in update 2 is not charged to it.
    for (const Case& c : {Case{"fails while taking it up", 1, 1, ""}, Case{"fails before taking it up", 2, 1, "none"},
                          Case{"fails after taking it up", 1, 2, "none"}, Case{"no stored game", 0, 1, "none"}}) {
        // An error stops a list for good, so each case needs a new one.
        CommandList fresh;
        fresh.gameSetting->title = "Spider";
        fresh.notStartBGM = true;
        auto probe = std::make_shared<Probe>(&fresh);
        fresh.addCommand(probe);
        if (c.takeUpInUpdate) fresh.playStatus = "<?xml version=\"1.0\"?>\n<data><status /></data>";
        // The plain pointer keeps the probe from owning itself through its own callback. The
        // clearing stands before the throw so that both can happen in one update.
        probe->onUpdate = [&, p = probe.get()] {
            if (p->updates == c.takeUpInUpdate) fresh.playStatus.clear();
            if (p->updates == c.failInUpdate) throw std::runtime_error("broken restore");
        };
        fresh.rewind();
        for (int i = 0; i < 8; ++i) fresh.update(16);
        ASSERT_TRUE(fresh.stoppedByError()) << c.what;
        EXPECT_EQ(fresh.storedGameFailed(), std::string(c.saved).empty()) << c.what;
        fresh.savePlayStatus();
        EXPECT_EQ(fresh.playStatus, c.saved) << c.what;
    }
}

TEST_F(CommandListTest, SavePlayStatusInAndOutOfTheMainStep) {
    auto probe = addProbe();
    probe->status = "<status />\n";
    list.rewind();
    frames(2);
    list.savePlayStatus();
    EXPECT_EQ(list.playStatus, "") << "outside the main step, even with a game in play";

    list.playStatus = "<?xml version=\"1.0\"?>\n<data><status /></data>";   // stored, not yet taken up
    list.savePlayStatus();
    EXPECT_EQ(list.playStatus, "none") << "an unread stored game is kept";

    // Emptied so that no stored game is waiting; three more frames then make five, and the main
    // step has updated the probe.
    list.playStatus.clear();
    frames(3);
    list.savePlayStatus();
    EXPECT_EQ(list.playStatus, "<status />\n");
    EXPECT_EQ(traces.back(), "save play status 0") << "the shell traces what it stores";
}

TEST_F(CommandListTest, FailedGameFadesToGameOverAndTerminatedGameGoesBackToTheMenu) {
    auto probe = addProbe();
    probe->onUpdate = [&] { list.lastResult = CommandList::GAMERESULT_FAIL; };
    list.rewind();
    // The rewind has made the screen black; the fade to game over is to start from a clear one.
    GameScreen::scrBase->setBlackLevel(0);
    frames(5);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_GAMEOVER);
    frames(1);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_NONE);
    // Advancing the juggler, not the list, takes the step from STEP_NONE to STEP_GAMEOVER2. The
    // list does nothing of its own while the fade runs.
    rt::tween::Juggler::main().advance(0.3);
    EXPECT_DOUBLE_EQ(GameScreen::scrBase->blackLevel(), 0.7);
    EXPECT_EQ(GameScreen::BGMFadeVolume(), 0);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_GAMEOVER2);
    frames(1);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_NONE);

    probe->onUpdate = [&] { list.lastResult = CommandList::GAMERESULT_TERMINATED; };
    list.rewind();
    frames(5);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_MENU);
    frames(1);
    EXPECT_EQ(list.currentStep(), CommandList::STEP_PREPARE);
    // Two rewinds by the test and one by the menu step make three. The last one also sets the
    // result back, or the old TERMINATED would still stand.
    EXPECT_EQ(probe->finalizes, 3) << "the menu rewinds the list";
    EXPECT_EQ(list.lastResult, CommandList::GAMERESULT_NONE);
}

TEST_F(CommandListTest, ActivationIsRelayedOnTheDispatcher) {
    std::vector<std::string> seen;
    CommandList* source = nullptr;
    auto listener = [&](rt::gpu::Event& e) {
        seen.push_back(e.type());
        source = static_cast<QuorvaneEvent&>(e).objectAs<CommandList*>();
    };
    list.eventDispatcher().addEventListener(QuorvaneEvent::APPACTIVE, listener);
    list.eventDispatcher().addEventListener(QuorvaneEvent::APPDEACTIVE, listener);
    list.appDeactive();
    list.appActive();
    EXPECT_EQ(seen, (std::vector<std::string>{"quorvane_appdeactive", "quorvane_appactive"}));
    EXPECT_EQ(source, &list);
}

TEST_F(CommandListTest, MakesCommandsByTypeNumber) {
    EXPECT_NE(std::dynamic_pointer_cast<ComSpiderSolitaire>(list.createCommand(CommandList::COMMANDTYPE_SPIDERSOLITAIRE)), nullptr);
    EXPECT_EQ(list.length(), 0) << "createCommand does not list the command";
    // For these numbers no command is made. Both add and insert then return null and leave the
    // list as it is, so callers have to check the result.
    for (int type : {CommandList::COMMANDTYPE_MIN, 1, 32, CommandList::COMMANDTYPE_MAX, -1, 85}) {
        EXPECT_EQ(list.add(type), nullptr) << type;
        EXPECT_EQ(list.insert(0, type), nullptr) << type;
    }
    EXPECT_EQ(list.length(), 0);
    auto spider = list.add(CommandList::COMMANDTYPE_SPIDERSOLITAIRE);
    EXPECT_EQ(spider->owner(), &list);
    EXPECT_EQ(spider->index(), 0);
    // The copy is made by the type number the command holds. That is -1 here, one of the numbers
    // above that give no command.
    EXPECT_EQ(list.copyCommand(*spider), nullptr) << "the Spider command keeps the base type -1";
}

TEST_F(CommandListTest, ListOperations) {
    auto a = addProbe("a");
    auto b = addProbe("b");
    auto c = addProbe("c");
    auto d = addProbe("d");
    auto names = [&] {
        std::string out;
        for (auto& com : list.items) out += static_cast<Probe&>(*com).name;
        return out;
    };
    // The target index counts after the removal: abcd without a is bcd, and a put in at 2 gives
    // bcad.
    list.move(0, 2);
    EXPECT_EQ(names(), "bcad");
    list.remove(7);
    list.removeObject(nullptr);
    EXPECT_EQ(names(), "bcad");
    list.removeObject(a.get());
    EXPECT_EQ(names(), "bcd");
    // The test still holds a, so it can be read after its removal. The commands behind it move up:
    // d goes from index 3 to 2.
    EXPECT_EQ(a->index(), -1);
    EXPECT_EQ(d->index(), 2);
    list.clear();
    EXPECT_EQ(list.length(), 0);
}

TEST_F(CommandListTest, SceneScriptReader) {
    struct Case {
        const char* scene;
        const char* error;   // nullptr: read without error
        int length;
    };
    // Versions 100 to 102 are accepted; a missing version or one that does not start with a digit
    // is refused like 99 and 103. The number in the message tells the failures apart: 114 for no
    // Type, 117 for a number outside the known types, 118 for text that is no number. Commands
    // read before the failing one stay in the list, hence the length of 1 beside 118.
    const Case cases[] = {
        {"<Scene><Version>100</Version></Scene>", nullptr, 0},
        {"<Scene><Version>102</Version><Command Type=\"81\" Mute=\"True\"/></Scene>", nullptr, 1},
        {"<Scene><Version>99</Version></Scene>", "対応していないバージョンのデータです", 0},
        {"<Scene><Version>103</Version></Scene>", "対応していないバージョンのデータです", 0},
        {"<Scene><Version>v101</Version></Scene>", "対応していないバージョンのデータです", 0},
        {"<Scene></Scene>", "対応していないバージョンのデータです", 0},
        {"<Scene><Version>101</Version><Command/></Scene>", "無効なゲームコマンド(114)", 0},
        {"<Scene><Version>101</Version><Command Type=\"-1\"/></Scene>", "無効なゲームコマンド(117)", 0},
        {"<Scene><Version>101</Version><Command Type=\"85\"/></Scene>", "無効なゲームコマンド(117)", 0},
        {"<Scene><Version>101</Version><Command Type=\"81\"/><Command Type=\"x\"/></Scene>", "無効なゲームコマンド(118)", 1},
        {"<Scene><Version>101</Version><Command Type=\"4 \"/><Command Type=\"0x51\"/></Scene>", nullptr, 2},
    };
    for (const auto& c : cases) {
        // The length is 0 even where the version is refused, so the reader clears the list before
        // it checks the version.
        addProbe();   // cleared by the reader
        auto doc = rt::xml::Document::parse(c.scene);
        if (c.error) {
            try {
                list.loadFromXml(doc.root());
                ADD_FAILURE() << "no error for " << c.scene;
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.error) << c.scene;
            }
        } else {
            EXPECT_NO_THROW(list.loadFromXml(doc.root())) << c.scene;
        }
        EXPECT_EQ(list.length(), c.length) << c.scene;
    }
    // Picked by position, as is cases[1] below, so a row added further up shifts both. 0x51 is 5 *
    // 16 + 1 = 81.
    list.loadFromXml(rt::xml::Document::parse(cases[10].scene).root());
    EXPECT_EQ(list.getItem(0)->commandType(), CommandList::COMMANDTYPE_GAMECLEAR) << "4 and a blank read as 4";
    EXPECT_TRUE(std::dynamic_pointer_cast<ComSpiderSolitaire>(list.getItem(1))) << "hexadecimal 0x51 is 81";
    list.loadFromXml(rt::xml::Document::parse(cases[1].scene).root());
    EXPECT_TRUE(list.getItem(0)->mute) << "each command reads its own element";
}

TEST_F(CommandListTest, SeedText) {
    list.level = 2;
    // Three seeds are too few and give an empty text. With the fourth, the level comes first and
    // the seeds follow in order, joined by @.
    list.randSeed = {11, 22, 33};
    EXPECT_EQ(list.getSeedStr(), "");
    list.randSeed.push_back(44);
    EXPECT_EQ(list.getSeedStr(), "2@11@22@33@44");
}

}
