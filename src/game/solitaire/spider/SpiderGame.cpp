/*
 * Plays a Spider game on one state object: an action checks the rules, moves cards between piles
 * and returns the change to show. It also leaves a record, which undo later works back from. A
 * move, deal or Joker pull is refused until the table is settled, so settle() has to run after
 * each of them. The records that settling makes are not marked finished, which ties them to the
 * player's action before them.
 */
#include "game/solitaire/spider/SpiderGame.h"

#include <algorithm>
#include <cstdint>

#include "game/solitaire/spider/SpiderRules.h"
#include "game/solitaire/spider/SpiderScore.h"
#include "game/solitaire/spider/SpiderStateValidator.h"

namespace {

using Pile = SpiderTable::Pile;

int normalLevel(int level) { return level == 1 || level == 2 ? level : 3; }

Pile& column(SpiderTable& table, int c) { return table.tableaus[static_cast<size_t>(c)]; }

GpuSolitaireCardLocation tableauPlace(const SpiderTable& table, int c, size_t index) {
    return SpiderTable::place(SpiderTable::TYPE_TABLEAU, c, static_cast<int>(index),
                              table.tableaus[static_cast<size_t>(c)][index]);
}

// The pile must not be empty. Callers take the place before they pop or turn the card, as it is
// read from the pile as it stands.
GpuSolitaireCardLocation lastPlace(const Pile& pile, const std::string& type, int c) {
    return SpiderTable::place(type, c, static_cast<int>(pile.size()) - 1, pile.back());
}

}

SpiderGame::SpiderGame(SpiderShuffle::Source random) : _random(std::move(random)) {}

void SpiderGame::newDeal(int level) {
    _state.level = normalLevel(level);
    Pile stock = SpiderShuffle::shuffle(SpiderCard::prepareCards(_state.level), _random);
    // The shuffled order is kept as ids before the stock is moved away, so that retry() can
    // rebuild the same deal at the stored level.
    _state.saveStocks.clear();
    for (const auto& card : stock) _state.saveStocks.push_back(card.id);
    startGame(std::move(stock));
}

bool SpiderGame::retry() {
    if (_state.saveStocks.empty()) return false;
    Pile stock;
    for (int id : _state.saveStocks) stock.push_back(SpiderCard::fromId(id, _state.level));
    startGame(std::move(stock));
    return true;
}

// Leaves saveStocks alone, so the same deal can be retried again and again, while records and
// counters start empty.
void SpiderGame::startGame(Pile stock) {
    _state.table = SpiderTable::deal(std::move(stock));
    _state.sequences.clear();
    _state.counters = {};
    changed();
}

std::string SpiderGame::restore(SpiderState state) {
    std::string problem = SpiderStateValidator::check(state);
    // Nothing is assigned until the check has passed, so a refused state leaves the current game
    // untouched.
    if (!problem.empty()) return problem;
    _state = std::move(state);
    changed();
    return "";
}

int SpiderGame::jokersLeft() const { return std::max(0, JOKER_AMOUNT - _state.counters.usedJoker); }

// Does not count a move: cleared runs and turned-up cards are recorded here too, and only the
// player's own actions add to that counter.
void SpiderGame::record(GpuSolitaireSequence sequence) {
    _state.counters.coins = SpiderCounters::added(_state.counters.coins, sequence.score);
    _state.sequences.push_back(std::move(sequence));
    changed();
}

std::optional<SpiderChange> SpiderGame::moveRun(int headId, int toColumn) {
    SpiderTable& table = _state.table;
    const auto head = table.find(headId);
    if (!head || head->type != SpiderTable::TYPE_TABLEAU || !isSettled()) return std::nullopt;
    if (!SpiderRules::isLegalTarget(table, head->column, head->index, toColumn)) return std::nullopt;
    Pile& from = column(table, head->column);
    Pile& to = column(table, toColumn);
    const auto first = static_cast<size_t>(head->index);
    SpiderChange change{SpiderChange::KIND_MOVE, toColumn, SpiderScore::SCORE_MOVE, {}};
    GpuSolitaireSequence sequence(nullptr, {}, true);
    sequence.score = SpiderScore::SCORE_MOVE;
    // The record lists the run from its last card back to the head, the change from the head on.
    // With 10 cards and the head at index 7, that is 9, 8, 7 against 7, 8, 9.
    for (size_t i = from.size(); i-- > first;) sequence.cards.push_back(tableauPlace(table, head->column, i));
    for (size_t i = first; i < from.size(); ++i) {
        to.push_back(from[i]);
        change.cards.push_back({from[i].id, tableauPlace(table, head->column, i), lastPlace(to, SpiderTable::TYPE_TABLEAU, toColumn)});
    }
    // Cut only now, as both loops above still read the source column.
    from.resize(first);
    record(std::move(sequence));
    _state.counters.moves = SpiderCounters::added(_state.counters.moves, 1);
    return change;
}

