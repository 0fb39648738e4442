/*
 * Plays short scripted Spider games and checks the exact changes, scores, counters and records
 * that come out. Deals come from fixed seeds or are laid out card by card, so each expected number
 * can be worked out by hand. Most cases follow one path: an action is taken, settle clears
 * complete runs and turns up exposed cards, and one undo takes back the action with everything
 * settling did. An unsettled table refuses further moves and deals, which is why settle is called
 * between actions that may expose a face-down card.
 */
#include <gtest/gtest.h>

#include "SpiderTesting.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "game/solitaire/spider/SpiderScore.h"
#include "game/solitaire/spider/SpiderStateValidator.h"

namespace {

using spidertest::legalMoves;
using spidertest::seededSource;

// A seeded four-suit deal with at least one legal move.
SpiderGame dealWithAMove() {
    // Seeds are tried in rising order, so each run of the tests arrives at the same deal. The loop
    // has no upper limit and relies on some seed offering a move.
    for (unsigned seed = 1;; ++seed) {
        SpiderGame game(seededSource(seed));
        game.newDeal(3);
        if (!legalMoves(game.table()).empty()) return game;
    }
}

void expectSound(const SpiderGame& game) {
    EXPECT_EQ(SpiderStateValidator::check(game.state()), "");
    EXPECT_EQ(SpiderStateValidator::checkCounters(game.state()), "");
}

TEST(SpiderGameTest, ASeededDealIsReproducibleAndARetryDealsItAgain) {
    SpiderGame first(seededSource(42));
    SpiderGame second(seededSource(42));
    first.newDeal(2);
    second.newDeal(2);
    EXPECT_EQ(first.table(), second.table());
    EXPECT_EQ(first.state().saveStocks, second.state().saveStocks);
    expectSound(first);

    const SpiderTable dealt = first.table();
    for (int i = 0; i < 3; ++i) {
        // A deal may offer no legal move, in which case the round still changes the table by
        // dealing a row.
        const auto moves = legalMoves(first.table());
        if (!moves.empty()) first.moveRun(moves.front().first, moves.front().second);
        first.settle();
        first.dealRow();
        first.addPlayTime(1500);
        // The retry must undo the cards, the records, the score and the play time alike. Going
        // round three times shows that one retry does not spoil the saved deal for the next.
        ASSERT_TRUE(first.retry());
        EXPECT_EQ(first.table(), dealt);
        EXPECT_EQ(first.counters(), SpiderCounters{});
        EXPECT_TRUE(first.state().sequences.empty());
        EXPECT_EQ(first.level(), 2);
    }
    // A game that was never dealt has nothing to deal again.
    SpiderGame none;
    EXPECT_FALSE(none.retry());
}

TEST(SpiderGameTest, ALevelOutsideOneToThreeDealsFourSuits) {
    SpiderGame game(seededSource(3));
    game.newDeal(0);
    EXPECT_EQ(game.level(), 3);
    expectSound(game);
}

TEST(SpiderGameTest, AMoveIsOneWholeChangeAndItsUndoPutsBackTheExactTable) {
    SpiderGame game = dealWithAMove();
    // This is a full copy, so it keeps the old table while the game goes on changing.
    const SpiderState before = game.state();
    const auto [headId, to] = legalMoves(game.table()).front();
    const GpuSolitaireCardLocation from = *game.place(headId);

    const auto change = game.moveRun(headId, to);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->kind, SpiderChange::KIND_MOVE);
    EXPECT_EQ(change->column, to);
    EXPECT_EQ(change->score, -10);
    // Right after a deal each column shows one face-up card, so a legal run is a single card.
    ASSERT_EQ(change->cards.size(), 1u);
    EXPECT_EQ(change->cards[0].from.index, from.index);
    EXPECT_EQ(change->cards[0].to.column, to);
    EXPECT_EQ(game.place(headId)->index, change->cards[0].to.index);
    EXPECT_EQ(game.counters().coins, -10);
    EXPECT_EQ(game.counters().moves, 1);
    // The move's record is finished as soon as the move is made, even though the table still has
    // to be settled.
    const GpuSolitaireSequence& record = game.state().sequences.back();
    EXPECT_TRUE(record.finished);
    EXPECT_FALSE(record.joker);
    EXPECT_EQ(record.score, -10);

