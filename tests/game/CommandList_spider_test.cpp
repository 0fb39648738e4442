/*
 * Runs the Spider command through its start, the recovery of a stored game and its configuration.
 * A record travels as text: playedGameLines plays a game and writes it, recordOf wraps it, the
 * test puts it in playStatus, and the command empties playStatus when it takes the record up. On
 * the fixture's list the four start frames of the list come first, so the command's sixth update
 * falls in frame 10; tests that build their own command call its update directly and need six.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/ScrBase.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "game/solitaire/spider/SpiderTesting.h"
#include "rt/fs/Directories.h"
#include "rt/tween/Juggler.h"
#include "rt/xml/Document.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

// The list as the shell builds it: one Spider command for every role, no music of its own.
class SpiderListTest : public ::testing::Test {
protected:
    // The home directory has to be switched before list.add constructs the command. If the ASSERT
    // below fails, the test body does not run, so the tests can use spider without a null check.
    void SetUp() override {
        // The records it loads at construction come from a scratch home, never the user's.
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("spider_list")));
        GameScreen::scrBase = std::make_shared<ScrBase>();
        list.gameSetting->title = "Spider";
        spider = std::dynamic_pointer_cast<ComSpiderSolitaire>(list.add(CommandList::COMMANDTYPE_SPIDERSOLITAIRE));
        ASSERT_NE(spider, nullptr);
        // Without this the list would wait in its start step for the music lead-in, and the frame
        // numbers in the tests would not hold.
        list.notStartBGM = true;
        list.commandInConfig = spider.get();
    }
    // Tweens run on one shared juggler, so leftovers are purged here before the screen is reset;
    // they would otherwise carry over into the next test.
    void TearDown() override {
        rt::tween::Juggler::main().purge();
        GameScreen::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) list.update(16);
    }
    // The save overwrites list.playStatus. A record still waiting there is replaced by "none", and
    // the caller has to put it back if the command is to find it.
    std::string savedRecord() {
        list.savePlayStatus();
        return list.playStatus;
    }

    testsupport::Harness harness;
    CommandList list;
    std::shared_ptr<ComSpiderSolitaire> spider;
};

// Frames 1 to 4 belong to the list's own start, so the screen stays black. Frame 5 brings the
// command's first update, which clears it. Resizing is still locked after frame 6 and open after
// frame 7; by frame 10 the command idles, with no game to save.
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

// The stored record of a game with undo records: two rows dealt and a move, when one is legal.
std::string playedGameLines() {
    SpiderGame game(spidertest::seededSource(11));
    game.newDeal(2);
    game.dealRow();
    game.dealRow();
    if (const auto moves = spidertest::legalMoves(game.table()); !moves.empty()) game.moveRun(moves[0].first, moves[0].second);
    // Settled before it is written, so the restored game goes straight to STEP_MAIN and not
    // through STEP_OPENCARD.
    game.settle();
    game.addPlayTime(65432);
    return SpiderSaveDocument::write(game.state());
}

std::string recordOf(const std::string& lines) {
    return std::string(rt::xml::Document::DECLARATION) + "\n<data>" + lines + "</data>";
}

// Changes the first match only, on a copy, so the source text stays intact for the next case. A
// text that is not found throws, because the case would otherwise run on an undamaged record.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::invalid_argument("no " + from + " in the record");
    return text.replace(at, from.size(), to);
}

TEST_F(SpiderListTest, StoredGameSurvivesStartAndSave) {
    const std::string lines = playedGameLines();
    list.playStatus = recordOf(lines);
    const std::string stored = list.playStatus;
    list.rewind();
    int frame = 0;
    // Counts the frames until the command empties playStatus. The save inside the loop turns it
    // into "none", so the stored record is put back before the next update. The break in the tenth
    // pass leaves frame at 9, hence the + 1 below; a record not taken up would give 21.
    for (; frame < 20 && !list.playStatus.empty(); ++frame) {
        list.update(16);
        if (list.playStatus.empty()) break;
        EXPECT_EQ(savedRecord(), "none") << "frame " << frame + 1 << ": not taken up yet, the stored record stays";
        list.playStatus = stored;
    }
    EXPECT_EQ(frame + 1, 10) << "taken up at the game's prepare-stage step";
    EXPECT_EQ(spider->currentStep(), ComSpiderSolitaire::STEP_STARTGAME);
    EXPECT_EQ(spider->playStatus(), lines) << "saved as it stands while the game starts";
    list.update(16);
    EXPECT_EQ(spider->currentStep(), ComSpiderSolitaire::STEP_MAIN) << "the next frame starts the game";
    EXPECT_EQ(spider->playing(), ComSpiderSolitaire::PLAYING_PLAY);
    EXPECT_EQ(list.playStatus, "") << "taken up";
    EXPECT_EQ(savedRecord(), lines);
    EXPECT_EQ(list.level, 2);
}

// Each kind of damage gives an ordinary new deal, and nothing of the record is left.
TEST_F(SpiderListTest, DamagedStoredGamesGiveANewDeal) {
    const std::string lines = playedGameLines();
    const auto lineAt = [&lines](size_t at) { return lines.substr(at, lines.find('\n', at) + 1 - at); };
    // Cuts out the whole attribute, such as id="37"; the + 1 keeps the closing quote in front of
    // backside.
    const auto idOf = [](const std::string& line) { return line.substr(line.find("id=\""), line.find("\" backside") + 1 - line.find("id=\"")); };
    const std::string firstTableau = lineAt(lines.find("<tableau "));
    const std::string secondTableau = lineAt(lines.find("<tableau ") + firstTableau.size());
    const std::string firstId = idOf(firstTableau), secondId = idOf(secondTableau);
    const std::string time = "time=\"65432\"";
    const std::string seqCard = "<card type=\"stock\"";
    const std::string stockPlace = lineAt(lines.find(seqCard));
    struct Case {
        const char* damage;
        std::string record;
    };
    // The 104 cards have ids below 104 and the columns run from 0 to 9, so id 104 and column 10
    // are each the first value outside. The level is not under the digest, as the next test shows,
    // so "x" is refused because it is no number.
    const std::vector<Case> cases = {
        {"bad digest", recordOf(replaced(lines, "<code>", "<code>0"))},
        {"no digest", recordOf(replaced(lines, "<code>", "<kode>"))},
        {"changed time", recordOf(replaced(lines, time, "time=\"65433\""))},
        {"changed moves", recordOf(replaced(lines, "moves=\"", "moves=\"1"))},
        {"missing card", recordOf(replaced(lines, firstTableau, ""))},
        {"duplicate card", recordOf(replaced(lines, secondTableau, replaced(secondTableau, secondId, firstId)))},
        {"id out of range", recordOf(replaced(lines, firstTableau, replaced(firstTableau, firstId, "id=\"104\"")))},
        {"id no number", recordOf(replaced(lines, firstTableau, replaced(firstTableau, firstId, "id=\"x\"")))},
        {"deck id out of range", recordOf(replaced(lines, "<card id=\"", "<card id=\"999"))},
        {"bad column", recordOf(replaced(lines, "<tableau column=\"0\"", "<tableau column=\"10\""))},
        {"undo record of another pile", recordOf(replaced(lines, seqCard, "<card type=\"foundation\""))},
        {"undo record of a stock that is none", recordOf(replaced(lines, stockPlace, replaced(stockPlace, "column=\"0\"", "column=\"3\"")))},
        {"undo record past the pile", recordOf(replaced(lines, "index=\"", "index=\"9"))},
        {"undo record of another card", recordOf(replaced(lines, seqCard + " id=\"", seqCard + " id=\"1"))},
        {"level x", recordOf(replaced(lines, "level=\"2\"", "level=\"x\""))},
        {"truncated", recordOf(lines).substr(0, recordOf(lines).size() / 2)},
        {"no data element", replaced(recordOf(lines), "<data>", "<save>")},
        {"not XML", "not xml"},
    };
    // The command is not added to its list but updated directly, so the list's start frames fall
    // away. Level 0 is set first, so the 1 found afterwards must have been written during the
    // start. The checks are the same for each case, whichever rule turned the record down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        CommandList fresh;
        fresh.level = 0;
        ComSpiderSolitaire com(&fresh);
        fresh.playStatus = c.record;
        for (int i = 0; i < 6; ++i) com.update();
        // A new deal holds STEP_STARTGAME as the stored step while its cards fly; a restored game,
        // without flights, has it as the current step.
        EXPECT_EQ(com.storedStep(), ComSpiderSolitaire::STEP_STARTGAME) << "a new game is dealt";
        EXPECT_EQ(com.cards().size(), 104u);
        EXPECT_EQ(com.game().table().stock.size(), 50u);
        EXPECT_TRUE(com.sequences().empty());
        EXPECT_EQ(com.game().counters(), SpiderCounters{});
        EXPECT_EQ(fresh.level, 1) << "the first start's level";
        EXPECT_EQ(fresh.playStatus, "") << "consumed";
        EXPECT_EQ(com.playStatus(), "") << "nothing in play while the deal flies";
    }
}

// What the record's check code does not cover is taken as it stands; the level is clamped.
TEST_F(SpiderListTest, StoredGamesOutsideTheCheckCodeAreRestored) {
    const std::string lines = playedGameLines();
    struct Case {
        std::string record;
        int level;
        int jokerBadges;
    };
    // Levels are brought into 1 to 3: 7 becomes 3 and 0 becomes 1. The toolbar shows three jokers
    // less the used ones, not below zero: 2 used leave 1, and 5 used leave 0. The digest in these
    // records is still the old one.
    const std::vector<Case> cases = {
        {recordOf(replaced(lines, "hints=\"0\"", "hints=\"9\"")), 2, 3},
        {recordOf(replaced(lines, "score=\"", "score=\"1")), 2, 3},
        {recordOf(replaced(lines, "level=\"2\"", "level=\"7\"")), 3, 3},
        {recordOf(replaced(lines, "level=\"2\"", "level=\"0\"")), 1, 3},
        {recordOf(replaced(lines, "usedJokers=\"0\"", "usedJokers=\"2\"")), 2, 1},
        {recordOf(replaced(lines, "usedJokers=\"0\"", "usedJokers=\"5\"")), 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.substr(0, 160));
        CommandList fresh;
        ComSpiderSolitaire com(&fresh);
        fresh.playStatus = c.record;
        for (int i = 0; i < 6; ++i) com.update();
        EXPECT_EQ(com.currentStep(), ComSpiderSolitaire::STEP_STARTGAME) << "restored";
        EXPECT_EQ(fresh.level, c.level);
        EXPECT_EQ(com.game().level(), c.level);
        EXPECT_EQ(int(com.toolbarJokers().size()), c.jokerBadges);
        EXPECT_EQ(com.usedJoker(), com.game().counters().usedJoker);
        EXPECT_EQ(com.tweenCount(), 0) << "no flights";
        com.update();
        EXPECT_EQ(com.currentStep(), ComSpiderSolitaire::STEP_MAIN);
    }
}

// Saved while the cards of a move were still in the air, before the complete run went.
TEST_F(SpiderListTest, AStoredGameSavedBeforeItsTableSettledSettlesOnceStarted) {
    SpiderGame game = spidertest::runReadyGame();
    ASSERT_TRUE(game.moveRun(game.table().tableaus[6].back().id, 9));
    ASSERT_FALSE(game.isSettled());
    CommandList fresh;
    ComSpiderSolitaire com(&fresh);
    fresh.playStatus = recordOf(SpiderSaveDocument::write(game.state()));
    // Six updates take the record up and the seventh starts the game, which finds the table
    // unsettled and goes to STEP_OPENCARD instead of STEP_MAIN. The limit turns a wrong step into
    // a failed assertion, not an endless loop.
    for (int i = 0; i < 7 && com.currentStep() != ComSpiderSolitaire::STEP_OPENCARD; ++i) com.update();
    ASSERT_EQ(com.currentStep(), ComSpiderSolitaire::STEP_OPENCARD) << "settling, as after the move";
    EXPECT_EQ(com.playing(), ComSpiderSolitaire::PLAYING_PLAY);
    for (int i = 0; i < 3 && com.game().table().waste.empty(); ++i) com.update();
    EXPECT_EQ(com.game().table().waste.size(), 13u) << "the run goes to the waste";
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

    // Mixes usable, unusable and missing values. The unreadable numbers left and loud keep the old
    // values, 3x is read as 3 from its leading digit, and the missing elements stay as they were.
    // The boolean yes counts as false, so slideSelection changes although its value was true
    // before.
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
    // Loading also hands the volume on to the screen. 0.25 is exact in binary, so comparing for
    // equality is sound.
    EXPECT_EQ(GameScreen::directBGMVolume(), 0.25);
}

}