std::optional<SpiderChange> SpiderGame::dealRow() {
    SpiderTable& table = _state.table;
    if (SpiderRules::dealRefusal(table) != SpiderRules::DEAL_ALLOWED || !isSettled()) return std::nullopt;
    SpiderChange change{SpiderChange::KIND_DEAL, -1, 0, {}};
    GpuSolitaireSequence sequence(nullptr, {}, true);
    // One finished record holds the whole row, so a single undo takes it back. The loop relies on
    // dealRefusal() for a stock that is large enough.
    for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c) {
        const GpuSolitaireCardLocation from = lastPlace(table.stock, SpiderTable::TYPE_STOCK, 0);
        SpiderCard card = table.stock.back();
        table.stock.pop_back();
        card.backside = false;
        column(table, c).push_back(card);
        sequence.cards.push_back(from);
        change.cards.push_back({card.id, from, lastPlace(column(table, c), SpiderTable::TYPE_TABLEAU, c)});
    }
    record(std::move(sequence));
    _state.counters.moves = SpiderCounters::added(_state.counters.moves, 1);
    return change;
}

std::optional<SpiderChange> SpiderGame::pullJoker(int targetColumn) {
    SpiderTable& table = _state.table;
    if (jokersLeft() <= 0 || !isSettled()) return std::nullopt;
    const auto needed = SpiderRules::jokerCard(table, targetColumn);
    if (!needed) return std::nullopt;
    Pile& from = column(table, needed->column);
    // The card may lie in the middle of its column, so it is copied before erase() shifts the
    // later cards down by one. The place in needed keeps the old index for the record.
    SpiderCard card = from[static_cast<size_t>(needed->index)];
    from.erase(from.begin() + needed->index);
    card.backside = false;
    Pile& to = column(table, targetColumn);
    to.push_back(card);
    SpiderChange change{SpiderChange::KIND_JOKER, targetColumn, 0, {}};
    change.cards.push_back({card.id, *needed, lastPlace(to, SpiderTable::TYPE_TABLEAU, targetColumn)});
    record(GpuSolitaireSequence(nullptr, {*needed}, true, true));
    _state.counters.usedJoker = SpiderCounters::added(_state.counters.usedJoker, 1);
    _state.counters.moves = SpiderCounters::added(_state.counters.moves, 1);
    return change;
}

std::optional<SpiderChange> SpiderGame::undo() {
    if (_state.sequences.empty()) return std::nullopt;
    // Works on a copy, so that the current table can still give each card's starting place when
    // the change is built.
    SpiderState next = _state;
    SpiderChange change{SpiderChange::KIND_UNDO, -1, 0, {}};
    std::vector<int> touched;
    bool finished = false;
    // Takes back records until a finished one has gone. After a move that led to a cleared run and
    // then a turned-up card, one undo removes three: the turn-up, the clear and the move.
    while (!finished && !next.sequences.empty()) {
        const GpuSolitaireSequence& sequence = next.sequences.back();
        next.table.undoRecord(sequence);
        // A card found in several of these records is listed once, and so goes straight from its
        // present place to its final one.
        for (auto it = sequence.cards.rbegin(); it != sequence.cards.rend(); ++it)
            if (std::find(touched.begin(), touched.end(), it->cardId) == touched.end()) touched.push_back(it->cardId);
        if (sequence.joker) next.counters.usedJoker = std::max(0, next.counters.usedJoker - 1);
        next.counters.coins = SpiderCounters::added(next.counters.coins, -std::int64_t(sequence.score));
        change.score = SpiderCounters::added(change.score, -std::int64_t(sequence.score));
        // Read before pop_back(), which destroys the record that sequence refers to.
        finished = sequence.finished;
        next.sequences.pop_back();
    }
    // An undo adds to the move count instead of lowering it; play time and counted hints stay as
    // they are.
    next.counters.undoCount = SpiderCounters::added(next.counters.undoCount, 1);
    next.counters.moves = SpiderCounters::added(next.counters.moves, 1);
    for (int id : touched) change.cards.push_back({id, *_state.table.find(id), *next.table.find(id)});
    _state = std::move(next);
    changed();
    return change;
}

