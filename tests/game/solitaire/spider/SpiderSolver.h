#pragma once
// A small depth-first solver for Spider games of one suit, over the model: it finds a line of
// moves and deals that wins, for tests that then play the line through the real game.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/solitaire/spider/SpiderGame.h"
#include "game/solitaire/spider/SpiderRules.h"

namespace spidertest {

struct SolverAction {
    bool deal = false;
    int headId = -1;   // the card heading the run moved
    int to = -1;       // the column it goes to
};

class SpiderSolver {
public:
    explicit SpiderSolver(int budget = 200000) : _budget(budget) {}

    // The winning line from the game as it stands (settled after each action), or none within the
    // budget of positions.
    std::optional<std::vector<SolverAction>> solve(SpiderGame game) {
        _line.clear();
        _seen.clear();
        _left = _budget;
        game.settle();
        if (search(game)) return _line;
        return std::nullopt;
    }

    static bool apply(SpiderGame& game, const SolverAction& action) {
        const bool done = action.deal ? bool(game.dealRow()) : bool(game.moveRun(action.headId, action.to));
        game.settle();
        return done;
    }

private:
    static std::string key(const SpiderTable& table) {
        std::string k;
        for (const auto& pile : table.tableaus) {
            for (const auto& card : pile) k += char(card.number + (card.backside ? 'a' : 'A'));
            k += '|';
        }
        k += char('0' + table.stock.size() / 10);
        return k;
    }

    // Moves that change something worth having: a whole run that uncovers a card or frees one
    // that is not its natural base, or part of a run onto a card that continues it.
    static std::vector<SolverAction> candidates(const SpiderTable& table) {
        std::vector<std::pair<int, SolverAction>> scored;
        for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c) {
            const auto& pile = table.tableaus[size_t(c)];
            int head = int(pile.size());
            while (head > 0 && SpiderRules::canDrag(table, c, head - 1)) --head;
            for (int i = head; i < int(pile.size()); ++i) {
                const bool whole = i == head;
                const bool uncovers = whole && i > 0 && pile[size_t(i - 1)].backside;
                const bool base = i > 0 && !pile[size_t(i - 1)].backside && pile[size_t(i - 1)].number == pile[size_t(i)].number + 1;
                for (int to = 0; to < SpiderTable::TABLEAU_COUNT; ++to) {
                    if (!SpiderRules::isLegalTarget(table, c, i, to)) continue;
                    const bool empty = table.tableaus[size_t(to)].empty();
                    if (empty && (i == 0 || base)) continue;   // a column to an empty one, or a run off its base
                    if (!empty && base && !whole) continue;
                    int score = uncovers ? 3 : (i == 0 ? 2 : (base ? 0 : 1));
                    if (empty) score -= 1;
                    scored.push_back({score, {false, pile[size_t(i)].id, to}});
                }
            }
        }
        std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<SolverAction> actions;
        for (const auto& [score, action] : scored) actions.push_back(action);
        if (SpiderRules::dealRefusal(table) == SpiderRules::DEAL_ALLOWED) actions.push_back({true, -1, -1});
        return actions;
    }

    bool search(const SpiderGame& game) {
        if (game.checkGameClear()) return true;
        if (--_left < 0 || !_seen.insert(key(game.table())).second) return false;
        for (const auto& action : candidates(game.table())) {
            SpiderGame next = game;
            if (!apply(next, action)) continue;
            _line.push_back(action);
            if (search(next)) return true;
            _line.pop_back();
        }
        return false;
    }

    int _budget;
    int _left = 0;
    std::vector<SolverAction> _line;
    std::unordered_set<std::string> _seen;
};

}
