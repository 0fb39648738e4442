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

inline std::optional<SpiderState> playToWin(unsigned seed) {
    SpiderGame game(seededSource(seed));
    game.newDeal(1);
    for (int turn = 0; turn < 2000; ++turn) {
        const auto move = gainingMove(game.table());
        const bool acted = move ? game.moveRun(move->first, move->second).has_value() : game.dealRow().has_value();
        if (!acted) return std::nullopt;
        const SpiderState last = game.state();
        game.settle();
        if (game.checkGameClear()) return last;
    }
    return std::nullopt;
}

// The first seeded game the plain player above wins.
inline SpiderState wonGameLastMove() {
    for (unsigned seed = 1; seed < 500; ++seed)
        if (auto state = playToWin(seed)) return *state;
    throw std::logic_error("no seeded one-suit game was won");
}

}
