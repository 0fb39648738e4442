/*
 * Tests how a ranking server's XML reply is turned into decisions and texts. ScoreReply::read
 * either yields a document or refuses the text, and qualifies, messages and rank then work on that
 * document's elements. Missing, malformed and oversized numbers are part of the contract, so many
 * cases feed them in on purpose. The excerpt cases work on the raw reply text and need no
 * document.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ScoreReply.h"

namespace {

// Wraps the given elements in a root and asks whether the score ranks. EXPECT_TRUE does not stop
// the function, so the return checks doc again before using it; a reply that fails to parse counts
// as not ranking.
bool qualifies(const std::string& children, int score) {
    auto doc = ScoreReply::read("<score>" + children + "</score>");
    EXPECT_TRUE(doc) << children;
    return doc && ScoreReply::qualifies(doc->root(), score);
}

// Boards that take nothing, so that a case can look at one board alone.
const std::string SHUT_TOTAL = "<my_total>-1</my_total>";
// A personal best of -1 closes a board to every score, even 1000000 in the table below.
const std::string SHUT_WEEKLY = "<my_weekly>-1</my_weekly>";
const std::string SHUT_DAILY = "<my_daily>-1</my_daily>";

// A score ranks when at least one board takes it. A board takes it if it beats the player's own
// best there and the board either has room (num below capa) or has a lowest entry that the score
// beats. Both comparisons are strict: 3000 against a minimum of 3000 fails, and 3001 passes.
TEST(ScoreReply, WhetherAScoreRanks) {
    struct Case {
        std::string children;
        int score;
        bool ranks;
    };
    const std::string onlyDaily = SHUT_TOTAL + SHUT_WEEKLY;
    const std::string fullDaily = onlyDaily + "<min_daily>3000</min_daily><num_daily>20</num_daily>";
    // With capa 5 the limit becomes 10, so 9 entries leave room and 20 do not. With capa 50, 49
    // entries leave room and 50 do not. A personal best of 700 blocks a score of 700 although the
    // board's minimum is only 9.
    const Case cases[] = {
        {"", 0, true},   // nothing known: every board has room
        {"<my_total>5000</my_total><my_weekly>5000</my_weekly><my_daily>5000</my_daily>", 5000, false},
        {"<my_total>5000</my_total><my_weekly>5000</my_weekly><my_daily>5000</my_daily>", 5001, true},
        {fullDaily, 3000, false},
        {fullDaily, 3001, true},
        {SHUT_WEEKLY + SHUT_DAILY + "<min_total>900</min_total><num_total>19</num_total>", 1, true},
        {SHUT_TOTAL + SHUT_DAILY + "<min_weekly>900</min_weekly><num_weekly>20</num_weekly>", 901, true},
        {SHUT_TOTAL + SHUT_DAILY + "<my_weekly>700</my_weekly><min_weekly>9</min_weekly>", 700, false},
        // The capacity is at least 10; a capacity that is no number is the usual 20.
        {fullDaily + "<capa>5</capa>", 1, false},
        {onlyDaily + "<min_daily>3000</min_daily><num_daily>9</num_daily><capa>5</capa>", 1, true},
        {onlyDaily + "<min_daily>3000</min_daily><num_daily>49</num_daily><capa>50</capa>", 1, true},
        {onlyDaily + "<min_daily>3000</min_daily><num_daily>50</num_daily><capa>50</capa>", 1, false},
        {onlyDaily + "<min_daily>3000</min_daily><num_daily>19</num_daily><capa>many</capa>", 1, true},
        {SHUT_TOTAL + SHUT_WEEKLY + SHUT_DAILY, 1000000, false},
        // Leading integers: "12abc" is 12, "abc" 0, and digits past 64 bits stay the largest number.
        {onlyDaily + "<min_daily>12abc</min_daily><num_daily>20</num_daily>", 13, true},
        {onlyDaily + "<min_daily>abc</min_daily><num_daily>20</num_daily>", 1, true},
        {onlyDaily + "<min_daily>99999999999999999999999</min_daily><num_daily>20</num_daily>", 2147483647, false},
        {onlyDaily + "<my_daily>-99999999999999999999999</my_daily>", 2147483647, false},
    };
    for (const auto& c : cases) EXPECT_EQ(qualifies(c.children, c.score), c.ranks) << c.children << " / " << c.score;
}

TEST(ScoreReply, OnlyTheServersXmlIsAReply) {
    // Covers blank text, unparsable text, an element that is never closed, and HTML pages such as
    // a login page sent in place of the reply. The last one is well-formed apart from its
    // upper-case tag, so the root's case must not matter.
    for (const char* text : {"", "   ", "not xml", "<score><min_daily>1</score>",
                             "<html><body><p>Sign in to the hotel network</p></body></html>",
                             "<!DOCTYPE html><HTML><head><title>Wi-Fi</title></head></HTML>"}) {
        EXPECT_FALSE(ScoreReply::read(text)) << text;
    }
    // An empty root element is enough: a reply without any children is still a reply.
    EXPECT_TRUE(ScoreReply::read("<?xml version=\"1.0\"?><score/>"));
    // A document type is never read, so its entities expand to nothing of theirs.
    auto doc = ScoreReply::read("<!DOCTYPE r [<!ENTITY big \"EXPANDED\">]><r><error>&big;</error></r>");
    // Refusing the text and reading it without the entity are both accepted, hence the if instead
    // of an assertion.
    if (doc) {
        EXPECT_EQ(doc->root().child("error").text().find("EXPANDED"), std::string::npos);
    }
}

TEST(ScoreReply, RecordAndRankLinesInBothLanguages) {
    auto doc = ScoreReply::read(
        "<r><game/><upscore/><newscore/><rank_daily>1</rank_daily><rank_weekly>3</rank_weekly>"
        "<rank_total>112</rank_total></r>");
    ASSERT_TRUE(doc);
    // When upscore and newscore are both present, only the first-clear line appears. The suffix
    // follows English rules, so 112 takes "th" although it ends in 2, while 21 below takes "st".
    EXPECT_EQ(ScoreReply::messages(doc->root(), true),
              (std::vector<std::string>{"You've completed the game for the first time!",
                                        "You've ranked 1st in this daily ranking!",
                                        "You've ranked 3rd in this weekly ranking!",
                                        "You've ranked 112th in the overall ranking!"}));
    EXPECT_EQ(ScoreReply::messages(doc->root(), false),
              (std::vector<std::string>{"初クリア！", "24時間ランキング第1位に入りました！", "週間ランキング第3位に入りました！",
                                        "総合ランキング第112位に入りました！"}));

    auto up = ScoreReply::read("<r><game/><upscore/><rank_total>21</rank_total><rank_weekly>x</rank_weekly></r>");
    ASSERT_TRUE(up);
    // Lines come out as record, daily, weekly, overall, whatever the order in the XML: here
    // rank_total stands before rank_weekly. A rank that is no number is reported as 0, and an
    // absent one gives no line.
    EXPECT_EQ(ScoreReply::messages(up->root(), true),
              (std::vector<std::string>{"You've broken your own record!", "You've ranked 0th in this weekly ranking!",
                                        "You've ranked 21st in the overall ranking!"}));
    auto none = ScoreReply::read("<r><game/></r>");
    EXPECT_TRUE(ScoreReply::messages(none->root(), true).empty());
}

// Values beyond int are pinned to the nearest limit instead of wrapping round. Leading spaces and
// trailing letters are ignored, so " 42nd" is 42, and text without digits or a missing element
// gives 0.
TEST(ScoreReply, RanksStayInsideThirtyTwoBits) {
    auto doc = ScoreReply::read("<r><a>99999999999</a><b>-99999999999</b><c> 42nd</c><d>no</d></r>");
    ASSERT_TRUE(doc);
    EXPECT_EQ(ScoreReply::rank(doc->root().child("a")), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int cannot be
    // spelled as a single negated int literal.
    EXPECT_EQ(ScoreReply::rank(doc->root().child("b")), -2147483647 - 1);
    EXPECT_EQ(ScoreReply::rank(doc->root().child("c")), 42);
    EXPECT_EQ(ScoreReply::rank(doc->root().child("d")), 0);
    EXPECT_EQ(ScoreReply::rank(doc->root().child("missing")), 0);
}

}

TEST(ScoreReply, AnExcerptIsTheFirstCharactersAndTheSizeWhenCut) {
    const std::string wide = "世";   // three bytes, one character
    struct Case {
        std::string reply;
        std::string excerpt;
    };
    // The limit is 200 characters, while the size in brackets counts bytes. In the mixed case 199
    // letters and one wide character make 200 and are kept whole, and the full reply is 199 + 3 +
    // 3 = 205 bytes.
    const std::vector<Case> cases = {
        {"<result/>", "<result/>"},
        {std::string(200, 'a'), std::string(200, 'a')},
        {std::string(201, 'a'), std::string(200, 'a') + "... (201 bytes)"},
        {std::string(199, 'a') + wide + wide, std::string(199, 'a') + wide + "... (205 bytes)"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ScoreReply::excerpt(c.reply), c.excerpt) << c.reply.size();
}
