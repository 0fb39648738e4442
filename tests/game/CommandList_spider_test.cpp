#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/ScrBase.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "rt/fs/Directories.h"
#include "rt/tween/Juggler.h"
#include "rt/xml/Document.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

// The list as the shell builds it: one Spider command for every role, no music of its own.
class SpiderListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The records it loads at construction come from a scratch home, never the user's.
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("spider_list")));
        GameScreen::scrBase = std::make_shared<ScrBase>();
        list.gameSetting->title = "Spider";
        spider = std::dynamic_pointer_cast<ComSpiderSolitaire>(list.add(CommandList::COMMANDTYPE_SPIDERSOLITAIRE));
        ASSERT_NE(spider, nullptr);
        list.notStartBGM = true;
        list.commandInConfig = spider.get();
    }
    void TearDown() override {
        rt::tween::Juggler::main().purge();
        GameScreen::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) list.update(16);
    }
    std::string savedRecord() {
        list.savePlayStatus();
        return list.playStatus;
    }

    testsupport::Harness harness;
    CommandList list;
    std::shared_ptr<ComSpiderSolitaire> spider;
};

TEST_F(SpiderListTest, FirstUpdateClearsTheOverlayAndResizesWaitForTheTable) {
    EXPECT_FALSE(list.scrSizeChangeable) << "held back from construction";
    list.rewind();
    frames(4);
    EXPECT_EQ(GameScreen::scrBase->blackLevel(), 1);
    frames(1);
    EXPECT_EQ(GameScreen::scrBase->blackLevel(), 0);
    frames(1);
    EXPECT_FALSE(list.scrSizeChangeable);
    frames(1);
    EXPECT_TRUE(list.scrSizeChangeable) << "once the table background stands";
    frames(3);
    EXPECT_EQ(spider->currentStep(), ComSpiderSolitaire::STEP_IDLE) << "the empty table waits for a choice";
    EXPECT_EQ(savedRecord(), "");
}

TEST_F(SpiderListTest, StoredGameSurvivesStartAndSave) {
    list.playStatus = std::string(rt::xml::Document::DECLARATION) +
                      "\n<data><status time=\"5\" moves=\"2\" />\n<code>x</code>\n<card id=\"3\" />\n</data>";
    const std::string stored = list.playStatus;
    list.rewind();
    int frame = 0;
    for (; frame < 20 && !list.playStatus.empty(); ++frame) {
        list.update(16);
        if (list.playStatus.empty()) break;
        EXPECT_EQ(savedRecord(), "none") << "frame " << frame + 1 << ": not taken up yet, the stored record stays";
        list.playStatus = stored;
    }
    EXPECT_EQ(frame + 1, 10) << "taken up at the game's prepare-stage step";
    EXPECT_EQ(spider->playStatus(), "<status time=\"5\" moves=\"2\" />\n<code>x</code>\n<card id=\"3\" />\n")
        << "kept while the game starts";
    list.update(16);
    EXPECT_EQ(spider->currentStep(), ComSpiderSolitaire::STEP_MAIN) << "the next frame starts the game";
    EXPECT_EQ(spider->playing(), ComSpiderSolitaire::PLAYING_PLAY);
    EXPECT_EQ(list.playStatus, "") << "taken up";
    EXPECT_EQ(savedRecord(), "<status time=\"5\" moves=\"2\" />\n<code>x</code>\n<card id=\"3\" />\n");
}

TEST_F(SpiderListTest, UnusableStoredGameGivesANewDeal) {
    for (const char* stored : {"not xml", "<data><card id=\"1\" /></data>", "<save><status /></save>"}) {
        CommandList fresh;
        ComSpiderSolitaire com(&fresh);
        fresh.playStatus = stored;
        for (int i = 0; i < 6; ++i) com.update();
        EXPECT_EQ(com.storedStep(), ComSpiderSolitaire::STEP_STARTGAME) << stored << ": a new game is dealt";
        EXPECT_EQ(com.cards().size(), 104u) << stored;
        EXPECT_EQ(com.playStatus(), "") << stored;
        EXPECT_EQ(fresh.playStatus, "") << stored;
    }
}

TEST_F(SpiderListTest, ConfigurationWritesNineElementsAndReadsWhatIsUsable) {
    std::vector<std::string> defaults;
    spider->saveConfigToArray(defaults);
    EXPECT_EQ(defaults, (std::vector<std::string>{
                            "<layout>1</layout>", "<smartCardLayout>false</smartCardLayout>",
                            "<slideSelection>true</slideSelection>", "<undoWithBackButton>true</undoWithBackButton>",
                            "<showHideToolbarByTouchScreen>true</showHideToolbarByTouchScreen>",
                            "<bgmVolume>0.5</bgmVolume>", "<seVolume>0.5</seVolume>", "<wallpaper>-8</wallpaper>",
                            "<cardback>0</cardback>"}));

    auto doc = rt::xml::Document::parse(
        "<data><BGM>true</BGM><layout>left</layout><smartCardLayout>true</smartCardLayout>"
        "<slideSelection>yes</slideSelection><bgmVolume>0.25</bgmVolume><seVolume>loud</seVolume>"
        "<wallpaper>12</wallpaper><cardback>3x</cardback></data>");
    list.commandInConfig->loadConfigFromXml(doc);
    std::vector<std::string> loaded;
    spider->saveConfigToArray(loaded);
    EXPECT_EQ(loaded, (std::vector<std::string>{
                          "<layout>1</layout>", "<smartCardLayout>true</smartCardLayout>",
                          "<slideSelection>false</slideSelection>", "<undoWithBackButton>true</undoWithBackButton>",
                          "<showHideToolbarByTouchScreen>true</showHideToolbarByTouchScreen>",
                          "<bgmVolume>0.25</bgmVolume>", "<seVolume>0.5</seVolume>", "<wallpaper>12</wallpaper>",
                          "<cardback>3</cardback>"}));
    EXPECT_EQ(GameScreen::directBGMVolume(), 0.25);
}

}