std::optional<SpiderChange> SpiderGame::clearRun() {
    SpiderTable& table = _state.table;
    const int c = SpiderRules::completeRunColumn(table);
    if (c < 0) return std::nullopt;
    constexpr int RUN = SpiderCard::CARD_NUMBER_MAX + 1;
    Pile& from = column(table, c);
    SpiderChange change{SpiderChange::KIND_CLEAR, c, RUN * SpiderScore::SCORE_WASTE, {}};
    GpuSolitaireSequence sequence(nullptr);
    sequence.score = change.score;
    for (int j = 0; j < RUN; ++j) {
        const GpuSolitaireCardLocation at = lastPlace(from, SpiderTable::TYPE_TABLEAU, c);
        table.waste.push_back(from.back());
        from.pop_back();
        sequence.cards.push_back(at);
        change.cards.push_back({at.cardId, at, lastPlace(table.waste, SpiderTable::TYPE_WASTE, 0)});
    }
    record(std::move(sequence));
    return change;
}

std::optional<SpiderChange> SpiderGame::turnUp() {
    SpiderTable& table = _state.table;
    SpiderChange change{SpiderChange::KIND_TURNUP, -1, 0, {}};
    GpuSolitaireSequence sequence(nullptr);
    for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c) {
        Pile& pile = column(table, c);
        if (pile.empty() || !pile.back().backside) continue;
        const GpuSolitaireCardLocation at = lastPlace(pile, SpiderTable::TYPE_TABLEAU, c);
        pile.back().backside = false;
        sequence.cards.push_back(at);
        sequence.score += SpiderScore::SCORE_OPEN;
        change.cards.push_back({at.cardId, at, lastPlace(pile, SpiderTable::TYPE_TABLEAU, c)});
    }
    if (sequence.cards.empty()) return std::nullopt;
    change.score = sequence.score;
    record(std::move(sequence));
    return change;
}

std::vector<SpiderChange> SpiderGame::settle() {
    std::vector<SpiderChange> changes;
    for (;;) {
        // Clearing is tried first on every pass, and a run taken away may bare a face-down card
        // for turnUp(). The loop ends because each pass either moves 13 cards to the waste or
        // turns at least one up.
        auto change = clearRun();
        if (!change) change = turnUp();
        if (!change) return changes;
        changes.push_back(std::move(*change));
    }
}

bool SpiderGame::isSettled() const { return SpiderRules::isSettled(_state.table); }

bool SpiderGame::checkGameClear() const { return SpiderRules::checkGameClear(_state.table); }

const std::vector<SpiderHint>& SpiderGame::hints() {
    // The list is built on the first request and then kept; a new list restarts the cycle and may
    // be counted once more.
    if (!_hintsBuilt) {
        _hints = SpiderRules::hintList(_state.table);
        _hintIndex = 0;
        _hintUsed = false;
        _hintsBuilt = true;
    }
    return _hints;
}

void SpiderGame::updateHints() {
    changed();
    hints();
}

std::optional<SpiderHint> SpiderGame::showHints() {
    const auto& list = hints();
    if (list.empty()) return std::nullopt;
    SpiderHint hint = list[_hintIndex];
    // Repeated calls walk the list and start over, so three hints come as 0, 1, 2, 0. The hint
    // counter rises only for the first one shown.
    _hintIndex = (_hintIndex + 1) % list.size();
    if (!_hintUsed) {
        _hintUsed = true;
        _state.counters.hints = SpiderCounters::added(_state.counters.hints, 1);
    }
    return hint;
}

void SpiderGame::addPlayTime(int milliseconds) {
    // A negative amount can lower the time, but not below 0; a large one stops at the int limit.
    _state.counters.time = std::max(0, SpiderCounters::added(_state.counters.time, milliseconds));
}
