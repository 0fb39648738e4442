#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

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

// A game that takes up the stored game on its first update and then fails. Asked afterwards, it
// would report no game in play, which would remove the stored game.
class FailingGame : public Command {
public:
    using Command::Command;
    std::string playStatus() const override { return ""; }
    void update() override {
        if (++updates == 1) {
            owner()->playStatus.clear();
            return;
        }
        throw std::runtime_error("broken");
    }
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
                          Case{record("one\ntwo"), record(record("one\ntwo"))}}) {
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
    testsupport::Harness harness;
    Main main(harness.app());
    auto game = std::make_shared<FailingGame>(GameScreen::commands);
    GameScreen::commands->items.insert(GameScreen::commands->items.begin(), game);
    harness.step(16, 10);
    ASSERT_GE(game->updates, 2);
    ASSERT_TRUE(GameScreen::commands->stoppedByError());
    harness.deactivate();
    EXPECT_EQ(read(Main::RECORD_SAVE), record("<game/>"));
}

}
