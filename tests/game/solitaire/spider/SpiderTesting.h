#pragma once
#include <algorithm>
#include <array>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <random>
#include <utility>

#include "game/solitaire/spider/SpiderCard.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "game/solitaire/spider/SpiderRules.h"
#include "game/solitaire/spider/SpiderShuffle.h"
#include "game/solitaire/spider/SpiderTable.h"

// Cards written as a rank (A 2-9 T J Q K) and a suit letter (s h d c: suits 0 to 3), with "#" in
// front for a face-down card; a column as such cards, lowest first, separated by blanks.
namespace spidertest {

inline int suitOf(char letter) {
    const std::string suits = "shdc";
    const auto at = suits.find(letter);
    if (at == std::string::npos) throw std::invalid_argument(std::string("no suit ") + letter);
    return static_cast<int>(at);
}

inline int numberOf(char rank) {
    const std::string ranks = "A23456789TJQK";
    const auto at = ranks.find(rank);
    if (at == std::string::npos) throw std::invalid_argument(std::string("no rank ") + rank);
    return static_cast<int>(at);
}

// Hands out the ids of a level's cards by face, each once: the first unused card showing it.
class CardPool {
public:
    explicit CardPool(int level) : _level(level) {}

    SpiderCard take(const std::string& text) {
        const bool back = text.front() == '#';
        const std::string face = back ? text.substr(1) : text;
        const int mark = SpiderCard::markOf(suitOf(face.at(1)), _level);
        const int number = numberOf(face.at(0));
        for (int id = 0; id < SpiderCard::CARD_COUNT; ++id) {
            SpiderCard card = SpiderCard::fromId(id, _level, back);
            if (!_used[static_cast<size_t>(id)] && card.mark == mark && card.number == number) {
                _used[static_cast<size_t>(id)] = true;
                return card;
            }
        }
        throw std::invalid_argument("no card left for " + text);
    }
    // The first unused card, face down.
    SpiderCard any() {
        for (int id = 0; id < SpiderCard::CARD_COUNT; ++id)
            if (!_used[static_cast<size_t>(id)]) {
                _used[static_cast<size_t>(id)] = true;
                return SpiderCard::fromId(id, _level, true);
            }
        throw std::invalid_argument("no card left");
    }

private:
    int _level;
    std::array<bool, SpiderCard::CARD_COUNT> _used{};
};

inline std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// A table of up to ten columns; the stock and waste stay empty.
inline SpiderTable tableOf(const std::vector<std::string>& columns, int level = 3) {
    CardPool pool(level);
    SpiderTable table;
    for (size_t c = 0; c < columns.size(); ++c)
        for (const auto& word : words(columns[c])) table.tableaus.at(c).push_back(pool.take(word));
    return table;
}

inline int idAt(const SpiderTable& table, int column, int index) {
    return table.tableaus.at(static_cast<size_t>(column)).at(static_cast<size_t>(index)).id;
}

// A source that makes the shuffle lay exactly that stock (ids, bottom first).
inline SpiderShuffle::Source sourceFor(const std::vector<int>& stockOrder) {
    auto left = std::make_shared<std::vector<int>>();
    for (int id = 0; id < SpiderCard::CARD_COUNT; ++id) left->push_back(id);
    auto order = std::make_shared<std::vector<int>>(stockOrder);
    auto next = std::make_shared<size_t>(0);
    return [left, order, next]() {
        const int id = order->at((*next)++);
        const auto at = std::find(left->begin(), left->end(), id) - left->begin();
        const double value = (static_cast<double>(at) + 0.5) / static_cast<double>(left->size());
        left->erase(left->begin() + at);
        return value;
    };
}

// A stock order whose deal lays `columns` (each lowest card first, six cards for columns 0 to 3
// and five for the others, the faces the deal's) and whose five deals give `rows` (ten cards
// each, column 0 first); "?" and every place not given get what is left.
inline std::vector<int> arrangedStock(int level, const std::array<std::string, 10>& columns,
                                      const std::array<std::string, 5>& rows) {
    CardPool pool(level);
    std::array<int, SpiderCard::CARD_COUNT> stock;
    stock.fill(-1);
    auto lay = [&](size_t at, const std::string& word) {
        if (word != "?") stock.at(at) = pool.take(word).id;
    };
    for (int c = 0; c < 10; ++c) {
        const auto cards = words(columns[static_cast<size_t>(c)]);
        for (int r = 0; r < static_cast<int>(cards.size()); ++r) {
            const int dealt = r < 5 ? 10 * r + c : 50 + c;   // the deal's order: row by row
            lay(static_cast<size_t>(103 - dealt), cards[static_cast<size_t>(r)]);
        }
    }
    for (int d = 0; d < 5; ++d) {
        const auto cards = words(rows[static_cast<size_t>(d)]);
        for (int c = 0; c < static_cast<int>(cards.size()); ++c)
            lay(static_cast<size_t>(49 - 10 * d - c), cards[static_cast<size_t>(c)]);
    }
    for (auto& id : stock)
        if (id < 0) id = pool.any().id;
    return {stock.begin(), stock.end()};
}

inline SpiderGame arrangedGame(int level, const std::array<std::string, 10>& columns,
                               const std::array<std::string, 5>& rows = {}) {
    SpiderGame game(sourceFor(arrangedStock(level, columns, rows)));
    game.newDeal(level);
    return game;
}

// A reproducible random source.
inline SpiderShuffle::Source seededSource(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

// Every legal move of the table: the head card's id and the column it may go to.
inline std::vector<std::pair<int, int>> legalMoves(const SpiderTable& table) {
    std::vector<std::pair<int, int>> moves;
    for (int c = 0; c < 10; ++c) {
        const auto& pile = table.tableaus[static_cast<size_t>(c)];
        for (int i = 0; i < static_cast<int>(pile.size()); ++i)
            for (int to = 0; to < 10; ++to)
                if (SpiderRules::isLegalTarget(table, c, i, to)) moves.emplace_back(pile[static_cast<size_t>(i)].id, to);
    }
    return moves;
}

// A one-suit game set up so that column 9 holds four face-down cards under King down to 2 and
// column 6 shows the Ace: the five deals build King to 8 on column 9, and six moves bring the 7 to
// the 2 from the tops of columns 0 to 5.
inline SpiderGame runReadyGame() {
    SpiderGame game = arrangedGame(1, {"", "", "", "", "", "", "", "", "", "? ? ? ? Ks"},
                                   {"? ? ? ? ? ? ? ? ? Qs", "? ? ? ? ? ? ? ? ? Js", "? ? ? ? ? ? ? ? ? Ts",
                                    "? ? ? ? ? ? ? ? ? 9s", "7s 6s 5s 4s 3s 2s As ? ? 8s"});
    for (int d = 0; d < 5; ++d)
        if (!game.dealRow()) throw std::logic_error("the arranged deal refused a row");
    for (int c = 0; c < 6; ++c)
        if (!game.moveRun(game.table().tableaus[static_cast<size_t>(c)].back().id, 9))
            throw std::logic_error("the arranged deal refused a move");
    return game;
}

}