    // The move left a face-down top: nothing moves until it is turned.
    EXPECT_FALSE(game.isSettled());
    EXPECT_FALSE(game.moveRun(headId, from.column));
    EXPECT_FALSE(game.dealRow());
    const auto settled = game.settle();
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0].kind, SpiderChange::KIND_TURNUP);
    EXPECT_EQ(settled[0].score, 100);
    // The move cost 10 and the turn-up earned 100, which leaves 90; the undo below reports -90 and
    // brings the coins to 0.
    EXPECT_EQ(game.counters().coins, 90);
    // The newest record is now an unfinished one, and the single undo below removes it together
    // with the move's finished record.
    EXPECT_FALSE(game.state().sequences.back().finished);
    expectSound(game);

    const auto undone = game.undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->score, -90);
    EXPECT_EQ(game.table(), before.table);
    EXPECT_TRUE(game.state().sequences.empty());
    EXPECT_EQ(game.counters().coins, 0);
    EXPECT_EQ(game.counters().undoCount, 1);
    EXPECT_EQ(game.counters().moves, 2);   // an undo counts as a move
    // With no record left the undo is refused, and a refused undo must not raise the count.
    EXPECT_FALSE(game.undo());
    EXPECT_EQ(game.counters().undoCount, 1);
}

TEST(SpiderGameTest, AnIllegalMoveChangesNothing) {
    SpiderGame game = dealWithAMove();
    const SpiderState before = game.state();
    // The front of a pile is its bottom card and the back its top, so this one is face down under
    // the rest of column 0.
    const int faceDown = game.table().tableaus[0].front().id;
    const int stockCard = game.table().stock.back().id;
    const int top = game.table().tableaus[0].back().id;
    EXPECT_FALSE(game.moveRun(faceDown, 1));
    EXPECT_FALSE(game.moveRun(stockCard, 1));
    // The last three attempts are a card put on its own column, a column one past the last valid
    // index 9, and an id that no card has.
    EXPECT_FALSE(game.moveRun(top, 0));
    EXPECT_FALSE(game.moveRun(top, 10));
    EXPECT_FALSE(game.moveRun(999, 1));
    EXPECT_EQ(game.table(), before.table);
    EXPECT_EQ(game.counters(), before.counters);
    EXPECT_TRUE(game.state().sequences.empty());
}

TEST(SpiderGameTest, DealsTakeTheStocksLastTenAndTheirUndoRestacksThem) {
    SpiderGame game(seededSource(7));
    game.newDeal(3);
    const SpiderTable before = game.table();
    const auto change = game.dealRow();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->kind, SpiderChange::KIND_DEAL);
    ASSERT_EQ(change->cards.size(), 10u);
    for (int c = 0; c < 10; ++c) {
        const auto& dealt = change->cards[static_cast<size_t>(c)];
        // After the first deal 50 cards are left in the stock. The card at index 49 goes to column
        // 0, the one at 48 to column 1, and so on down to index 40 for column 9.
        EXPECT_EQ(dealt.cardId, before.stock[static_cast<size_t>(49 - c)].id);
        EXPECT_EQ(dealt.from.type, "stock");
        EXPECT_EQ(dealt.from.index, 49 - c);
        EXPECT_EQ(dealt.to.column, c);
        EXPECT_FALSE(game.table().tableaus[static_cast<size_t>(c)].back().backside) << "face up at once";
    }
    EXPECT_EQ(game.counters().coins, 0);
    EXPECT_EQ(game.counters().moves, 1);
    EXPECT_EQ(game.state().sequences.back().score, 0);
    EXPECT_FALSE(game.turnUp()) << "dealt cards are never scored as turned up";
    expectSound(game);

    game.undo();
    EXPECT_EQ(game.table(), before);
    EXPECT_EQ(game.counters().undoCount, 1);
    // The deal counted as one move and its undo as another.
    EXPECT_EQ(game.counters().moves, 2);

    int deals = 0;
    // Settling inside the loop matters because an unsettled table would refuse the next deal. The
    // 50 stock cards make five rows, and the sixth call ends the loop on an empty stock.
    while (game.dealRow()) {
        ++deals;
        game.settle();
    }
    EXPECT_EQ(deals, 5);
    EXPECT_TRUE(game.table().stock.empty());
}

