/*
 * Feeds rows of captions and numbers to a GpuSolitaireScore and checks where its glyphs land, when
 * they move and when the board reports that it has finished. Animation runs on the main Juggler,
 * which the tests advance by hand in seconds, so nothing moves between two calls of advance. That
 * Juggler is shared by the whole process, so the fixture disposes of its board and purges the
 * Juggler after each test. Positions are worked out in cells of 12 pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/MapCharSprite.h"
#include "game/solitaire/GpuSolitaireScore.h"
#include "game/solitaire/spider/SpiderScore.h"
#include "game/ui/GpuMenuSheetTesting.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/tween/Juggler.h"
#include "support/TestPaths.h"

namespace {

using Row = GpuSolitaireScore::Row;

const std::string GLYPH_MAP = "0123456789-+.,/:<>!?ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr double CELL = 12;

class GpuSolitaireScoreTest : public ::testing::Test {
protected:
    // The language goes to the stage, so it is set before a test body builds its rows.
    explicit GpuSolitaireScoreTest(std::string language = "en") : stage(360, 640, language) {
        const auto dir = testpaths::assetDir();
        atlas = rt::gpu::TextureAtlas::fromFiles(dir / "texture_s.png", dir / "texture_s.xml");
    }
    // The board goes first, then whatever tweens are left, so none can run on into the next test
    // or reach a destroyed board.
    ~GpuSolitaireScoreTest() override {
        if (board) board->dispose();
        rt::tween::Juggler::main().purge();
    }

    // Set up as the game sets it up on a small screen.
    void prepare(const std::vector<Row>& rows) {
        // Sizes, paddings and the glyph map are set before prepare, which lays the board out from
        // them.
        board = std::make_shared<GpuSolitaireScore>();
        board->textureAtlas = atlas;
        board->texturePrefix = "char";
        board->mapChar = GLYPH_MAP;
        board->charSize = {CELL, CELL};
        board->screenSize = {360, 640};
        board->padding = CELL;
        board->scorePadding = 2 * CELL;
        board->linePadding = CELL / 2;
        board->onFinished = [this] { ++finishedCalls; };
        stage.root->addChild(board);
        board->prepare(rows);
    }
    void advance(double seconds) { rt::tween::Juggler::main().advance(seconds); }
    // The glyph cells of one row, left to right, with the characters they show.
    std::string rowText(double y) const {
        std::vector<std::pair<double, std::string>> cells;
        // A glyph with no character reads as "_". Captions are expected back with their spaces, so
        // a space must occupy a cell and report itself as one.
        for (const auto& g : board->glyphs())
            if (std::abs(g->y() - y) < 0.01) cells.emplace_back(g->x(), g->getChar().empty() ? "_" : g->getChar());
        // Glyphs are stored in flight order, with numbers from the last digit backwards; sorting
        // by x restores reading order.
        std::sort(cells.begin(), cells.end());
        std::string out;
        for (const auto& [x, c] : cells) out += c;
        return out;
    }
    // One cell of margin, then a cell and a half for each row: rows 0 to 3 stand at 12, 30, 48 and
    // 66.
    double rowY(int i) const { return CELL + i * (CELL + CELL / 2); }

    sheettest::SheetStage stage;
    std::shared_ptr<rt::gpu::TextureAtlas> atlas;
    std::shared_ptr<GpuSolitaireScore> board;
    int finishedCalls = 0;
};

TEST_F(GpuSolitaireScoreTest, rowsOfAWonGameShowOnlyWhatIsNotZero) {
    SpiderCounters counters;
    counters.coins = 9000;
    counters.time = 50 * 60000;   // ten minutes under the hour: a bonus
    counters.hints = 3;
    // Undo and Joker counters stay at zero, so their rows must be left out; otherwise the rows
    // after them would stand lower than expected.
    prepare(SpiderScore::rows(counters));
    advance(10);
    ASSERT_TRUE(board->finished);
    // Taken from SpiderScore itself, so this test checks what is displayed and not the bonus
    // formula.
    const auto bonus = std::to_string(SpiderScore::timeBonus(counters.time));
    const std::vector<std::pair<std::string, std::string>> shown{
        {"Base Score", "9000"}, {"Time Bonus", bonus}, {"Hint Penalty", "-300"}, {"", ""},
        {"Total", std::to_string(SpiderScore::total(counters))}};
    for (size_t i = 0; i < shown.size(); ++i) {
        const std::string text = rowText(rowY(int(i)));
        EXPECT_EQ(text.substr(0, shown[i].first.size()), shown[i].first) << i;
        // The length is compared first because the subtraction is unsigned and would wrap round on
        // a row shorter than its number.
        EXPECT_EQ(text.size() >= shown[i].second.size() ? text.substr(text.size() - shown[i].second.size()) : text,
                  shown[i].second) << i;
    }
}

TEST_F(GpuSolitaireScoreTest, captionsAlignLeftAndNumbersRightWithTheMinusLeftmost) {
    prepare({{"Base Score", 12000}, {"Hint Penalty", -300}, {"", 0}, {"Total", 5}});
    advance(10);
    // Widest caption 12 cells, widest number 5 cells ("12000"), gap 2 cells, margins 1 cell.
    EXPECT_DOUBLE_EQ(board->boxSize.x, (1 + 12 + 2 + 5 + 1) * CELL);
    // Two margins, four rows and three gaps between them: 24 + 48 + 18 = 90. The blank row takes
    // up a full row.
    EXPECT_DOUBLE_EQ(board->boxSize.y, 2 * CELL + 4 * CELL + 3 * CELL / 2);
    struct Case {
        int row;
        std::string caption;
        std::string number;
    };
    for (const Case& c : std::vector<Case>{{0, "Base Score", "12000"}, {1, "Hint Penalty", "-300"}, {3, "Total", "5"}}) {
        double left = 1e9, right = -1e9;
        std::string shown;
        for (const auto& g : board->glyphs()) {
            if (std::abs(g->y() - rowY(c.row)) > 0.01) continue;
            left = std::min(left, g->x());
            right = std::max(right, g->x());
        }
        EXPECT_DOUBLE_EQ(left, CELL) << c.caption;
        // x is a glyph's left edge, so the last digit starts two cells before the box ends: its
        // own cell and the margin. Here that is 252 - 24 = 228.
        EXPECT_DOUBLE_EQ(right, board->boxSize.x - 2 * CELL) << c.caption;
        const std::string text = rowText(rowY(c.row));
        EXPECT_EQ(text.substr(0, c.caption.size()), c.caption);
        EXPECT_EQ(text.substr(text.size() - c.number.size()), c.number);
    }
    EXPECT_EQ(rowText(rowY(2)), "");
}

// "Base Score", "Time Bonus", a blank row and "Total": captions wait 0.1..0.55, 0.6..1.05 and
// 1.1..1.3 s; the last to land is "Total"'s caption end or the longest number, whichever is later.
TEST_F(GpuSolitaireScoreTest, glyphsFlyInOneAfterAnotherAndTheBoardFinishesWithTheLast) {
    // Spaces count as glyphs and the blank row has none, so the captions start at 0, 14 and 27 and
    // their numbers at 10, 24 and 32.
    prepare({{"Base Score", 9000}, {"Time Bonus", 600}, {"", 0}, {"Total", 9600}});
    const auto& glyphs = board->glyphs();
    for (const auto& g : glyphs) EXPECT_DOUBLE_EQ(g->y(), 640) << "every glyph starts a screen below";
    // Glyph order: "Base Score" then its digits from the right, then the next row.
    advance(0.1 + 0.01);
    EXPECT_LT(glyphs[0]->y(), 640) << "the first caption glyph moves after 0.1 s";
    EXPECT_DOUBLE_EQ(glyphs[1]->y(), 640);
    EXPECT_LT(glyphs[10]->y(), 640) << "the number's last digit starts with its caption";
    EXPECT_DOUBLE_EQ(glyphs[11]->y(), 640);
    // Each step subtracts the time already spent: this one brings the clock to 0.605 s, and the
    // later ones to 1.09, 1.11, 2.28 and 2.31 s.
    advance(0.6 - 0.11 + 0.005);
    EXPECT_LT(glyphs[14]->y(), 640) << "the second row starts at 0.6 s";
    EXPECT_DOUBLE_EQ(glyphs[15]->y(), 640);
    advance(1.1 - 0.605 - 0.01);
    EXPECT_DOUBLE_EQ(glyphs[27]->y(), 640) << "the blank row adds no delay: Total waits 1.1 s";
    advance(0.02);
    EXPECT_LT(glyphs[27]->y(), 640);
    // The latest delay is Total's fifth letter and its number's fourth digit, both 1.3 s.
    advance(2.3 - 1.11 - 0.02);
    EXPECT_FALSE(board->finished) << "the last glyph is still moving";
    EXPECT_EQ(finishedCalls, 0);
    // A flight lasts one second, so the delay of 1.3 s ends at 2.3 s, between the last two
    // readings. The callback must come once, together with the flag.
    advance(0.03);
    EXPECT_TRUE(board->finished);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_DOUBLE_EQ(glyphs.back()->y(), rowY(3));
}

TEST_F(GpuSolitaireScoreTest, withNoRowsTheBoxAloneFadesInAndFinishes) {
    prepare({});
    EXPECT_TRUE(board->glyphs().empty());
    // With no text only the two margins and the gap of two cells between the columns remain.
    EXPECT_DOUBLE_EQ(board->boxSize.x, 4 * CELL);
    // The fade takes half a second, so the board is unfinished at 0.49 s and finished at 0.51 s.
    advance(0.49);
    EXPECT_FALSE(board->finished);
    advance(0.02);
    EXPECT_TRUE(board->finished);
}

TEST_F(GpuSolitaireScoreTest, aSecondPrepareDrawsNothingMore) {
    prepare({{"Total", 5}});
    const auto children = board->numChildren();
    board->prepare({{"Base Score", 12000}, {"Total", 5}});
    EXPECT_EQ(board->numChildren(), children);
    // Five letters and one digit from the first call; the longer rows of the second call are
    // ignored.
    EXPECT_EQ(board->glyphs().size(), 6u);
}

// Shoots the landed board centred as the game places it; the box is dark, the table shows around it.
void shootBoard(sheettest::SheetStage& stage, std::shared_ptr<GpuSolitaireScore>& board,
                const std::string& name) {
    // A whole pixel position keeps the glyphs from being blended between pixels in the shot.
    board->setX(std::round((360 - board->boxSize.x) / 2));
    board->setY(120);
    // Ten seconds is well beyond the last landing, which for four short rows comes at 2.3 s.
    rt::tween::Juggler::main().advance(10);
    stage.shoot("score_board", name);
    const auto shot = stage.harness.screenshot();
    // Three pixels below the top edge lies inside the margin of 12, so no glyph can cover the
    // sampled point.
    const uint32_t inside = shot.getPixel32(int(board->x() + board->boxSize.x / 2), int(board->y() + 3)) & 0xFFFFFF;
    const uint32_t outside = shot.getPixel32(5, 5) & 0xFFFFFF;
    // Only green is compared: the table's green is 0x6B, so a value under 0x30 shows that the box
    // darkens it.
    EXPECT_LT((inside >> 8) & 0xFF, 0x30) << "the box is dark";
    EXPECT_EQ(outside, 0x2E6B50u) << "the table shows around the box";
}

// Every counter set here is above zero, so the picture shows the penalties beside the base score
// and the time bonus.
TEST_F(GpuSolitaireScoreTest, screenshotInEnglish) {
    SpiderCounters counters;
    counters.coins = 10230;
    counters.time = 20 * 60000;
    counters.hints = 2;
    counters.undoCount = 1;
    counters.usedJoker = 1;
    prepare(SpiderScore::rows(counters));
    shootBoard(stage, board, "en");
}

// Differs from its base only in the language handed to the stage; the atlas, the layout and the
// clean-up are the same.
class GpuSolitaireScoreJapaneseTest : public GpuSolitaireScoreTest {
protected:
    GpuSolitaireScoreJapaneseTest() : GpuSolitaireScoreTest("ja") {}
};

TEST_F(GpuSolitaireScoreJapaneseTest, screenshotInJapanese) {
    SpiderCounters counters;
    counters.coins = 8000;
    counters.time = 30 * 60000;
    prepare(SpiderScore::rows(counters));
    shootBoard(stage, board, "ja");
}

}
