/*
 * Checks a game in layers and reports the first thing found wrong as text. check goes in order of
 * dependence: the level before card faces are derived from it, then the piles, then the shuffle
 * order, and last the replay of the undo records, which builds on all of these. The replay works
 * on a copy of the table, so the state passed in is not changed. checkCounters stands apart: check
 * does not call it, and a caller that wants the counters tested must ask for it.
 */
#include "game/solitaire/spider/SpiderStateValidator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>

#include "game/solitaire/spider/SpiderGame.h"

namespace {

using Pile = SpiderTable::Pile;

std::string cardName(const SpiderCard& card) { return "card " + std::to_string(card.id); }

std::string checkIds(const SpiderTable& table, int level) {
    std::array<int, SpiderCard::CARD_COUNT> seen{};
    for (const Pile* pile : table.piles()) {
        for (const auto& card : *pile) {
            // The range test has to come first, because the id is used as an index into seen on
            // the next line.
            if (card.id < 0 || card.id >= SpiderCard::CARD_COUNT) return "no card has id " + std::to_string(card.id);
            if (++seen[static_cast<size_t>(card.id)] > 1) return cardName(card) + " lies twice";
            const SpiderCard made = SpiderCard::fromId(card.id, level);
            if (card.mark != made.mark || card.number != made.number) return cardName(card) + " has another face";
        }
    }
    // Duplicates have already returned, so an entry still at 0 is a card that no pile holds, and
    // its position is the id.
    const auto missing = std::find(seen.begin(), seen.end(), 0);
    if (missing != seen.end()) return "card " + std::to_string(missing - seen.begin()) + " is missing";
    return "";
}

std::string checkStock(const Pile& stock) {
    // Sizes 0, 10, 20, 30, 40 and 50 pass; the deal itself leaves 104 - 54 = 50.
    if (stock.size() % SpiderTable::DEAL_SIZE != 0 || stock.size() > 5u * SpiderTable::DEAL_SIZE)
        return "the stock holds " + std::to_string(stock.size()) + " cards";
    for (const auto& card : stock)
        if (!card.backside) return cardName(card) + " lies face up in the stock";
    return "";
}

std::string checkWaste(const Pile& waste) {
    constexpr size_t RUN = SpiderCard::CARD_NUMBER_MAX + 1;
    if (waste.size() % RUN != 0) return "the waste holds " + std::to_string(waste.size()) + " cards";
    for (size_t i = 0; i < waste.size(); ++i) {
        const SpiderCard& card = waste[i];
        // i - i % RUN is the start of the run that i belongs to. With runs of 13, card 17 is
        // compared with card 13 and must have number 4, as numbers count up from 0.
        const SpiderCard& ace = waste[i - i % RUN];
        if (card.backside) return cardName(card) + " lies face down in the waste";
        if (card.mark != ace.mark || card.number != static_cast<int>(i % RUN))
            return cardName(card) + " is out of its run in the waste";
    }
    return "";
}

std::string checkColumns(const SpiderTable& table) {
    for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c) {
        const Pile& pile = table.tableaus[static_cast<size_t>(c)];
        // Starts at the second card, so empty and one-card columns pass. Comparing neighbours is
        // enough: where a face-down card lies anywhere above a face-up one, some neighbouring pair
        // shows the change.
        for (size_t i = 1; i < pile.size(); ++i)
            if (pile[i].backside && !pile[i - 1].backside)
                return cardName(pile[i]) + " lies face down over a face-up card in column " + std::to_string(c);
    }
    return "";
}

std::string checkShuffle(const std::vector<int>& saveStocks) {
    // With the size right, each id in range and none named twice, no card can be left out, so no
    // search for missing ids is needed.
    if (saveStocks.size() != SpiderCard::CARD_COUNT)
        return "the shuffle order names " + std::to_string(saveStocks.size()) + " cards";
    std::array<bool, SpiderCard::CARD_COUNT> seen{};
    for (int id : saveStocks) {
        if (id < 0 || id >= SpiderCard::CARD_COUNT) return "the shuffle order names no card " + std::to_string(id);
        if (seen[static_cast<size_t>(id)]) return "the shuffle order names card " + std::to_string(id) + " twice";
        seen[static_cast<size_t>(id)] = true;
    }
    return "";
}

std::string checkHistory(const SpiderState& state) {
    SpiderTable table = state.table;
    // The test comes before the decrement, so the body sees the last index down to 0, and an empty
    // history skips the loop without the unsigned index wrapping round.
    for (size_t n = state.sequences.size(); n-- > 0;) {
        const std::string where = "undo record " + std::to_string(n);
        try {
            // A record that does not fit throws; the message is turned into part of the answer
            // instead of leaving this method.
            table.undoRecord(state.sequences[n]);
        } catch (const std::exception& error) {
            return where + ": " + error.what();
        }
        // Checked after each step, so the record that breaks the piles is the one named, even if
        // an older record would mend them again.
        if (auto problem = SpiderStateValidator::checkTable(table, state.level); !problem.empty())
            return where + " leaves " + problem;
    }
    Pile stock;
    // The faces of these cards do not matter, because deal sets the face of each card itself.
    for (int id : state.saveStocks) stock.push_back(SpiderCard::fromId(id, state.level));
    if (!(table == SpiderTable::deal(stock))) return "the undo records do not lead back to the deal";
    return "";
}

}

std::string SpiderStateValidator::checkTable(const SpiderTable& table, int level) {
    // All four checks run before the loop looks at the first answer, so none of them may rely on
    // an earlier one having passed.
    for (const auto& problem : {checkIds(table, level), checkStock(table.stock), checkWaste(table.waste),
                                checkColumns(table)})
        if (!problem.empty()) return problem;
    return "";
}

std::string SpiderStateValidator::check(const SpiderState& state) {
    if (state.level < 1 || state.level > 3) return "no level " + std::to_string(state.level);
    if (auto problem = checkTable(state.table, state.level); !problem.empty()) return problem;
    if (auto problem = checkShuffle(state.saveStocks); !problem.empty()) return problem;
    return checkHistory(state);
}

std::string SpiderStateValidator::checkCounters(const SpiderState& state) {
    long long points = 0;
    int jokers = 0;
    int actions = 0;
    for (const auto& record : state.sequences) {
        points += record.score;
        jokers += record.joker ? 1 : 0;
        actions += record.finished ? 1 : 0;
    }
    const SpiderCounters& c = state.counters;
    if (c.coins != points) return "the score " + std::to_string(c.coins) + " is not the records' " + std::to_string(points);
    if (c.usedJoker != jokers || jokers > SpiderGame::JOKER_AMOUNT)
        return std::to_string(c.usedJoker) + " Jokers counted for " + std::to_string(jokers) + " pulls";
    if (c.time < 0 || c.undoCount < 0 || c.hints < 0) return "a negative count";
    // An undo counts as a move too: 5 finished records and 2 undos need at least 7 moves. The sum
    // is widened so that large counts cannot overflow it.
    if (c.moves < std::int64_t(actions) + c.undoCount) return "fewer moves than actions and undos";
    return "";
}
