/*
 * Checks the Spider rules as plain functions over small tables written as text, with no game or
 * screen running. A column reads from its bottom card to its top one, rank then suit, with # for a
 * card lying face down, and an empty string is an empty column. Most tests walk a list of cases
 * whose label or column text is printed on failure. They go from picking up and dropping runs,
 * through dealing, complete runs and winning, to the Joker's search and the hints.
 */
#include <gtest/gtest.h>

#include "SpiderTesting.h"
#include "game/solitaire/spider/SpiderRules.h"

namespace {

using spidertest::idAt;
using spidertest::tableOf;

TEST(SpiderRulesTest, AMovableRunIsOneSuitDescendingFromTheCardToTheTop) {
    struct Case {
        const char* column;
        int index;
        // The two answers differ only in the face-down case, where a run such as #9s 8s is in
        // order but its head may not be taken.
        bool draggable;   // the rule alone, face not looked at
        bool canDrag;     // and face up all the way
    };
    const Case cases[] = {
        {"Ks", 0, true, true},
        {"9s 8s 7s", 0, true, true},
        {"9s 8s 7s", 1, true, true},
        {"9s 8h 7h", 0, false, false},   // a change of suit breaks the run
        {"9s 8h 7h", 1, true, true},
        {"9s 7s", 0, false, false},      // a gap breaks it
        {"7s 8s", 0, false, false},      // so does going up
        {"#9s 8s", 0, true, false},      // face down: the rule holds, the card cannot be taken
        {"9s 8s", 2, false, false},      // past the top
        {"9s 8s", -1, false, false},
    };
    for (const auto& c : cases) {
        const SpiderTable table = tableOf({c.column});
        EXPECT_EQ(SpiderRules::isCardDraggabled(table.tableaus[0], c.index), c.draggable) << c.column << " @" << c.index;
        EXPECT_EQ(SpiderRules::canDrag(table, 0, c.index), c.canDrag) << c.column << " @" << c.index;
    }
    // Columns run from 0 to 9, so 10 is refused rather than read past the end.
    EXPECT_FALSE(SpiderRules::canDrag(tableOf({"Ks"}), 10, 0));
}

TEST(SpiderRulesTest, ALegalTargetIsAnotherColumnEmptyOrOneHigherWhateverTheSuit) {
    //                              0        1     2     3      4    5
    const SpiderTable table = tableOf({"#Ks 7s", "8h", "8s", "#8d", "", "7c"});
    struct Case {
        int toColumn;
        bool legal;
    };
    const Case cases[] = {
        {1, true},    // another suit, one higher
        {2, true},    // same suit
        {3, false},   // a face-down top takes nothing
        {4, true},    // an empty column
        {5, false},   // equal number
        {0, false},   // its own column
        {10, false},
        {-1, false},
    };
    // The run being moved is the 7s at index 1 of column 0, so the 8h in column 1 accepts it and
    // the 7c in column 5 does not.
    for (const auto& c : cases) EXPECT_EQ(SpiderRules::isLegalTarget(table, 0, 1, c.toColumn), c.legal) << c.toColumn;
    // Column 4 is empty and would take any movable run, so only the hidden King itself can be the
    // reason for the refusal.
    EXPECT_FALSE(SpiderRules::isLegalTarget(table, 0, 0, 4)) << "a face-down card never moves";
}

TEST(SpiderRulesTest, TheDropGoesToTheLargestOverlapThatAcceptsTheRun) {
    const SpiderTable table = tableOf({"7s", "8h", "9s", "", "8d"});
    // Builds a candidate as the drop code receives it: a column together with the size of its
    // overlap with the dragged card.
    auto target = [](int column, double space) {
        GpuSolitaireCardTarget t;
        t.setStatus("tableau", column, space);
        return t;
    };
    struct Case {
        std::vector<GpuSolitaireCardTarget> candidates;
        std::optional<int> chosen;
    };
    // The dragged run is the 7s of column 0. In the fourth case column 2 overlaps by 900, but its
    // 9s is two higher, so the choice falls to column 1 with 100.
    const std::vector<Case> cases = {
        {{}, std::nullopt},
        {{target(1, 100), target(3, 300)}, 3},
        {{target(1, 300), target(3, 100)}, 1},
        {{target(2, 900), target(1, 100)}, 1},   // the larger overlap does not accept a 7
        {{target(2, 900)}, std::nullopt},
        {{target(4, 200), target(1, 200)}, 4},   // equal overlaps: the order given
        {{target(0, 5000), target(1, 10)}, 1},   // never its own column
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(SpiderRules::chooseDropTarget(table, 0, 0, cases[i].candidates), cases[i].chosen) << "case " << i;
}

TEST(SpiderRulesTest, ATapMovesTheSelectionOnlyOntoAnotherColumnsTopOneHigher) {
    const SpiderTable table = tableOf({"#Qs 9s 8s", "9h", "Th 9s", "#9c", "7s"});
    // Taps are told by card id, not by position. The nine heads the run 9s 8s and the eight is its
    // top, so either can be the selection.
    const int eight = idAt(table, 0, 2);
    const int nine = idAt(table, 0, 1);
    struct Case {
        const char* what;
        int selected, touched;
        std::optional<int> column;
    };
    const Case cases[] = {
        {"onto a top one higher, any suit", eight, idAt(table, 1, 0), 1},
        {"onto a top of the same suit", eight, idAt(table, 2, 1), 2},
        {"onto a card below the top", nine, idAt(table, 2, 0), std::nullopt},
        {"onto an equal number", nine, idAt(table, 1, 0), std::nullopt},
        {"onto a face-down top", eight, idAt(table, 3, 0), std::nullopt},
        {"onto a lower card", eight, idAt(table, 4, 0), std::nullopt},
        {"a selection that heads no run", idAt(table, 0, 0), idAt(table, 4, 0), std::nullopt},
        {"a selection no longer on the table", 500, idAt(table, 1, 0), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SpiderRules::tapMoveColumn(table, c.selected, c.touched), c.column) << c.what;

    // Moves the selected 8s from its column to the waste. Its id still exists on the table, but a
    // card outside the columns must not be movable by a tap.
    SpiderTable cleared = table;
    cleared.waste.push_back(cleared.tableaus[0].back());
    cleared.tableaus[0].pop_back();
    EXPECT_EQ(SpiderRules::tapMoveColumn(cleared, eight, idAt(table, 1, 0)), std::nullopt) << "a card in the waste";
}

TEST(SpiderRulesTest, ARowIsDealtOnlyWithCardsInTheStockAndNoColumnEmpty) {
    SpiderTable table = tableOf({"Ks", "Ks", "Kh", "Kh", "Kd", "Kd", "Kc", "Kc", "Qs", "Qs"});
    // All ten columns hold a card here, so the empty stock is the only ground for refusing.
    EXPECT_EQ(SpiderRules::dealRefusal(table), SpiderRules::DEAL_EMPTY_STOCK);
    spidertest::CardPool pool(3);
    // Ten cards are one full row, one for each column.
    for (int i = 0; i < 10; ++i) table.stock.push_back(SpiderCard::fromId(i, 3, true));
    EXPECT_EQ(SpiderRules::dealRefusal(table), SpiderRules::DEAL_ALLOWED);
    // The stock stays filled, so this refusal comes from the emptied column alone.
    table.tableaus[7].clear();
    EXPECT_EQ(SpiderRules::dealRefusal(table), SpiderRules::DEAL_EMPTY_COLUMN);
    EXPECT_EQ(SpiderRules::emptyColumnMessage(true), "You cannot deal new cards when there are empty columns.");
    EXPECT_EQ(SpiderRules::emptyColumnMessage(false), "空の列があるときはカードを配ることができません");
}

TEST(SpiderRulesTest, ACompleteRunIsThirteenFaceUpCardsOfOneSuitAceOnTop) {
    // Written from the bottom up, King first and Ace last, because the last card of a column is
    // its top.
    const std::string run = "Ks Qs Js Ts 9s 8s 7s 6s 5s 4s 3s 2s As";
    struct Case {
        std::string column;
        bool complete;
    };
    const Case cases[] = {
        {run, true},
        {"#3h Ks " + run, true},                              // cards of the suit below the King do not matter
        {"Qs Js Ts 9s 8s 7s 6s 5s 4s 3s 2s As", false},       // twelve
        {"Ks Qs Js Ts 9s 8s 7s 6s 5s 4s 3s 2s Ah", false},    // a suit mixed in
        {"#Ks Qs Js Ts 9s 8s 7s 6s 5s 4s 3s 2s As", false},   // face down among the thirteen
        {"Ks Qs Js Ts 9s 8s 7s 6s 5s 4s 3s 2s As Kh", false}, // not on top
    };
    for (const auto& c : cases) {
        // The run is put in column 2 behind two empty ones, so the search has to pass over empty
        // columns and return the index 2, or -1 when no run is complete.
        const SpiderTable table = tableOf({"", "", c.column});
        EXPECT_EQ(SpiderRules::isCompleteRun(table.tableaus[2]), c.complete) << c.column;
        EXPECT_EQ(SpiderRules::completeRunColumn(table), c.complete ? 2 : -1) << c.column;
    }
    EXPECT_EQ(SpiderRules::completeRunColumn(tableOf({"", run, "", run})), 1) << "the first column";
}

TEST(SpiderRulesTest, SettlingAndTheWin) {
    // Settled needs both things checked here: no column with a face-down top, and no complete run
    // waiting to be taken off. A hidden card under a face-up one, as #5s under 4s, is no
    // hindrance.
    EXPECT_TRUE(SpiderRules::isSettled(tableOf({"#5s 4s", "9h"})));
    EXPECT_FALSE(SpiderRules::isSettled(tableOf({"#5s 4s", "#9h"})));
    EXPECT_TRUE(SpiderRules::hasFaceDownTop(tableOf({"", "#9h"})));
    EXPECT_FALSE(SpiderRules::isSettled(tableOf({"Ks Qs Js Ts 9s 8s 7s 6s 5s 4s 3s 2s As"})));

    // A win is an empty table, stock included: one card in a column or one left in the stock is
    // enough to deny it.
    SpiderTable empty;
    EXPECT_TRUE(SpiderRules::checkGameClear(empty));
    EXPECT_FALSE(SpiderRules::checkGameClear(tableOf({"", "", "As"})));
    empty.stock.push_back(SpiderCard::fromId(0, 3, true));
    EXPECT_FALSE(SpiderRules::checkGameClear(empty));
}

TEST(SpiderRulesTest, TheJokerFindsFaceDownCardsFirstThenBuriedFaceUpOnes) {
    struct Case {
        const char* what;
        std::vector<std::string> columns;
        // The column whose top the Joker should serve; the card sought is of the same suit and one
        // lower. In the first case column 1 shows 9s, so an 8s is wanted, and the hidden one in
        // column 9 wins over the open one in column 0.
        int target;
        std::optional<std::pair<int, int>> found;   // column, index
    };
    const std::vector<Case> cases = {
        {"face down beats face up, whatever the column",
         {"9s 8s 3d", "9s", "", "", "", "", "", "", "", "#8s 9h"}, 1, std::pair{9, 0}},
        {"columns 0 to 9, each bottom up", {"Ts", "#8h #9s", "#9s", "", "", "", "", "", "", ""}, 0, std::pair{1, 1}},
        {"deeper in the target's own column", {"#4c #8s 9s", "", "", "", "", "", "", "", "", ""}, 0, std::pair{0, 1}},
        {"face up below the first movable head", {"Ts", "9s 5d Kc Qc", "", "", "", "", "", "", "", ""}, 0,
         std::pair{1, 0}},
        {"never inside the movable run", {"Ts", "Kc 9s 8s", "", "", "", "", "", "", "", ""}, 0, std::nullopt},
        {"a face-up top is itself a movable head", {"Ts", "Kc 9s", "", "", "", "", "", "", "", ""}, 0, std::nullopt},
        {"another suit is no match", {"Ts", "#9h 9d 3c", "", "", "", "", "", "", "", ""}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const SpiderTable table = tableOf(c.columns);
        const auto found = SpiderRules::jokerCard(table, c.target);
        // Stops before either value is read when only one of the two is there.
        ASSERT_EQ(found.has_value(), c.found.has_value()) << c.what;
        if (!found) continue;
        EXPECT_EQ(std::pair(found->column, found->index), *c.found) << c.what;
        // The id has to belong to the card at the reported place, so a right position with a wrong
        // card is caught too.
        EXPECT_EQ(found->cardId, idAt(table, found->column, found->index)) << c.what;
        EXPECT_EQ(found->type, "tableau");
    }
}

TEST(SpiderRulesTest, TheStockAndWasteAreNeverSearched) {
    // The Ts on the table wants a 9s. One lies in the stock and one in the waste, yet both
    // searches and the Joker find nothing, as they look through the columns only.
    SpiderTable table = tableOf({"Ts"});
    spidertest::CardPool pool(3);
    pool.take("Ts");
    table.stock.push_back(pool.take("#9s"));
    table.waste.push_back(pool.take("9s"));
    EXPECT_FALSE(SpiderRules::findClosedCard(table, 0, 8));
    EXPECT_FALSE(SpiderRules::findUnmovableCard(table, 0, 8));
    EXPECT_FALSE(SpiderRules::jokerCard(table, 0));
}

TEST(SpiderRulesTest, JokerTargetsAreFaceUpTopsNotAcesWhoseCardIsFound) {
    //                                  0           1        2      3      4        5
    const SpiderTable table = tableOf({"#3s 9h", "#Th As", "4s", "#5d", "#8h 2d", "#9d Kc"});
    // 0: the 8h lies face down in 4; 1: an Ace is never served; 2: the 3s is face down in 0;
    // 3: a face-down top; 4: no Ace of diamonds; 5: no Queen of clubs.
    EXPECT_EQ(SpiderRules::jokerTargets(table), (std::vector<int>{0, 2}));
    // Aces have nothing below them to fetch, so a table of Aces offers no target at all.
    EXPECT_TRUE(SpiderRules::jokerTargets(tableOf({"As", "Ah"})).empty());
}

TEST(SpiderRulesTest, HintsAreSameSuitBuildsColumnByColumnFromTheDeepest) {
    //                                   0              1      2     3      4     5
    const SpiderTable table = tableOf({"#Ks 9s 8s", "Ts", "9h", "#Td", "9d", "Th", "", "Ts"});
    // Hints are given by the head of the longest movable run: column 0 offers its 9s, which
    // carries the 8s along. The targets of one head are gathered in column order, here 1 and then
    // 7.
    const std::vector<SpiderHint> wanted = {
        {idAt(table, 0, 1), {idAt(table, 1, 0), idAt(table, 7, 0)}},   // one hint, two targets
        {idAt(table, 2, 0), {idAt(table, 5, 0)}},
        // column 0's 8s: no 9s on top elsewhere; 4's 9d: the Td is face down; nothing into empty 6
    };
    EXPECT_EQ(SpiderRules::hintList(table), wanted);
    // The 9s has a red ten, an empty column and a hidden Ts to look at; the first two would be
    // legal moves, but neither builds in suit.
    EXPECT_TRUE(SpiderRules::hintList(tableOf({"9s", "Th", "", "#Ts"})).empty()) << "other suits and empty columns";
}

}
