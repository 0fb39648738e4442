/*
 * Checks how the three per-level statistics records travel between memory and the local store. The
 * fixture points the current directories at a scratch home, so a save or load without an argument
 * works on that home, and it collects trace lines so that a test can tell a quiet load from a
 * reported one. The tests change records through references, save them, blank the memory and load
 * again, or plant bad text first and see what survives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/solitaire/spider/StatisticsView.h"
#include "rt/app/Application.h"
#include "rt/fs/Directories.h"
#include "rt/store/LocalStore.h"
#include "support/TestPaths.h"

namespace {

// The three level records over a store in a scratch home, with the trace kept for reading.
class StatisticsViewTest : public ::testing::Test {
protected:
    // The home is set before anything else because the stores are found through the current
    // directories. The records are reached through static calls and outlast a fixture, so each
    // test blanks them to shed the values of the one before.
    StatisticsViewTest() : home(testpaths::scratchDir("levels")) {
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, home));
        rt::app::setTraceSink([this](const std::string& line) { traced.push_back(line); });
        for (int level = 1; level <= 3; ++level) StatisticsView::getRecord(level) = StatisticsData();
    }
    // The sink captures this fixture, so it has to go before the fixture does; a later trace would
    // otherwise write into a dead vector.
    ~StatisticsViewTest() override { rt::app::setTraceSink(nullptr); }

    rt::store::LocalStore store() const { return rt::store::LocalStore(rt::fs::Directories::current().userDirectory().root()); }
    std::string read(const std::string& name) const {
        auto item = store().getItem(name);
        return item.hasValue() ? item.text() : "<missing>";
    }
    // A failed ASSERT leaves only this helper, so the calling test still runs on after it.
    void write(const std::string& name, const std::string& text) const { ASSERT_TRUE(store().setItem(name, text)); }
    bool tracedAbout(const std::string& part) const {
        for (const auto& line : traced)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path home;
    std::vector<std::string> traced;
};

TEST_F(StatisticsViewTest, LevelsSaveUnderTheirOwnNamesAndLoadBack) {
    StatisticsView::getRecord(1).updateStatistics(true, 120, 300000, 8000);
    StatisticsView::getRecord(1).updateHighScore(8000, 1766700000000);
    StatisticsView::getRecord(3).updateStatistics(false, 5, 5, 5);
    StatisticsView::saveToStorage();
    EXPECT_EQ(read("myrecord1"), StatisticsView::getRecord(1).toXml());
    EXPECT_EQ(read("myrecord2"), StatisticsData().toXml());
    EXPECT_NE(read("myrecord3").find("<GamesPlayed>1</GamesPlayed>"), std::string::npos);

    // Blanking memory between save and load proves that the values checked below come from the
    // store.
    for (int level = 1; level <= 3; ++level) StatisticsView::getRecord(level) = StatisticsData();
    StatisticsView::loadFromStorage();
    EXPECT_EQ(StatisticsView::getRecord(1).FewestMoves, 120);
    ASSERT_EQ(StatisticsView::getRecord(1).HighScores.size(), 1u);
    EXPECT_EQ(StatisticsView::getRecord(1).HighScores[0].date, 1766700000000);
    EXPECT_EQ(StatisticsView::getRecord(3).GamesPlayed, 1);
    EXPECT_FALSE(tracedAbout("myrecord"));
}

TEST_F(StatisticsViewTest, ADamagedRecordChangesNothingAndIsTraced) {
    // The text breaks off inside GamesWon, after a readable GamesPlayed of 40. Level 1 must keep
    // its 4, so nothing read before the break may reach the record.
    write("myrecord1", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n<GamesPlayed>40</GamesPlayed>\n<GamesWon>");
    // One bad entry costs only itself: the score dated "x" is dropped and counted as 1 unreadable,
    // while the score 7 dated 3 is kept.
    write("myrecord2", "<data><GamesPlayed>9</GamesPlayed><Score Date=\"x\">1</Score><Score Date=\"3\">7</Score></data>");
    // A record file that is not sealed by this store's key.
    std::ofstream(store().recordPath("myrecord3"), std::ios::binary) << "not a sealed record";
    // Values other than zero tell a record left alone from one reset to fresh.
    StatisticsView::getRecord(1).GamesPlayed = 4;
    StatisticsView::getRecord(3).GamesPlayed = 6;

    StatisticsView::loadFromStorage();
    EXPECT_EQ(StatisticsView::getRecord(1).GamesPlayed, 4);
    EXPECT_EQ(StatisticsView::getRecord(2).GamesPlayed, 9);   // the other levels load all the same
    ASSERT_EQ(StatisticsView::getRecord(2).HighScores.size(), 1u);
    EXPECT_EQ(StatisticsView::getRecord(2).HighScores[0].score, 7);
    EXPECT_EQ(StatisticsView::getRecord(3).GamesPlayed, 6);
    EXPECT_TRUE(tracedAbout("myrecord1: the record is damaged"));
    EXPECT_TRUE(tracedAbout("myrecord2: 1 unreadable entries"));
    EXPECT_TRUE(tracedAbout("myrecord3: the record cannot be read back"));
}

TEST_F(StatisticsViewTest, NoStoredRecordsKeepAFreshStart) {
    StatisticsView::loadFromStorage();
    EXPECT_EQ(StatisticsView::getRecord(2).toXml(), StatisticsData().toXml());
    EXPECT_FALSE(tracedAbout("myrecord"));
}

TEST_F(StatisticsViewTest, WithoutAStoreRecordsLiveForTheRunOnly) {
    // An application folder below a plain file cannot hold a store.
    std::ofstream(home / "file") << "x";
    rt::store::LocalStore none(home / "file" / "app");
    ASSERT_FALSE(none.isSupported());
    // The count of 1 must outlast both calls: a load that finds no store may not blank what is in
    // memory.
    StatisticsView::getRecord(1).updateStatistics(false, 1, 1, 1);
    StatisticsView::saveToStorage(none);
    StatisticsView::loadFromStorage(none);
    EXPECT_EQ(StatisticsView::getRecord(1).GamesPlayed, 1);
    EXPECT_FALSE(tracedAbout("myrecord"));
}

TEST_F(StatisticsViewTest, OnlyTheThreeLevelsHaveRecords) {
    EXPECT_THROW(StatisticsView::getRecord(0), std::out_of_range);
    EXPECT_THROW(StatisticsView::getRecord(4), std::out_of_range);
    EXPECT_EQ(StatisticsView::recordName(2), "myrecord2");
}

}
