/*
 * Answers what the table allows by walking its piles, whose last element is the top card.
 * Dragging, dropping and tap moves all narrow down to one test, isLegalTarget, which in turn
 * relies on canDrag and the pairwise run check. The Joker search and the hints use that same run
 * check to tell movable cards from buried ones. Nothing is stored between calls, so an answer
 * holds only until the table changes.
 */
#include "game/solitaire/spider/SpiderRules.h"

#include <algorithm>

namespace {

using Pile = SpiderTable::Pile;

const SpiderCard* top(const Pile& pile) { return pile.empty() ? nullptr : &pile.back(); }

}

// Gives null for a column number outside 0 to 9, so canDrag, isLegalTarget and jokerCard can be
// asked about any number and simply refuse.
const Pile* SpiderRules::column(const SpiderTable& table, int column) {
    if (column < 0 || column >= SpiderTable::TABLEAU_COUNT) return nullptr;
    return &table.tableaus[static_cast<size_t>(column)];
}

bool SpiderRules::isCardDraggabled(const Pile& pile, int index) {
    if (index < 0 || static_cast<size_t>(index) >= pile.size()) return false;
    // Each card is compared with the one below it, starting one above the head. Numbers 6, 5, 4 of
    // one mark pass from any of the three; the top card has nothing above it and passes alone.
    for (size_t i = static_cast<size_t>(index) + 1; i < pile.size(); ++i)
        if (pile[i].mark != pile[i - 1].mark || pile[i].number != pile[i - 1].number - 1) return false;
    return true;
}

bool SpiderRules::canDrag(const SpiderTable& table, int columnIndex, int index) {
    const Pile* pile = column(table, columnIndex);
    if (!pile || !isCardDraggabled(*pile, index)) return false;
    // The run check ignores faces, so they are tested here, from the head up to the top.
    return std::none_of(pile->begin() + index, pile->end(), [](const SpiderCard& c) { return c.backside; });
}

bool SpiderRules::isLegalTarget(const SpiderTable& table, int columnIndex, int index, int toColumn) {
    const Pile* to = column(table, toColumn);
    if (!to || toColumn == columnIndex || !canDrag(table, columnIndex, index)) return false;
    const SpiderCard* onto = top(*to);
    // canDrag has already confirmed both indexes, so this lookup must stay after it.
    const SpiderCard& head = table.tableaus[static_cast<size_t>(columnIndex)][static_cast<size_t>(index)];
    return !onto || (!onto->backside && onto->number == head.number + 1);
}

std::optional<int> SpiderRules::chooseDropTarget(const SpiderTable& table, int columnIndex, int index,
                                                 std::vector<GpuSolitaireCardTarget> candidates) {
    // The sort must be stable: with overlaps 40, 70, 70 the first 70 is tried before the second,
    // then the 40. The list is taken by value, so the caller's order is untouched.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.space > b.space; });
    for (const auto& candidate : candidates)
        if (isLegalTarget(table, columnIndex, index, candidate.column)) return candidate.column;
    return std::nullopt;
}

std::optional<int> SpiderRules::tapMoveColumn(const SpiderTable& table, int selectedId, int touchedId) {
    const auto selected = table.find(selectedId);
    const auto touched = table.find(touchedId);
    if (!selected || !touched || touched->type != SpiderTable::TYPE_TABLEAU) return std::nullopt;
    if (selected->type != SpiderTable::TYPE_TABLEAU) return std::nullopt;
    const Pile& target = table.tableaus[static_cast<size_t>(touched->column)];
    // Only a tap on the column's top card counts. An index of 4 needs a pile of exactly 5 cards; a
    // tap further down moves nothing.
    if (static_cast<size_t>(touched->index) + 1 != target.size() || target.back().backside) return std::nullopt;
    if (!isLegalTarget(table, selected->column, selected->index, touched->column)) return std::nullopt;
    return touched->column;
}

int SpiderRules::dealRefusal(const SpiderTable& table) {
    // The stock is tested before the columns, so once too few cards are left for a full row the
    // answer is the silent refusal, even when a column is empty as well.
    if (table.stock.size() < static_cast<size_t>(SpiderTable::DEAL_SIZE)) return DEAL_EMPTY_STOCK;
    const bool emptyColumn =
        std::any_of(table.tableaus.begin(), table.tableaus.end(), [](const Pile& p) { return p.empty(); });
    return emptyColumn ? DEAL_EMPTY_COLUMN : DEAL_ALLOWED;
}

const std::string& SpiderRules::emptyColumnMessage(bool english) {
    return english ? EMPTY_COLUMN_MESSAGE : EMPTY_COLUMN_MESSAGE_JA;
}

