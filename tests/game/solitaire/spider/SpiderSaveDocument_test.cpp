/*
 * Checks that a Spider game survives being written as text and read back, with its piles, counters
 * and undo records. Writing gives bare lines, which the tests wrap in an XML record before
 * reading; a reading yields a state or a problem, and the state must then pass the game's own
 * check on restore. The check code covers the time and moves as written, so a test that alters
 * either has to make a new code. Later tests push counters outside their range and play on from
 * there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/solitaire/spider/SpiderGame.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "game/solitaire/spider/SpiderScore.h"
#include "rt/codec/Md5.h"
#include "rt/xml/Document.h"
#include "SpiderTesting.h"

namespace {

// The written lines have no root of their own, so the declaration and a data element are put round
// them to make a document that can be read.
std::string record(const std::string& lines) { return std::string(rt::xml::Document::DECLARATION) + "\n<data>" + lines + "</data>"; }

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // Collects only lines closed by a line feed: "a\nb\n" gives two, and start ends at 4, the size
    // of the text. An unclosed remainder would be left out and fail the check below.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) out.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with a line feed";
    return out;
}

int countStarting(const std::vector<std::string>& all, const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    for (const auto& line : all) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// Everything a saved game carries, the undo records by their written form.
void expectSameGame(const SpiderState& a, const SpiderState& b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.table, b.table);
    EXPECT_EQ(a.saveStocks, b.saveStocks);
    EXPECT_EQ(a.counters, b.counters);
    // Must stop on unequal sizes, since the loop indexes both lists by the length of the first.
    ASSERT_EQ(a.sequences.size(), b.sequences.size());
    for (size_t i = 0; i < a.sequences.size(); ++i) EXPECT_EQ(a.sequences[i].save(), b.sequences[i].save()) << i;
}

SpiderState readAndRestore(const std::string& lines) {
    auto reading = SpiderSaveDocument::read(record(lines));
    EXPECT_TRUE(reading.state) << reading.problem;
    // A failed expectation does not end the function, so this keeps the missing state from being
    // read.
    if (!reading.state) return {};
    SpiderGame game;
    // An empty text from restore means that the game accepted the state; otherwise it carries the
    // objection.
    EXPECT_EQ(game.restore(*reading.state), "");
    return game.state();
}

TEST(SpiderSaveDocumentTest, AFreshDealWritesStatusCodeDeckAndPilesAndNoUndoRecord) {
    SpiderGame game(spidertest::seededSource(7));
    game.newDeal(2);
    const auto all = lines(SpiderSaveDocument::write(game.state()));
    // The status and code lines, the deck of 104, 54 cards in the columns and 50 in the stock, 210
    // lines in all.
    ASSERT_EQ(all.size(), 2u + 104 + 54 + 50);
    EXPECT_EQ(all[0], "<status time=\"0\" moves=\"0\" usedJokers=\"0\" undos=\"0\" score=\"0\" hints=\"0\" level=\"2\" />");
    // The code is the MD5 of time, underscore, moves and the suffix, so a fresh game begins with
    // 0_0.
    EXPECT_EQ(all[1], "<code>" + rt::codec::Md5::hex(std::string_view("0_0" + SpiderSaveDocument::codeSuffix())) + "</code>");
    EXPECT_EQ(SpiderSaveDocument::codeSuffix().size(), 12u);
    EXPECT_EQ(countStarting(all, "<seq"), 0);
    EXPECT_EQ(countStarting(all, "<waste"), 0);
    EXPECT_EQ(all[2], "<card id=\"" + std::to_string(game.state().saveStocks[0]) + "\" />") << "the deck from the stock's bottom";
    // The deck is written separately from the piles, so each card stands in the text twice: once
    // here and once where it lies.
    EXPECT_EQ(countStarting(all, "<card id=\""), 104);
    EXPECT_EQ(countStarting(all, "<tableau "), 54);
    EXPECT_EQ(countStarting(all, "<stock id=\""), 50);
    int faceUp = 0;
    for (const auto& line : all) faceUp += line.find("backside=\"false\"") != std::string::npos ? 1 : 0;
    EXPECT_EQ(faceUp, 10);
    const SpiderCard& first = game.table().tableaus[0][0];
    // The columns follow the 2 head lines and the 104 deck lines, hence index 106; the stock
    // follows 54 lines later, at 160.
    EXPECT_EQ(all[106], "<tableau column=\"0\" id=\"" + std::to_string(first.id) + "\" backside=\"true\" />");
    EXPECT_EQ(all[106 + 54], "<stock id=\"" + std::to_string(game.table().stock[0].id) + "\" />");
}

// Moves, deals, a cleared run with its turn-up, a Joker pull and an undo, all across the text.
TEST(SpiderSaveDocumentTest, APlayedGameReadsBackWholeAndItsUndoRecordsStillTakeBack) {
    SpiderGame game = spidertest::runReadyGame();
    const int ace = game.table().tableaus[6].back().id;
    ASSERT_TRUE(game.moveRun(ace, 9));
    ASSERT_FALSE(game.settle().empty());
    ASSERT_FALSE(game.table().waste.empty());
    // Tries the columns in turn until one pull succeeds, as not every top card need have one the
    // Joker can fetch.
    for (int c = 0; c < 10 && game.counters().usedJoker == 0; ++c) game.pullJoker(c);
    ASSERT_EQ(game.counters().usedJoker, 1);
    game.addPlayTime(123456);
    game.showHints();
    const SpiderState played = game.state();

    const std::string text = SpiderSaveDocument::write(played);
    EXPECT_NE(text.find("<seq joker=\"false\" fin=\"true\" score=\"-10\">\n<card type=\"tableau\""), std::string::npos);
    // The clearing is a record of its own, marked fin="false", after the move that cost 10 points.
    // The Joker's record below carries no score.
    EXPECT_NE(text.find("<seq joker=\"false\" fin=\"false\" score=\"13000\">"), std::string::npos);
    EXPECT_NE(text.find("<seq joker=\"true\" fin=\"true\">\n"), std::string::npos);
    EXPECT_NE(text.find("<waste id=\""), std::string::npos);
    const SpiderState restored = readAndRestore(text);
    expectSameGame(restored, played);

    // Undo is tried on a new game that knows nothing but the restored state, so the records must
    // have come through the text.
    SpiderGame again;
    ASSERT_EQ(again.restore(restored), "");
    ASSERT_TRUE(again.undo());
    EXPECT_EQ(again.jokersLeft(), 3) << "the Joker comes back";
    // One undo takes back the clearing and the move that led to it: the waste is empty and the Ace
    // is on column 6 again, not on column 9.
    ASSERT_TRUE(again.undo()) << "back across the clearing";
    EXPECT_TRUE(again.table().waste.empty());
    EXPECT_EQ(again.table().tableaus[6].back().id, ace);
}

TEST(SpiderSaveDocumentTest, CountersTakeTheLeadingIntegerWithinTheirRange) {
    SpiderGame game(spidertest::seededSource(3));
    game.newDeal(1);
    std::string text = SpiderSaveDocument::write(game.state());
    const auto replace = [&text](const std::string& from, const std::string& to) { text.replace(text.find(from), from.size(), to); };
    const std::string time = "-20s", moves = "99999999999999999999";
    // The undos attribute is left out of the replacement on purpose of the missing-value check
    // further down.
    replace("time=\"0\" moves=\"0\" usedJokers=\"0\" undos=\"0\" score=\"0\" hints=\"0\"",
            "time=\"" + time + "\" moves=\"" + moves + "\" usedJokers=\"-4\" score=\" -75 points\" hints=\"x\"");
    // The whole code element is 45 characters: 6 for the opening tag, 32 hex digits and 7 for the
    // closing tag. The code is made from the raw text, "-20s" and the long row of nines, not from
    // the numbers they are read as.
    replace(text.substr(text.find("<code>"), 45), "<code>" + SpiderSaveDocument::checkCode(time, moves) + "</code>");
    const auto reading = SpiderSaveDocument::read(record(text));
    ASSERT_TRUE(reading.state) << reading.problem;
    const SpiderCounters& c = reading.state->counters;
    EXPECT_EQ(c.time, 0) << "never below 0";
    EXPECT_EQ(c.moves, 2147483647);
    EXPECT_EQ(c.usedJoker, 0) << "no Jokers beyond the three";
    EXPECT_EQ(c.undoCount, 0) << "missing";
    // The leading space is skipped and reading stops at the word, and unlike the counts the score
    // may be negative.
    EXPECT_EQ(c.coins, -75);
    EXPECT_EQ(c.hints, 0) << "no number";
}

TEST(SpiderSaveDocumentTest, TheCodeSuffixIsASettingBothSidesShare) {
    SpiderGame game(spidertest::seededSource(5));
    game.newDeal(3);
    const std::string builtIn = SpiderSaveDocument::write(game.state());
    // The suffix is held outside the game, so the same state now gets another code and a text
    // written earlier no longer passes.
    SpiderSaveDocument::setCodeSuffix("another12chr");
    EXPECT_EQ(SpiderSaveDocument::codeSuffix(), "another12chr");
    EXPECT_FALSE(SpiderSaveDocument::read(record(builtIn)).state) << "a code made with another suffix";
    const std::string other = SpiderSaveDocument::write(game.state());
    EXPECT_NE(other, builtIn);
    expectSameGame(readAndRestore(other), game.state());
    SpiderSaveDocument::setCodeSuffix("");
    EXPECT_EQ(SpiderSaveDocument::write(game.state()), builtIn);
}

}  // namespace

namespace {

// A stored game with one counter's text replaced, under a check code that fits it.
std::string withCounter(const SpiderState& state, const std::string& name, const std::string& value) {
    std::string text = SpiderSaveDocument::write(state);
    const std::string status = text.substr(0, text.find('\n'));
    // The 3 added to the name's length covers the space, the equals sign and the opening quote, so
    // for time the value begins 7 characters after the match.
    const auto valueAt = status.find(" " + name + "=\"") + name.size() + 3;
    std::string changed = status;
    changed.replace(valueAt, status.find('"', valueAt) - valueAt, value);
    const auto attribute = [&changed](const std::string& key) {
        const auto at = changed.find(" " + key + "=\"") + key.size() + 3;
        return changed.substr(at, changed.find('"', at) - at);
    };
    const auto codeAt = text.find("<code>") + 6;
    // Only the digits after the tag are replaced, in the old text; the code lies behind the status
    // line, so cutting off status.size() characters below still removes exactly that line.
    text.replace(codeAt, 32, SpiderSaveDocument::checkCode(attribute("time"), attribute("moves")));
    return record(changed + text.substr(status.size()));
}

int counterOf(const SpiderCounters& c, const std::string& name) {
    if (name == "time") return c.time;
    if (name == "moves") return c.moves;
    if (name == "usedJokers") return c.usedJoker;
    if (name == "undos") return c.undoCount;
    if (name == "hints") return c.hints;
    // What remains is the score, which the counters keep as coins.
    return c.coins;
}

}

// A stored counter may stand at the 32-bit limit (or past it, read as the limit); play and the
// next save go on from there with the counter held at the limit, never wrapped round.
TEST(SpiderSaveDocumentTest, ACounterAtTheLimitStaysThereThroughMoveUndoHintDealAndSave) {
    // The lowest int is built by a subtraction because 2147483648 does not fit an int before the
    // minus is applied.
    constexpr int MAX = 2147483647, MIN = -2147483647 - 1;
    SpiderGame dealt(spidertest::seededSource(7));
    dealt.newDeal(1);
    // A deal may offer no legal move, and the cases below take the first one without looking, so
    // seeds are tried until there is one.
    for (unsigned seed = 8; spidertest::legalMoves(dealt.table()).empty(); ++seed) {
        dealt = SpiderGame(spidertest::seededSource(seed));
        dealt.newDeal(1);
    }
    // A count stays at its limit; the score moves by each action's points but never past its end.
    const struct {
        const char* name;
        const char* stored;
        int limit;
    } cases[] = {
        {"time", "2147483647", MAX},     {"time", "99999999999", MAX},     {"moves", "2147483647", MAX},
        {"moves", "99999999999", MAX},   {"usedJokers", "2147483647", MAX}, {"undos", "2147483647", MAX},
        {"undos", "99999999999", MAX},   {"hints", "2147483647", MAX},     {"hints", "99999999999", MAX},
        {"score", "2147483647", MAX},    {"score", "99999999999", MAX},    {"score", "-2147483648", MIN},
        {"score", "-99999999999", MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.stored);
        const auto reading = SpiderSaveDocument::read(withCounter(dealt.state(), c.name, c.stored));
        ASSERT_TRUE(reading.state) << reading.problem;
        SpiderGame game;
        ASSERT_EQ(game.restore(*reading.state), "") << "the whole check passes";
        // Values past the range must already have been brought to the limit by the reading,
        // 99999999999 to 2147483647 for instance.
        ASSERT_EQ(counterOf(game.counters(), c.name), c.limit);

        // Moving, undoing, adding time, hinting and dealing follow in one go, so that a counter at
        // its limit meets the actions that would raise it. The first undo also puts the columns
        // back before the row is dealt.
        const auto [head, to] = spidertest::legalMoves(game.table()).front();
        ASSERT_TRUE(game.moveRun(head, to));
        game.settle();
        ASSERT_TRUE(game.undo());
        game.addPlayTime(1000);
        ASSERT_TRUE(game.showHints());
        ASSERT_TRUE(game.dealRow());
        game.settle();
        ASSERT_TRUE(game.undo());
        const SpiderCounters& after = game.counters();
        const int held = counterOf(after, c.name);
        if (std::string(c.name) == "score") {
            // Widened to 64 bits because a wrapped score would lie about 4294967295 from its
            // limit, too much for an int difference. The 1000 leaves room for the points of the
            // actions played.
            EXPECT_LE(std::abs(std::int64_t(held) - c.limit), 1000) << "near its end, not wrapped round: " << held;
        } else {
            EXPECT_EQ(held, c.limit) << "held at the limit";
        }
        // The cases that start a count at 0 must see it rise, and the two undos do not take the
        // moves back to 0.
        for (const int count : {after.time, after.moves, after.undoCount, after.hints}) EXPECT_GT(count, 0);
        SpiderScore::rows(after);   // the score board is drawn up from these counters too

        const auto saved = SpiderSaveDocument::read(record(SpiderSaveDocument::write(game.state())));
        ASSERT_TRUE(saved.state) << saved.problem;
        EXPECT_EQ(saved.state->counters, after) << "saved as played";
        EXPECT_EQ(SpiderGame().restore(*saved.state), "");
    }
}