// Column 4 holds five 5s, and columns 0 to 3 and 5 show a 6 each: five moves and four turn-ups
// empty column 4.
SpiderGame gameWithAnEmptyColumn() {
    SpiderGame game = spidertest::arrangedGame(
        1, {"? ? ? ? ? 6s", "? ? ? ? ? 6s", "? ? ? ? ? 6s", "? ? ? ? ? 6s", "5s 5s 5s 5s 5s", "? ? ? ? 6s"});
    for (int to : {0, 1, 2, 3, 5}) {
        // A fatal assertion cannot be used in a function that returns a value, so a refused move
        // is reported by throwing.
        if (!game.moveRun(game.table().tableaus[4].back().id, to)) throw std::logic_error("refused");
        // This turns up the next 5 so that it can move. After the last 5 there is nothing left to
        // turn, hence four turn-ups for five moves.
        game.settle();
    }
    return game;
}

TEST(SpiderGameTest, NoRowIsDealtWhileAColumnIsEmptyAndTheRefusalCostsNothing) {
    SpiderGame game = gameWithAnEmptyColumn();
    ASSERT_TRUE(game.table().tableaus[4].empty());
    // Five moves at -10 and four turn-ups at 100 make 350.
    EXPECT_EQ(game.counters().coins, 5 * -10 + 4 * 100);
    const SpiderState before = game.state();
    EXPECT_EQ(SpiderRules::dealRefusal(game.table()), SpiderRules::DEAL_EMPTY_COLUMN);
    EXPECT_FALSE(game.dealRow());
    EXPECT_EQ(game.table(), before.table);
    EXPECT_EQ(game.counters(), before.counters);
    EXPECT_EQ(game.state().sequences.size(), before.sequences.size());

    // Any run may go into the empty column; then the stock deals again.
    ASSERT_TRUE(game.moveRun(game.table().tableaus[9].back().id, 4));
    game.settle();
    EXPECT_TRUE(game.dealRow());
    expectSound(game);
}

TEST(SpiderGameTest, OneUndoTakesBackAMoveWithTheClearingAndTurnUpItCaused) {
    SpiderGame game = spidertest::runReadyGame();
    const SpiderState before = game.state();
    const int ace = game.table().tableaus[6].back().id;
    // The Ace completes the King-to-Ace run in column 9, so this one move leads to both a clearing
    // and a turn-up.
    ASSERT_TRUE(game.moveRun(ace, 9));
    const auto settled = game.settle();
    // The clearing has to come first, because only taking the run away exposes the face-down card
    // that is then turned up.
    ASSERT_EQ(settled.size(), 2u);
    EXPECT_EQ(settled[0].kind, SpiderChange::KIND_CLEAR);
    EXPECT_EQ(settled[0].column, 9);
    EXPECT_EQ(settled[0].score, 13000);
    ASSERT_EQ(settled[0].cards.size(), 13u);
    EXPECT_EQ(settled[0].cards.front().cardId, ace);   // the Ace goes first
    // Going to the waste Ace first puts the King last, at index 12 of the thirteen.
    EXPECT_EQ(settled[0].cards.back().to.index, 12);
    EXPECT_EQ(settled[1].kind, SpiderChange::KIND_TURNUP);
    ASSERT_EQ(settled[1].cards.size(), 1u);
    EXPECT_EQ(settled[1].cards[0].to.column, 9);
    EXPECT_EQ(game.table().waste.size(), 13u);
    EXPECT_EQ(game.counters().coins, before.counters.coins - 10 + 13000 + 100);
    expectSound(game);

    const int movesBefore = game.counters().moves;
    const auto undone = game.undo();
    ASSERT_TRUE(undone);
    // The undo gives back the sum of all three changes, 13000 + 100 - 10 = 13090, as one negative
    // score.
    EXPECT_EQ(undone->score, -(13000 + 100 - 10));
    EXPECT_EQ(game.table(), before.table);
    EXPECT_EQ(game.counters().coins, before.counters.coins);
    EXPECT_EQ(game.state().sequences.size(), before.sequences.size());
    EXPECT_EQ(game.counters().moves, movesBefore + 1);
    expectSound(game);
}