bool SpiderRules::isCompleteRun(const Pile& pile) {
    // Numbers start at 0 for the Ace, so a run is one card longer than the highest number.
    constexpr size_t RUN = SpiderCard::CARD_NUMBER_MAX + 1;
    if (pile.size() < RUN) return false;
    const size_t ace = pile.size() - 1;
    for (size_t k = 0; k < RUN; ++k) {
        // Counts down from the top card: k = 0 must be the Ace and k = 12 the King, all sharing
        // the mark of the top one. Cards below the King do not matter.
        const SpiderCard& card = pile[ace - k];
        if (card.backside || card.mark != pile[ace].mark || card.number != static_cast<int>(k)) return false;
    }
    return true;
}

int SpiderRules::completeRunColumn(const SpiderTable& table) {
    for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c)
        if (isCompleteRun(table.tableaus[static_cast<size_t>(c)])) return c;
    return -1;
}

bool SpiderRules::hasFaceDownTop(const SpiderTable& table) {
    return std::any_of(table.tableaus.begin(), table.tableaus.end(),
                       [](const Pile& p) { return !p.empty() && p.back().backside; });
}

bool SpiderRules::isSettled(const SpiderTable& table) {
    return completeRunColumn(table) < 0 && !hasFaceDownTop(table);
}

bool SpiderRules::checkGameClear(const SpiderTable& table) {
    return table.stock.empty() &&
           std::all_of(table.tableaus.begin(), table.tableaus.end(), [](const Pile& p) { return p.empty(); });
}

std::optional<GpuSolitaireCardLocation> SpiderRules::findClosedCard(const SpiderTable& table, int mark, int number) {
    for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c) {
        const Pile& pile = table.tableaus[static_cast<size_t>(c)];
        for (size_t i = 0; i < pile.size(); ++i)
            if (pile[i].backside && pile[i].mark == mark && pile[i].number == number)
                return SpiderTable::place(SpiderTable::TYPE_TABLEAU, c, static_cast<int>(i), pile[i]);
    }
    return std::nullopt;
}

std::optional<GpuSolitaireCardLocation> SpiderRules::findUnmovableCard(const SpiderTable& table, int mark,
                                                                        int number) {
    for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c) {
        const Pile& pile = table.tableaus[static_cast<size_t>(c)];
        for (size_t i = 0; i < pile.size(); ++i) {
            if (pile[i].backside) continue;
            // Once one card heads a movable run, so does every card above it, so the search of
            // this column can end. With face-up 9, 5, 4 of one mark from the bottom, the 9 is
            // looked at and the 5 stops the loop.
            if (isCardDraggabled(pile, static_cast<int>(i))) break;
            if (pile[i].mark == mark && pile[i].number == number)
                return SpiderTable::place(SpiderTable::TYPE_TABLEAU, c, static_cast<int>(i), pile[i]);
        }
    }
    return std::nullopt;
}

std::optional<GpuSolitaireCardLocation> SpiderRules::jokerCard(const SpiderTable& table, int targetColumn) {
    const Pile* pile = column(table, targetColumn);
    const SpiderCard* onto = pile ? top(*pile) : nullptr;
    // An empty column, a face-down top and an Ace have no next card to ask for.
    if (!onto || onto->backside || onto->number <= SpiderCard::CARD_NUMBER_MIN) return std::nullopt;
    if (auto closed = findClosedCard(table, onto->mark, onto->number - 1)) return closed;
    return findUnmovableCard(table, onto->mark, onto->number - 1);
}

std::vector<int> SpiderRules::jokerTargets(const SpiderTable& table) {
    std::vector<int> columns;
    for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c)
        if (jokerCard(table, c)) columns.push_back(c);
    return columns;
}

std::vector<SpiderHint> SpiderRules::hintList(const SpiderTable& table) {
    std::vector<SpiderHint> hints;
    for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c) {
        const Pile& pile = table.tableaus[static_cast<size_t>(c)];
        for (size_t i = 0; i < pile.size(); ++i) {
            // Every card of a movable run counts as a head of its own, so 7, 6, 5 of one mark can
            // give up to three hints.
            if (pile[i].backside || !isCardDraggabled(pile, static_cast<int>(i))) continue;
            SpiderHint hint{pile[i].id, {}};
            for (int t = 0; t < SpiderTable::TABLEAU_COUNT; ++t) {
                const SpiderCard* onto = top(table.tableaus[static_cast<size_t>(t)]);
                // Stricter than isLegalTarget: the marks must match and an empty column is no
                // target, so some legal moves are never hinted.
                if (t != c && onto && !onto->backside && onto->mark == pile[i].mark &&
                    onto->number == pile[i].number + 1)
                    hint.targets.push_back(onto->id);
            }
            if (!hint.targets.empty()) hints.push_back(std::move(hint));
        }
    }
    return hints;
}
