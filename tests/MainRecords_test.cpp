#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Main.h"
#include "game/Command.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "rt/fs/Directories.h"
#include "rt/store/LocalStore.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

const std::string DECLARATION = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

std::string record(const std::string& content) { return DECLARATION + "<data>" + content + "</data>"; }

// A game that takes up the stored game on its first update and fails on update failAt. Asked
// afterwards, it would report no game in play, which would remove the stored game.
class FailingGame : public Command {
public:
    FailingGame(CommandList* owner, int failAt) : Command(owner), failAt(failAt) {}
    std::string playStatus() const override { return ""; }
    void update() override {
        if (++updates == 1) owner()->playStatus.clear();
        if (updates == failAt) throw std::runtime_error("broken");
    }
    int failAt;
    int updates = 0;
};

// One run of the application over a store in a scratch home, as many times as a test asks.
class MainRecordsTest : public ::testing::Test {
protected:
    MainRecordsTest() : home(testpaths::scratchDir("records")) {
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, home));
        rt::app::setTraceSink([](const std::string&) {});
    }
    ~MainRecordsTest() override { rt::app::setTraceSink(nullptr); }

    rt::store::LocalStore store() const { return rt::store::LocalStore(rt::fs::Directories::current().userDirectory().root()); }
    std::string read(const std::string& name) const {
        auto item = store().getItem(name);
        return item.hasValue() ? item.text() : "<missing>";
    }
    void write(const std::string& name, const std::string& text) const { ASSERT_TRUE(store().setItem(name, text)); }

    // Starts, plays some frames, and is sent to the background.
    void run(int frames = 8) {
        testsupport::Harness harness;
        Main main(harness.app());
        harness.step(16, frames);
        harness.deactivate();
        EXPECT_TRUE(harness.app().exiting());
    }

    // A run in which a FailingGame goes first in the list.
    void runFailingGame(int failAt) {
        testsupport::Harness harness;
        Main main(harness.app());
        auto game = std::make_shared<FailingGame>(GameScreen::commands, failAt);
        GameScreen::commands->items.insert(GameScreen::commands->items.begin(), game);
        harness.step(16, 10);
        ASSERT_GE(game->updates, failAt);
        ASSERT_TRUE(GameScreen::commands->stoppedByError());
        harness.deactivate();
    }

    // What the next start hands the game as the stored game.
    std::string storedGameAtStart() {
        testsupport::Harness harness;
        Main main(harness.app());
        return GameScreen::commands->playStatus;
    }

    std::filesystem::path recordFile(const std::string& name) const { return store().recordPath(name); }
    std::filesystem::path asideFolder() const { return store().asideFolder(); }

    std::filesystem::path home;
};

TEST_F(MainRecordsTest, FirstRunWritesDefaultsAndAnEmptyGameRecord) {
    run();
    const std::string setting = read(Main::RECORD_SETTING);
    EXPECT_EQ(setting.rfind(DECLARATION + "<data><BGM>true</BGM><SE>true</SE><handle></handle><mobileid></mobileid><bestscore>0</bestscore><layout>", 0), 0u)
        << setting;
    EXPECT_NE(setting.find("<cardback>"), std::string::npos);
    EXPECT_EQ(read(Main::RECORD_SAVE), "<missing>");
    EXPECT_EQ(read(Main::RECORD_GAME), record(""));
}

TEST_F(MainRecordsTest, SettingReadsBackAcrossRuns) {
    write(Main::RECORD_SETTING, record("<BGM>TRUE</BGM><handle>  A&amp;B &lt;x&gt;  </handle><mobileid>id-1</mobileid><bestscore>42pts</bestscore>"));
    {
        testsupport::Harness harness;
        Main main(harness.app());
        EXPECT_FALSE(GameScreen::BGM_ON);   // only "true" turns it on
        EXPECT_TRUE(GameScreen::SE_ON);     // missing: left on
        EXPECT_EQ(GameScreen::nickname, "A&B <x>");
        EXPECT_EQ(GameScreen::mobileid, "id-1");
        EXPECT_EQ(GameScreen::bestScore, 42);
        harness.step(16, 8);
        harness.deactivate();
    }
    const std::string setting = read(Main::RECORD_SETTING);
    EXPECT_NE(setting.find("<BGM>false</BGM><SE>true</SE><handle>A&amp;B &lt;x&gt;</handle><mobileid>id-1</mobileid><bestscore>42</bestscore>"),
              std::string::npos)
        << setting;
}

TEST_F(MainRecordsTest, UnreadableSettingLeavesDefaults) {
    write(Main::RECORD_SETTING, "<data><BGM>false");
    testsupport::Harness harness;
    Main main(harness.app());
    EXPECT_TRUE(GameScreen::BGM_ON);
    EXPECT_EQ(GameScreen::nickname, "");
}

