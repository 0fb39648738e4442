/*
 * Deals a shuffled stock into columns, finds cards by id, and steps the table back through undo
 * records. For an undo, undoRecord hands each recorded place to restore, which finds the card
 * where it lies now, takes it out and inserts it where the record says. This happens on a copy
 * that replaces the table only once each card has fitted, which is why a throw halfway leaves no
 * trace.
 */
#include "game/solitaire/spider/SpiderTable.h"

#include <stdexcept>

SpiderTable SpiderTable::deal(Pile stock) {
    SpiderTable table;
    table.stock = std::move(stock);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < TABLEAU_COUNT && !table.stock.empty(); ++column) {
            const bool sixCards = column < 4;
            // The sixth row reaches only columns 0 to 3, so 5 * 10 + 4 = 54 cards leave the stock.
            if (row == 5 && !sixCards) continue;
            SpiderCard card = table.stock.back();
            table.stock.pop_back();
            // Only the last row of a column is face up: row 5 where it gets six cards, row 4 where
            // it gets five.
            card.backside = row != (sixCards ? 5 : 4);
            table.tableaus[static_cast<size_t>(column)].push_back(card);
        }
    }
    for (auto& card : table.stock) card.backside = true;
    return table;
}

GpuSolitaireCardLocation SpiderTable::place(const std::string& type, int column, int index, const SpiderCard& card) {
    GpuSolitaireCardLocation location(nullptr);
    location.setStatus(type, column, index, card.backside, true);
    location.cardId = card.id;
    return location;
}

std::optional<GpuSolitaireCardLocation> SpiderTable::find(int cardId) const {
    auto search = [cardId](const Pile& pile, const std::string& type, int column) -> std::optional<GpuSolitaireCardLocation> {
        for (size_t i = 0; i < pile.size(); ++i)
            if (pile[i].id == cardId) return place(type, column, static_cast<int>(i), pile[i]);
        return std::nullopt;
    };
    for (int c = 0; c < TABLEAU_COUNT; ++c)
        if (auto found = search(tableaus[static_cast<size_t>(c)], TYPE_TABLEAU, c)) return found;
    if (auto found = search(stock, TYPE_STOCK, 0)) return found;
    return search(waste, TYPE_WASTE, 0);
}

// The pointer leads into a pile, so adding or removing cards there can leave it dangling.
const SpiderCard* SpiderTable::card(int cardId) const {
    for (const Pile* p : piles())
        for (const auto& card : *p)
            if (card.id == cardId) return &card;
    return nullptr;
}

std::vector<const SpiderTable::Pile*> SpiderTable::piles() const {
    std::vector<const Pile*> all;
    for (const auto& column : tableaus) all.push_back(&column);
    all.push_back(&stock);
    all.push_back(&waste);
    return all;
}

SpiderTable::Pile* SpiderTable::pile(const std::string& type, int column) {
    if (type == TYPE_TABLEAU) {
        if (column < 0 || column >= TABLEAU_COUNT) return nullptr;
        return &tableaus[static_cast<size_t>(column)];
    }
    if (type == TYPE_STOCK) return &stock;
    if (type == TYPE_WASTE) return &waste;
    return nullptr;
}

// Expects a place that find has just given: neither the pile nor the index is tested here.
SpiderCard SpiderTable::take(const GpuSolitaireCardLocation& at) {
    Pile& from = *pile(at.type, at.column);
    const auto i = static_cast<std::ptrdiff_t>(at.index);
    SpiderCard card = from[static_cast<size_t>(i)];
    from.erase(from.begin() + i);
    return card;
}

void SpiderTable::restore(const GpuSolitaireCardLocation& place) {
    const auto now = find(place.cardId);
    if (!now) throw std::runtime_error("can not find card");
    // Taken out before the index is checked, so a move within one pile is measured without the
    // card: in a pile of 3, index 2 then means the top.
    SpiderCard card = take(*now);
    Pile* to = pile(place.type, place.column);
    if (!to) throw std::runtime_error("undo record names a pile that does not exist");
    // An index equal to the size is allowed and puts the card on top.
    if (place.index < 0 || static_cast<size_t>(place.index) > to->size())
        throw std::runtime_error("undo record places a card past the end of its pile");
    card.backside = place.backside;
    to->insert(to->begin() + place.index, card);
}

void SpiderTable::undoRecord(const GpuSolitaireSequence& record) {
    SpiderTable next = *this;
    // The direction matters when cards share a pile: onto 5 cards, a record listing index 6 and
    // then 5 refills 5 first, while the other way round 6 would be past the end.
    for (auto it = record.cards.rbegin(); it != record.cards.rend(); ++it) next.restore(*it);
    *this = std::move(next);
}
