/*
 * Feeds finished games into a record object and checks its counters, running means, two ranked
 * tables and XML text form. The update calls for the tables return a rank counted from 1, or 0
 * when the entry does not get in, and the tests then read the public fields. Both tables put the
 * better value first and, among equal values, the older date first, and an update leaves at most
 * ten entries. The stored text is compared with literal strings and also loaded back. Each test
 * builds its own object, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/solitaire/spider/StatisticsData.h"

namespace {

using Entries = std::vector<std::pair<int, double>>;

// Reduces a table to pairs, so that one comparison covers the values, their order and the length.
// It serves the times table too, where score holds the time.
Entries entries(const std::vector<HighScoreData>& table) {
    Entries out;
    for (const auto& e : table) out.emplace_back(e.score, e.date);
    return out;
}

// A full high-score table 9500, 9000, ..., 5000 (ten entries), dated 1000 to 1009.
StatisticsData fullHighScores() {
    StatisticsData data;
    for (int i = 0; i < 10; ++i) data.updateHighScore(9500 - 500 * i, 1000 + i);
    return data;
}

TEST(StatisticsDataTest, CountsGamesWithRunningMeans) {
    StatisticsData data;
    // The arguments are won, moves, time and score. FewestMoves starts at 0, so 0 has to count as
    // no win yet, or 150 could not replace it.
    data.updateStatistics(true, 150, 400000, 9000);
    EXPECT_EQ(data.GamesPlayed, 1);
    EXPECT_EQ(data.GamesWon, 1);
    EXPECT_EQ(data.FewestMoves, 150);
    EXPECT_EQ(data.AverageWinningTime, 400000);
    EXPECT_EQ(data.AverageWinningScore, 9000);

    data.updateStatistics(true, 200, 200000, 8000);   // more moves: the fewest stay
    EXPECT_EQ(data.FewestMoves, 150);
    EXPECT_EQ(data.AverageWinningTime, 300000);
    EXPECT_EQ(data.AverageWinningScore, 8500);

    data.updateStatistics(false, 90, 1000, 1);   // a loss counts the game only
    EXPECT_EQ(data.GamesPlayed, 3);
    EXPECT_EQ(data.GamesWon, 2);
    // 90 is below 150, so this would fail if the moves of a lost game were compared.
    EXPECT_EQ(data.FewestMoves, 150);
    EXPECT_EQ(data.AverageWinningTime, 300000);

    data.updateStatistics(true, 120, 1, 2);
    EXPECT_EQ(data.FewestMoves, 120);
    // The mean runs over the three wins, not the four games: (400000 + 200000 + 1) / 3. The
    // comparison allows a few units in the last place, as a mean updated step by step can round
    // differently.
    EXPECT_DOUBLE_EQ(data.AverageWinningTime, 200000.0 + 1.0 / 3.0);
}

TEST(StatisticsDataTest, CountersAtTheTopOfTheirRangeStayThere) {
    StatisticsData data;
    data.GamesPlayed = 2147483647;
    data.GamesWon = 2147483647;
    // 2147483647 is the top of a 32-bit int, and signed overflow is undefined in C++, so the
    // update has to stop at the limit instead of adding first.
    data.updateStatistics(true, 10, 10, 10);
    EXPECT_EQ(data.GamesPlayed, 2147483647);
    EXPECT_EQ(data.GamesWon, 2147483647);
}

// A rank is one more than the number of strictly better entries, so it can differ from the
// position in the table.
TEST(StatisticsDataTest, CompetitionRanksShareTheFirstOfEqualScores) {
    StatisticsData data;
    EXPECT_EQ(data.updateHighScore(-20, 1), 1);   // an empty table takes anything, even below 0
    data.HighScores.clear();
    EXPECT_EQ(data.updateHighScore(9000, 1), 1);
    EXPECT_EQ(data.updateHighScore(8000, 2), 2);
    EXPECT_EQ(data.updateHighScore(8000, 3), 2);
    EXPECT_EQ(data.updateHighScore(8000, 4), 2);   // stored fourth, ranked with the other two
    EXPECT_EQ(entries(data.HighScores), (Entries{{9000, 1}, {8000, 2}, {8000, 3}, {8000, 4}}));
    // Four entries beat 7000, so it ranks 5; ranks 3 and 4 go unused after the three-way tie at 2.
    EXPECT_EQ(data.updateHighScore(7000, 5), 5);   // the next different score takes its own place
    EXPECT_EQ(data.updateHighScore(9500, 6), 1);
}

TEST(StatisticsDataTest, EqualScoresOrderOlderFirstAcrossYears) {
    StatisticsData data;
    const double recent = 1766700000000;           // late 2025
    // The dates lie 631700000000 ms apart, beyond a 32-bit int, so an order taken from a
    // difference narrowed to int could come out reversed.
    const double older = 1135000000000;            // early 2006
    data.HighScores = {HighScoreData(500, recent)};
    EXPECT_EQ(data.updateHighScore(500, older), 1);
    EXPECT_EQ(entries(data.HighScores), (Entries{{500, older}, {500, recent}}));
}

TEST(StatisticsDataTest, ATieAtTenthPlaceDoesNotEnter) {
    StatisticsData data = fullHighScores();
    const Entries before = entries(data.HighScores);
    // At an equal score the later date, 2000, sorts behind 1009, which would make this the
    // eleventh entry.
    EXPECT_EQ(data.updateHighScore(5000, 2000), 0);
    EXPECT_EQ(entries(data.HighScores), before);

    EXPECT_EQ(data.updateHighScore(5001, 2001), 10);
    ASSERT_EQ(data.HighScores.size(), 10u);
    EXPECT_EQ(data.HighScores.back().score, 5001);

    // Equal to the ninth (5500): enters behind it, shares its rank, and pushes 5001 out.
    EXPECT_EQ(data.updateHighScore(5500, 2002), 9);
    // Eight scores, 9500 to 6000, are better than 5500, hence rank 9 although the entry is stored
    // tenth.
    EXPECT_EQ(data.HighScores.back().score, 5500);
    EXPECT_EQ(data.HighScores.size(), 10u);
}

TEST(StatisticsDataTest, BestTimesRankShortestFirst) {
    StatisticsData data;
    for (int i = 0; i < 10; ++i) data.updateFastTime(150000 + 50000 * i, 1000 + i);   // tenth is 600000
    EXPECT_EQ(data.updateFastTime(600000, 3000), 0);
    EXPECT_EQ(data.FastTimes.back().date, 1009);
    EXPECT_EQ(data.updateFastTime(599999, 3001), 10);
    EXPECT_EQ(data.updateFastTime(150000, 3002), 1);   // equal to the best: shares rank 1
    // Index 0 keeps the older 150000, dated 1000. The new one comes right behind it, and 599999
    // drops out.
    EXPECT_EQ(data.FastTimes[1].date, 3002);
    EXPECT_EQ(data.FastTimes.size(), 10u);
}

TEST(StatisticsDataTest, ALongLoadedTableIsCutAtTheNextEntry) {
    std::string text = "<data>";
    for (int i = 0; i < 12; ++i) text += "<Score Date=\"" + std::to_string(100 + i) + "\">" + std::to_string(1000 * (i + 1)) + "</Score>";
    text += "</data>";
    StatisticsData data;
    ASSERT_TRUE(data.loadFromXml(text));
    // Loading sorts but applies no limit, so code that reads a table right after a load must not
    // count on ten entries at most.
    ASSERT_EQ(data.HighScores.size(), 12u);
    EXPECT_EQ(data.HighScores.front().score, 12000);
    EXPECT_EQ(data.HighScores.back().score, 1000);

    EXPECT_EQ(data.updateHighScore(500, 499), 0);    // below every entry: the table is cut all the same
    EXPECT_EQ(data.HighScores.size(), 10u);
    EXPECT_EQ(data.updateHighScore(2500, 500), 0);   // better than the loaded last, but past the cut
    EXPECT_EQ(data.HighScores.size(), 10u);
    EXPECT_EQ(data.HighScores.back().score, 3000);
    EXPECT_EQ(data.updateHighScore(20000, 501), 1);
    EXPECT_EQ(data.HighScores.size(), 10u);
}

TEST(StatisticsDataTest, ClearingKeepsTheTablesAndEmptyingATableKeepsTheRest) {
    StatisticsData data;
    data.updateStatistics(true, 100, 1000, 900);
    data.updateHighScore(900, 1);
    data.updateFastTime(1000, 1);
    data.clearStatistics();
    EXPECT_EQ(data.GamesPlayed, 0);
    EXPECT_EQ(data.FewestMoves, 0);
    EXPECT_EQ(data.AverageWinningScore, 0);
    EXPECT_EQ(data.HighScores.size(), 1u);
    EXPECT_EQ(data.FastTimes.size(), 1u);

    // Clearing left GamesPlayed at 0, so a game is counted first; otherwise the check below could
    // not tell whether emptying the table had touched the counters.
    data.updateStatistics(false, 1, 1, 1);
    data.HighScores = {};
    EXPECT_EQ(data.GamesPlayed, 1);
    EXPECT_EQ(data.FastTimes.size(), 1u);
}

TEST(StatisticsDataTest, StoredTextIsExact) {
    StatisticsData data;
    data.updateStatistics(true, 150, 1, 9000);
    data.updateStatistics(true, 170, 2, -5);
    data.updateStatistics(false, 3, 3, 3);
    data.updateHighScore(9000, 1766700000000);
    data.updateHighScore(-5, 1766700000001);
    data.updateFastTime(1, 1766700000000);
    data.updateFastTime(2, 1766700000001);
    // The means are (1 + 2) / 2 = 1.5 and (9000 - 5) / 2 = 4497.5. Each Score entry ends in a line
    // break, while the Time entries and the closing tag follow one another without any; a change
    // in that spacing fails here.
    EXPECT_EQ(data.toXml(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<data>\n"
              "<GamesPlayed>3</GamesPlayed>\n"
              "<GamesWon>2</GamesWon>\n"
              "<FewestMoves>150</FewestMoves>\n"
              "<AverageWinningTime>1.5</AverageWinningTime>\n"
              "<AverageWinningScore>4497.5</AverageWinningScore>\n"
              "<Score Date=\"1766700000000\">9000</Score>\n"
              "<Score Date=\"1766700000001\">-5</Score>\n"
              "<Time Date=\"1766700000000\">1</Time><Time Date=\"1766700000001\">2</Time></data>");

    StatisticsData empty;
    empty.AverageWinningTime = 300000;   // whole: no fraction, no exponent
    EXPECT_EQ(empty.toXml(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n<GamesPlayed>0</GamesPlayed>\n<GamesWon>0</GamesWon>\n"
              "<FewestMoves>0</FewestMoves>\n<AverageWinningTime>300000</AverageWinningTime>\n"
              "<AverageWinningScore>0</AverageWinningScore>\n</data>");
}

TEST(StatisticsDataTest, StoredTextReadsBackTheSame) {
    StatisticsData data;
    data.updateStatistics(true, 150, 400000, 9000);
    data.updateStatistics(true, 151, 400001, 9001);
    data.updateStatistics(true, 152, 400003, 9005);   // a mean with a long fraction
    // As a double this is 0.30000000000000004, which takes 17 significant digits to write. The
    // plain EXPECT_EQ below demands the exact value back, so shorter output would fail.
    data.AverageWinningScore = 0.1 + 0.2;
    // Ten entries share three scores: 0 four times, 100 and 200 three times each. The order inside
    // each group rests on the dates, which have to come back exactly as well.
    for (int i = 0; i < 10; ++i) data.updateHighScore(i % 3 * 100, 1766700000000 + i);
    data.updateFastTime(400000, 1135000000000);
    data.updateFastTime(400000, 1766700000000);
    StatisticsData again;
    ASSERT_TRUE(again.loadFromXml(data.toXml()));
    EXPECT_EQ(again.GamesPlayed, 3);
    EXPECT_EQ(again.GamesWon, 3);
    EXPECT_EQ(again.FewestMoves, 150);
    EXPECT_EQ(again.AverageWinningTime, data.AverageWinningTime);
    EXPECT_EQ(again.AverageWinningScore, 0.1 + 0.2);
    EXPECT_EQ(entries(again.HighScores), entries(data.HighScores));
    EXPECT_EQ(entries(again.FastTimes), entries(data.FastTimes));
    EXPECT_EQ(again.toXml(), data.toXml());
}

// Each document holds one bad entry among good ones; only the bad one is left out.
TEST(StatisticsDataTest, BadEntriesAreLeftOut) {
    // The last element is the one expected to load, and the loop knows it by its position, so
    // further bad entries go before it.
    const std::vector<std::string> bad = {
        "<Score>700</Score>",                               // no date
        "<Score Date=\"5\">many</Score>",                    // no number
        "<Score Date=\"nan\">700</Score>",
        "<Score Date=\"NaN\">700</Score>",
        "<Score Date=\"Infinity\">700</Score>",
        "<Score Date=\"1e999\">700</Score>",                 // overflows to infinity
        "<Score Date=\"9e15\">700</Score>",                  // past any clock's date
        "<Score Date=\"soon\">700</Score>",
        "<Score Date=\"5\">99999999999</Score>",             // past a 32-bit score
        "<Score Date=\"5\">0x20</Score>",                    // decimal: reads as 0... and is kept
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        StatisticsData data;
        int skipped = -1;
        // The good entries are written with date 2 ahead of date 1, so the expected order also
        // shows that loading sorts.
        ASSERT_TRUE(data.loadFromXml("<data><Score Date=\"2\">300</Score>" + bad[i] + "<Score Date=\"1\">300</Score></data>", &skipped))
            << bad[i];
        if (i + 1 == bad.size()) {
            EXPECT_EQ(skipped, 0);
            EXPECT_EQ(entries(data.HighScores), (Entries{{300, 1}, {300, 2}, {0, 5}}));
        } else {
            EXPECT_EQ(skipped, 1) << bad[i];
            EXPECT_EQ(entries(data.HighScores), (Entries{{300, 1}, {300, 2}})) << bad[i];
        }
    }
}

TEST(StatisticsDataTest, CountersThatDoNotReadKeepTheirValues) {
    StatisticsData data;
    data.GamesPlayed = 7;
    data.GamesWon = 3;
    data.FewestMoves = 99;
    data.AverageWinningTime = 12;
    data.AverageWinningScore = 34;
    // Each element is judged by itself. 4294967296 is 2 to the 32nd and would turn into 0 if cut
    // to 32 bits; 88 is taken because leading space and trailing words are ignored.
    ASSERT_TRUE(data.loadFromXml("<data><GamesPlayed>lots</GamesPlayed><GamesWon>4294967296</GamesWon>"
                                 "<FewestMoves> 88 moves</FewestMoves><AverageWinningTime>inf</AverageWinningTime>"
                                 "<AverageWinningScore>1e400</AverageWinningScore></data>"));
    EXPECT_EQ(data.GamesPlayed, 7);
    EXPECT_EQ(data.GamesWon, 3);
    EXPECT_EQ(data.FewestMoves, 88);
    EXPECT_EQ(data.AverageWinningTime, 12);
    EXPECT_EQ(data.AverageWinningScore, 34);

    // The load succeeds although neither value is taken: its result speaks for the XML, not for
    // the fields.
    ASSERT_TRUE(data.loadFromXml("<data><GamesWon>-1</GamesWon><FewestMoves>-5</FewestMoves></data>"));   // counts are never below 0
    EXPECT_EQ(data.GamesWon, 3);
    EXPECT_EQ(data.FewestMoves, 88);
}

TEST(StatisticsDataTest, TextThatIsNotXmlChangesNothing) {
    StatisticsData data;
    data.updateStatistics(true, 100, 1000, 900);
    data.updateHighScore(900, 1);
    const std::string before = data.toXml();
    // Two of the texts hold a readable value ahead of their error, so nothing may be applied until
    // the whole text has parsed.
    for (const char* text : {"", "<data><GamesPlayed>5</GamesPlayed>", "not xml", "<data><Score Date=\"1\">5</Score></dat>"}) {
        EXPECT_FALSE(data.loadFromXml(text)) << text;
        EXPECT_EQ(data.toXml(), before) << text;
    }
}

}
