#pragma once
// A one-suit game played through the model to its winning move: the state returned stands just
// after that move, its last full run still on the table, so that a game taking it up settles
// into the win.
#include <optional>
#include <stdexcept>

#include "SpiderTesting.h"
#include "game/solitaire/spider/SpiderState.h"

namespace spidertest {

// The longest run that lands on its next card from somewhere it did not already stand on one;
// else a run into an empty column that uncovers a face-down card. Every such move gains ground,
// so the play always ends.
inline std::optional<std::pair<int, int>> gainingMove(const SpiderTable& table) {
    std::optional<std::pair<int, int>> best, fallback;
    size_t bestLength = 0;
    for (int c = 0; c < 10; ++c) {
        const auto& pile = table.tableaus[static_cast<size_t>(c)];
        for (int i = 0; i < static_cast<int>(pile.size()); ++i) {
            const auto& head = pile[static_cast<size_t>(i)];
            const bool onParent = i > 0 && !pile[static_cast<size_t>(i) - 1].backside &&
                                  pile[static_cast<size_t>(i) - 1].number == head.number + 1;
            const bool uncovers = i > 0 && pile[static_cast<size_t>(i) - 1].backside;
            for (int to = 0; to < 10; ++to) {
                if (!SpiderRules::isLegalTarget(table, c, i, to)) continue;
                const bool empty = table.tableaus[static_cast<size_t>(to)].empty();
                if (!empty && !onParent && pile.size() - static_cast<size_t>(i) > bestLength) {
                    best = {head.id, to};
                    bestLength = pile.size() - static_cast<size_t>(i);
                } else if (empty && uncovers && !fallback) {
                    fallback = {head.id, to};
                }
            }
        }
    }
    return best ? best : fallback;
}

// A game one move from its win: the state before that move, and the move (head card, column).
struct LastMove {
    SpiderState before;
    int headId = 0;
    int toColumn = 0;
};

inline std::optional<LastMove> playToLastMove(unsigned seed) {
    SpiderGame game(seededSource(seed));
    game.newDeal(1);
    for (int turn = 0; turn < 2000; ++turn) {
        const auto move = gainingMove(game.table());
        const SpiderState before = game.state();
        const bool acted = move ? game.moveRun(move->first, move->second).has_value() : game.dealRow().has_value();
        if (!acted) return std::nullopt;
        game.settle();
        if (game.checkGameClear()) {
            if (!move) return std::nullopt;
            return LastMove{before, move->first, move->second};
        }
    }
    return std::nullopt;
}

inline std::optional<SpiderState> playToWin(unsigned seed) {
    auto last = playToLastMove(seed);
    if (!last) return std::nullopt;
    SpiderGame game;
    if (!game.restore(last->before).empty() || !game.moveRun(last->headId, last->toColumn)) return std::nullopt;
    return game.state();
}

// The first seeded game the plain player above wins.
inline SpiderState wonGameLastMove() {
    for (unsigned seed = 1; seed < 500; ++seed)
        if (auto state = playToWin(seed)) return *state;
    throw std::logic_error("no seeded one-suit game was won");
}

// The first seeded game the plain player above brings to its winning move.
inline LastMove wonGameBeforeLastMove() {
    for (unsigned seed = 1; seed < 500; ++seed)
        if (auto last = playToLastMove(seed)) return *last;
    throw std::logic_error("no seeded one-suit game was won");
}

}