TEST(SpiderGameTest, OneDealCompletingTwoRunsClearsBoth) {
    // Columns 8 and 9 get King to 9 from the deal and four rows; columns 0 to 6 show 8 down to 2
    // twice over, which go onto them; the last row brings both Aces.
    SpiderGame game = spidertest::arrangedGame(1, {"", "", "", "", "", "", "", "", "? ? ? ? Ks", "? ? ? ? Ks"},
                                               {"? ? ? ? ? ? ? ? Qs Qs", "? ? ? ? ? ? ? ? Js Js",
                                                "8s 7s 6s 5s 4s 3s 2s ? Ts Ts", "8s 7s 6s 5s 4s 3s 2s ? 9s 9s",
                                                "? ? ? ? ? ? ? ? As As"});
    for (int d = 0; d < 4; ++d) ASSERT_TRUE(game.dealRow());
    // Columns 0 to 6 are emptied from left to right because they show 8 down to 2 in that order.
    // The first pass takes the fourth row's cards onto column 8 and bares the third row's for
    // column 9. The cards beneath were dealt face up, so no settling is needed in between.
    for (int to : {8, 9})
        for (int c = 0; c < 7; ++c) ASSERT_TRUE(game.moveRun(game.table().tableaus[static_cast<size_t>(c)].back().id, to));
    ASSERT_TRUE(game.dealRow());
    // Both columns are complete at this point, and the lower index is reported first.
    EXPECT_EQ(SpiderRules::completeRunColumn(game.table()), 8);

    const auto changes = game.settle();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].kind, SpiderChange::KIND_CLEAR);
    EXPECT_EQ(changes[0].column, 8);
    EXPECT_EQ(changes[1].kind, SpiderChange::KIND_CLEAR);
    EXPECT_EQ(changes[1].column, 9);
    EXPECT_EQ(changes[2].kind, SpiderChange::KIND_TURNUP);
    // Both exposed cards are turned in one change after the second clearing, not one after each.
    EXPECT_EQ(changes[2].cards.size(), 2u);
    EXPECT_EQ(game.table().waste.size(), 26u);
    EXPECT_TRUE(game.isSettled());
    expectSound(game);

    game.undo();   // the deal, both clearings and both turn-ups
    // Five cards from the first deal, four dealt rows and seven moved cards make 16; the Ace is
    // back in the stock with the rest of its row.
    EXPECT_EQ(game.table().tableaus[8].size(), 16u);
    EXPECT_TRUE(game.table().waste.empty());
    EXPECT_EQ(game.table().stock.size(), 10u);
    expectSound(game);
}

TEST(SpiderGameTest, UndosWalkBackOneActionEachDownToTheDeal) {
    SpiderGame game = spidertest::runReadyGame();
    // This repeats the starting layout by hand, so that the table left after the last undo has
    // something independent to be compared with.
    SpiderGame dealt = spidertest::arrangedGame(1, {"", "", "", "", "", "", "", "", "", "? ? ? ? Ks"},
                                                {"? ? ? ? ? ? ? ? ? Qs", "? ? ? ? ? ? ? ? ? Js", "? ? ? ? ? ? ? ? ? Ts",
                                                 "? ? ? ? ? ? ? ? ? 9s", "7s 6s 5s 4s 3s 2s As ? ? 8s"});
    int undos = 0;
    while (game.undo()) {
        ++undos;
        expectSound(game);
    }
    EXPECT_EQ(undos, 11);   // six moves and five deals
    EXPECT_EQ(game.table(), dealt.table());
    EXPECT_EQ(game.counters().coins, 0);
    EXPECT_EQ(game.counters().undoCount, 11);
    // The eleven actions and the eleven undos each count as a move.
    EXPECT_EQ(game.counters().moves, 22);
    EXPECT_FALSE(game.canUndo());
}

