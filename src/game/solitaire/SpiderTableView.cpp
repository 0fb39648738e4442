/*
 * Carries the state of the game over to the sprites, one way: nothing here changes the model. A
 * card's id is also its index in the table's card list, so prepareCards has to run before the
 * methods that look cards up by id. showModel refills the table's piles from the model, and
 * stackTableCards and showHint then work on those refilled piles.
 */
#include "game/solitaire/SpiderTableView.h"

#include <algorithm>

#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SpiderFlights.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "rt/gpu/Sprite.h"

SpiderTableView::SpiderTableView(ComMobileSolitaire& table, const SpiderGame& game, SpiderFlights& flights)
    : _table(table), _game(game), _flights(flights) {}

// In making order, so that the ids are the model's; drawn in the order given (the stock's for a
// deal) so that each card drawn later lies over the earlier ones.
void SpiderTableView::prepareCards(const std::vector<int>& drawOrder) {
    // The list has to be empty at this point: push_back makes index and id agree only when id 0
    // lands at index 0.
    auto& cards = _table.cards();
    for (int id = 0; id < SpiderCard::CARD_COUNT; ++id) {
        const SpiderCard model = SpiderCard::fromId(id, _game.level());
        auto card = _table.createCard(model.mark, model.number, 1);
        card->id = id;
        cards.push_back(card);
    }
    for (int id : drawOrder) _table.baseSprite()->addChild(cards[id]);
}

std::vector<int> SpiderTableView::pileOrder() const {
    std::vector<int> ids;
    for (const SpiderTable::Pile* pile : _game.table().piles())
        for (const SpiderCard& card : *pile) ids.push_back(card.id);
    return ids;
}

// As a new deal's do.
void SpiderTableView::restackCards() {
    // One card height past the bottom edge keeps the cards out of view. The last id in saveStocks
    // ends up in front.
    for (int id : _game.state().saveStocks) {
        const auto& card = _table.cards()[id];
        card->setX(ComMobileSolitaire::SCRSIZE_CX / 2.0);
        card->setY(ComMobileSolitaire::SCRSIZE_CY + card->height());
        ComMobileSolitaire::bringToFront(card);
    }
}

void SpiderTableView::showModel() {
    const SpiderTable& table = _game.table();
    const auto view = [this](const SpiderTable::Pile& pile) {
        ComMobileSolitaire::Pile cards;
        for (const SpiderCard& model : pile) {
            // Sprites are shared with the card list, not copied; at() throws for an id that has no
            // sprite.
            const auto& card = _table.cards().at(model.id);
            card->setBackside(model.backside);
            cards.push_back(card);
        }
        return cards;
    };
    auto& tableaus = _table.tableaus();
    tableaus.resize(SpiderTable::TABLEAU_COUNT);
    for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c) tableaus[c] = view(table.tableaus[c]);
    _table.stocks() = view(table.stock);
    _table.wastes() = view(table.waste);
    _table.sequences() = _game.state().sequences;
    const SpiderCounters& counters = _game.counters();
    _table.setTime(counters.time);
    _table.setMoves(counters.moves);
    _table.setUsedJoker(counters.usedJoker);
    _table.setUndoCount(counters.undoCount);
    _flights.showCoins();
    _table.setHints(counters.hints);
}

void SpiderTableView::stackTableCards() {
    const auto& tableaus = _table.tableaus();
    size_t rows = 0;
    for (const auto& column : tableaus) rows = std::max(rows, column.size());
    // Going by rows keeps a column's higher index in front of its lower ones. With columns of 6
    // and 5 cards, the pass for row 5 raises a card of the first alone.
    for (size_t row = 0; row < rows; ++row)
        for (const auto& column : tableaus)
            if (row < column.size()) ComMobileSolitaire::bringToFront(column[row]);
    ComMobileSolitaire::bringToFrontArray(_table.wastes());
    ComMobileSolitaire::bringToFrontArray(_table.stocks());
}

void SpiderTableView::showHint(const SpiderHint& hint) {
    // Clears the blinks of an earlier hint, which would otherwise go on beside the new ones.
    for (const auto& column : _table.tableaus())
        for (const auto& card : column) card->setBlink(false);
    const auto blink = [this](int id, uint32_t color) {
        const auto& card = _table.cards().at(id);
        card->blinkColor = color;
        card->setBlink(true);
    };
    blink(hint.source, HINT_SOURCE_COLOR);
    for (int id : hint.targets) blink(id, HINT_TARGET_COLOR);
}