TEST_F(MainRecordsTest, GameRecordKeepsOneEnvelopeUnlessItsContentHasALineBreak) {
    struct Case {
        std::string stored;
        std::string written;
    };
    for (const Case& c : {Case{record("status"), record("status")}, Case{record(""), record("")},
                          Case{"plain text", record("plain text")},
                          Case{record("one\ntwo"), record(record("one\ntwo"))},
                          Case{"<?XML version=\"1.0\"?>\n<DATA>up</Data>", record("up")},
                          Case{record("a</data>b"), record("a</data>b")},
                          Case{"junk <?xml?> <?xml v?>\n<data>second</data>", record("second")}}) {
        write(Main::RECORD_GAME, c.stored);
        run();
        EXPECT_EQ(read(Main::RECORD_GAME), c.written) << c.stored;
    }
}

TEST_F(MainRecordsTest, DeactivationDuringStartUpKeepsTheStoredConfigurationAndGame) {
    write(Main::RECORD_SETTING, record("<BGM>false</BGM><layout>2</layout>"));
    write(Main::RECORD_SAVE, record("<game/>"));
    run(0);   // sent to the background before the game command exists
    EXPECT_EQ(read(Main::RECORD_SETTING), record("<BGM>false</BGM><layout>2</layout>"));
    EXPECT_EQ(read(Main::RECORD_SAVE), record("<game/>"));
}

TEST_F(MainRecordsTest, StoredGameSurvivesAGameThatFailedAfterTakingItUp) {
    write(Main::RECORD_SAVE, record("<game/>"));
    runFailingGame(2);
    EXPECT_EQ(read(Main::RECORD_SAVE), record("<game/>"));
    EXPECT_EQ(storedGameAtStart(), record("<game/>"));
}

// Kept, the stored game would break every later start the same way.
TEST_F(MainRecordsTest, StoredGameThatFailsAsItIsTakenUpIsNotRestoredAgain) {
    write(Main::RECORD_SAVE, record("<game/>"));
    runFailingGame(1);
    EXPECT_EQ(read(Main::RECORD_SAVE), "<missing>");
    EXPECT_EQ(storedGameAtStart(), "");
}

// The game record is carried through a whole run and back, however long it is.
TEST_F(MainRecordsTest, MegabyteGameRecordSurvivesDeactivationAndTheNextStart) {
    std::string content;
    while (content.size() < (1u << 20)) content += "<turn n=\"" + std::to_string(content.size()) + "\">move</turn>";
    write(Main::RECORD_GAME, record(content));
    run();
    EXPECT_EQ(read(Main::RECORD_GAME), record(content));
    {
        testsupport::Harness harness;
        Main main(harness.app());
        EXPECT_EQ(GameScreen::commands->gameStatus, record(content));
        harness.step(16, 8);
        harness.deactivate();
    }
    EXPECT_EQ(read(Main::RECORD_GAME), record(content));
}

// A record the system cannot read (here an I/O error) is left exactly as it is, and the run goes
// on with defaults; a damaged one is replaced, and kept aside. Both are traced.
TEST_F(MainRecordsTest, UnreadableRecordsStayAndDamagedOnesGoAside) {
    write(Main::RECORD_GAME, record("game text"));
    std::filesystem::create_symlink("/proc/self/mem", recordFile(Main::RECORD_SETTING));
    std::filesystem::create_symlink("/proc/self/mem", recordFile(Main::RECORD_SAVE));
    const std::vector<uint8_t> damaged = {'Q', 'S', 'R', '1', 0, 1, 2, 3};
    {
        std::ofstream out(recordFile(Main::RECORD_GAME), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
    }
    std::vector<std::string> traces;
    rt::app::setTraceSink([&](const std::string& line) { traces.push_back(line); });
    run();
    rt::app::setTraceSink([](const std::string&) {});

    for (const auto& name : {Main::RECORD_SETTING, Main::RECORD_SAVE}) {
        EXPECT_EQ(std::filesystem::read_symlink(recordFile(name)), "/proc/self/mem") << name;
        EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [&](const std::string& line) { return line.starts_with(name + " unreadable: "); }))
            << name;
    }
    EXPECT_TRUE(std::find(traces.begin(), traces.end(), "game damaged: the record does not open under the store key") != traces.end());
    EXPECT_EQ(read(Main::RECORD_GAME), record(""));
    std::vector<std::filesystem::path> aside(std::filesystem::directory_iterator(asideFolder()), {});
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), damaged);
}

// A lost key costs the player nothing that could come back: the old records are kept aside.
TEST_F(MainRecordsTest, LostKeyKeepsTheOldRecordsAside) {
    write(Main::RECORD_SETTING, record("<BGM>false</BGM>"));
    write(Main::RECORD_SAVE, record("<game/>"));
    run();
    std::filesystem::remove(rt::fs::Directories::current().userDirectory().root() / rt::store::LocalStore::KEY_FILE_NAME);
    run();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(asideFolder()), {}), 3);
    EXPECT_NE(read(Main::RECORD_SETTING).find("<BGM>true</BGM>"), std::string::npos);
}

}