TEST(SpiderGameTest, AJokerPullsTheNeededCardAndItsUndoGivesTheJokerBack) {
    // After a deal column 0 shows the 9 of spades; the 8 of spades lies face down in column 2 and
    // face up, buried under the Queen of clubs, in column 1.
    SpiderGame game = spidertest::arrangedGame(3, {"", "? ? ? ? ? 8s", "#8s ? ? ? ? Kh"}, {"9s Qc"});
    ASSERT_TRUE(game.dealRow());
    const SpiderState before = game.state();
    const int needed = game.table().tableaus[2][0].id;
    // Of the two 8s that would fit, the face-down one is chosen over the one that is merely
    // buried.
    EXPECT_EQ(SpiderRules::jokerCard(game.table(), 0)->cardId, needed);
    // Column 10 is one past the last, so no Joker may be spent on it.
    EXPECT_FALSE(game.pullJoker(10));

    const auto change = game.pullJoker(0);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->kind, SpiderChange::KIND_JOKER);
    EXPECT_EQ(change->cards[0].cardId, needed);
    // The change remembers that the card lay face down, although the pull puts it on column 0 face
    // up; the undo turns it back.
    EXPECT_TRUE(change->cards[0].from.backside);
    EXPECT_FALSE(game.table().tableaus[0].back().backside);
    EXPECT_EQ(game.table().tableaus[0].back().id, needed);
    EXPECT_EQ(game.counters().usedJoker, 1);
    EXPECT_EQ(game.jokersLeft(), 2);
    EXPECT_EQ(game.counters().moves, before.counters.moves + 1);
    EXPECT_EQ(game.counters().coins, before.counters.coins);
    const GpuSolitaireSequence& record = game.state().sequences.back();
    EXPECT_TRUE(record.joker && record.finished);
    EXPECT_EQ(record.score, 0);
    expectSound(game);

    game.undo();
    EXPECT_EQ(game.table(), before.table);
    EXPECT_TRUE(game.table().tableaus[2][0].backside);
    EXPECT_EQ(game.counters().usedJoker, 0);
    EXPECT_EQ(game.jokersLeft(), 3);
    EXPECT_EQ(game.counters().undoCount, 1);
    // The pull and its undo each count as a move, while the Joker itself is returned.
    EXPECT_EQ(game.counters().moves, before.counters.moves + 2);
    EXPECT_EQ(game.counters().coins, before.counters.coins);
}

TEST(SpiderGameTest, ThreeJokersAGame) {
    SpiderGame game(seededSource(11));
    game.newDeal(1);
    int pulls = 0;
    // There are far more tries than Jokers, so once three are used the remaining pulls are refused
    // and the count stays at 3.
    for (int tries = 0; tries < 20; ++tries) {
        // A pull can expose a face-down card, which must be turned up before the next pull is
        // accepted.
        game.settle();
        const auto targets = SpiderRules::jokerTargets(game.table());
        if (!targets.empty() && game.pullJoker(targets.front())) ++pulls;
    }
    EXPECT_EQ(pulls, 3);
    EXPECT_EQ(game.jokersLeft(), 0);
    expectSound(game);
}

