#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/solitaire/GpuSolitaireCardLocation.h"
#include "game/solitaire/GpuSolitaireCardTarget.h"
#include "game/solitaire/spider/SpiderHint.h"
#include "game/solitaire/spider/SpiderTable.h"

// The rules of play as questions put to a table: what may move, where it may go, what is
// complete, what a Joker finds, what to hint. None of them changes the table.
class SpiderRules {
public:
    static constexpr int DEAL_ALLOWED = 0;
    static constexpr int DEAL_EMPTY_STOCK = 1;    // nothing to deal, and nothing said
    static constexpr int DEAL_EMPTY_COLUMN = 2;   // refused with the message below
    static inline const std::string EMPTY_COLUMN_MESSAGE = "You cannot deal new cards when there are empty columns.";
    static inline const std::string EMPTY_COLUMN_MESSAGE_JA = "空の列があるときはカードを配ることができません";

    // Every card above `index` in the pile has the mark of the card below it and is one lower.
    // The card's own face is not looked at.
    static bool isCardDraggabled(const SpiderTable::Pile& pile, int index);
    // The card at that place of a column is face up and heads a movable run of face-up cards.
    static bool canDrag(const SpiderTable& table, int column, int index);
    // The run headed there may be laid on `toColumn`: another column, empty or topped by a
    // face-up card one higher, whatever its suit.
    static bool isLegalTarget(const SpiderTable& table, int column, int index, int toColumn);
    // Of the columns the held run overlaps, the one it drops on: the largest overlap first (equal
    // ones in the order given) that is a legal target; none when no candidate is.
    static std::optional<int> chooseDropTarget(const SpiderTable& table, int column, int index,
                                               std::vector<GpuSolitaireCardTarget> candidates);
    // With `selectedId` tap-selected, the column a tap on `touchedId` moves the selected run to:
    // the touched card is another column's top, face up and one higher. None when the selection
    // no longer heads a movable run of a column (dealt over, cleared, undone).
    static std::optional<int> tapMoveColumn(const SpiderTable& table, int selectedId, int touchedId);

    static int dealRefusal(const SpiderTable& table);
    static const std::string& emptyColumnMessage(bool english);

    // Thirteen face-up cards of one mark on top, Ace on top down to the King.
    static bool isCompleteRun(const SpiderTable::Pile& pile);
    // The first column ending in a complete run, or -1.
    static int completeRunColumn(const SpiderTable& table);
    static bool hasFaceDownTop(const SpiderTable& table);
    // No run waits to be cleared and no top card to be turned.
    static bool isSettled(const SpiderTable& table);
    // Every column and the stock empty: the eight runs all lie in the waste.
    static bool checkGameClear(const SpiderTable& table);

    // The Joker's search. Columns 0 to 9, each from its lowest card up: the first face-down card
    // of that mark and number; and the first face-up one lying below the column's first face-up
    // card that heads a movable run. The stock and the waste are never searched.
    static std::optional<GpuSolitaireCardLocation> findClosedCard(const SpiderTable& table, int mark, int number);
    static std::optional<GpuSolitaireCardLocation> findUnmovableCard(const SpiderTable& table, int mark, int number);
    // The card a Joker pulls onto that column's top: same mark, one lower, face-down ones first.
    static std::optional<GpuSolitaireCardLocation> jokerCard(const SpiderTable& table, int targetColumn);
    // The columns a Joker can serve: a face-up top that is not an Ace and whose card is found.
    static std::vector<int> jokerTargets(const SpiderTable& table);

    // Column by column, lowest card up: each face-up head of a movable run with the face-up tops
    // of the other columns, of its mark and one higher, that it could go on.
    static std::vector<SpiderHint> hintList(const SpiderTable& table);

private:
    static const SpiderTable::Pile* column(const SpiderTable& table, int column);
};