TEST(SpiderGameTest, HintsCycleAndCountOncePerTableState) {
    //                                             0               1      2     3
    SpiderGame game = spidertest::arrangedGame(3, {"? ? ? ? ? 9s", "? ? ? ? ? Ts", "? ? ? ? ? Th", "? ? ? ? ? 9h",
                                                   "? ? ? ? Ts", "? ? ? ? Kc", "? ? ? ? Kc", "? ? ? ? Kd",
                                                   "? ? ? ? Kd", "? ? ? ? Ks"});
    const auto& t = game.table();
    // A hint names the card to move and then the ids of the cards it may land on, not their
    // columns. The 9 of spades is listed for both Tens of spades but not for the Ten of hearts.
    const std::vector<SpiderHint> wanted = {
        {t.tableaus[0].back().id, {t.tableaus[1].back().id, t.tableaus[4].back().id}},
        {t.tableaus[3].back().id, {t.tableaus[2].back().id}},
    };
    ASSERT_EQ(game.hints(), wanted);
    // The presses show hints 0, 1, 0, 1, 0, and only the first of them raises the counter.
    for (int press = 0; press < 5; ++press) EXPECT_EQ(game.showHints(), wanted[static_cast<size_t>(press % 2)]);
    EXPECT_EQ(game.counters().hints, 1);

    ASSERT_TRUE(game.moveRun(t.tableaus[0].back().id, 1));
    game.settle();
    // The 9 of hearts can still go onto the Ten of hearts after the move, so there is a hint to
    // show and the first press counts.
    game.showHints();
    game.showHints();
    EXPECT_EQ(game.counters().hints, 2) << "the next table state counts again";
}

TEST(SpiderGameTest, WithNoHintAPressCostsNothing) {
    // Only Kings and 5s are showing: a King fits on no card, and a 5 would need a 6.
    SpiderGame game = spidertest::arrangedGame(3, {"? ? ? ? ? Ks", "? ? ? ? ? Kh", "? ? ? ? ? Kd", "? ? ? ? ? Kc",
                                                   "? ? ? ? Ks", "? ? ? ? Kh", "? ? ? ? Kd", "? ? ? ? Kc",
                                                   "? ? ? ? 5s", "? ? ? ? 5h"});
    EXPECT_TRUE(game.hints().empty());
    EXPECT_FALSE(game.showHints());
    EXPECT_EQ(game.counters().hints, 0);
}

TEST(SpiderGameTest, ARestoreTakesASoundGameWholeAndRefusesADamagedOne) {
    SpiderGame played = spidertest::runReadyGame();
    played.addPlayTime(65000);
    SpiderGame game(seededSource(5));
    game.newDeal(3);
    const SpiderState fresh = game.state();

    SpiderState damaged = played.state();
    // One card now lies both in column 0 and in the stock, so its id occurs twice. The restore
    // must answer with a message and leave the running game as it was.
    damaged.table.stock.push_back(damaged.table.tableaus[0].back());
    EXPECT_NE(game.restore(damaged), "");
    EXPECT_EQ(game.table(), fresh.table);
    EXPECT_EQ(game.state().saveStocks, fresh.saveStocks);

    EXPECT_EQ(game.restore(played.state()), "");
    EXPECT_EQ(game.table(), played.table());
    EXPECT_EQ(game.counters(), played.counters());
    EXPECT_EQ(game.level(), 1);
    // The records are restored along with the table, so moves made before the save can still be
    // undone.
    ASSERT_TRUE(game.undo());
    ASSERT_TRUE(game.retry());
    SpiderGame again = spidertest::runReadyGame();
    // Undoing everything leads back to the original deal, which is what the retry above must have
    // produced, and not a shuffle from this game's own seed.
    while (again.undo()) {}
    EXPECT_EQ(game.table(), again.table()) << "a retry of a restored game deals its own shuffle";
}

TEST(SpiderGameTest, PlayTimeNeverGoesBelowZeroOrOverflows) {
    SpiderGame game;
    game.addPlayTime(-5);
    EXPECT_EQ(game.counters().time, 0);
    game.addPlayTime(2000000000);
    // Each amount fits an int but their sum of 4000000000 does not, so the time stops at the
    // largest int, 2147483647.
    game.addPlayTime(2000000000);
    EXPECT_EQ(game.counters().time, 2147483647);
}

}
