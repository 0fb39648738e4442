#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/solitaire/spider/SpiderChange.h"
#include "game/solitaire/spider/SpiderHint.h"
#include "game/solitaire/spider/SpiderShuffle.h"
#include "game/solitaire/spider/SpiderState.h"

// A game of Spider as data: the table, the undo records and the counters, changed only by whole
// changes. Each change (a move, a deal, a Joker pull, a clearing, a turn-up, an undo) sets the
// places, the faces, its undo record, its points and its counts at once and tells what it did,
// so nothing of the game waits on the flights that show it; the table on screen follows.
class SpiderGame {
public:
    static constexpr int JOKER_AMOUNT = 3;

    // The random source is used by the shuffle of a new deal and nothing else; none means the
    // runtime's.
    explicit SpiderGame(SpiderShuffle::Source random = {});

    // Starting a game: each empties the undo records and sets every counter to 0. Level 1 is
    // one suit, 2 two suits, any other value four suits (kept as level 3).
    void newDeal(int level);
    // The same game dealt again from its shuffle order; false, changing nothing, before any game.
    bool retry();
    // Takes up a saved game after checking all of it; gives "" when taken, else what is wrong,
    // and the game is unchanged. A saved game may stand unsettled: settle it before play.
    std::string restore(SpiderState state);

    const SpiderState& state() const { return _state; }
    const SpiderTable& table() const { return _state.table; }
    const SpiderCounters& counters() const { return _state.counters; }
    int level() const { return _state.level; }
    int jokersLeft() const;
    bool canUndo() const { return !_state.sequences.empty(); }
    std::optional<GpuSolitaireCardLocation> place(int cardId) const { return _state.table.find(cardId); }

    // Player actions. Each is refused (none, nothing changed) when the rules do not allow it or
    // while the table is unsettled, so that what settles always follows from the action before.
    // The run headed by that card onto a column: a drop, a tap move or a move into an empty column.
    std::optional<SpiderChange> moveRun(int headId, int toColumn);
    // A row from the stock, face up at once; see SpiderRules::dealRefusal for why one is refused.
    std::optional<SpiderChange> dealRow();
    // A Joker: the card the column's top needs, laid on it face up.
    std::optional<SpiderChange> pullJoker(int targetColumn);
    // Takes back the newest action with everything that settled after it; none without records.
    // A record that does not fit the table throws and leaves the game as it was.
    std::optional<SpiderChange> undo();

    // Settling after an action, in this order: complete runs go to the waste one at a time, then
    // face-down tops turn up. Each step is none when there is nothing to do.
    std::optional<SpiderChange> clearRun();
    std::optional<SpiderChange> turnUp();
    // Every step that is due, in order, until the table is settled.
    std::vector<SpiderChange> settle();
    bool isSettled() const;
    bool checkGameClear() const;

    // The hints of the table as it stands, built again after each change.
    const std::vector<SpiderHint>& hints();
    // Builds the list again from its first hint, counting the next one shown anew: play does it
    // at every return to the table, whether or not the table changed meanwhile.
    void updateHints();
    // The next hint, cycling; the first shown for a table state counts one hint. None when there
    // is no hint, which counts nothing.
    std::optional<SpiderHint> showHints();

    void addPlayTime(int milliseconds);

private:
    void startGame(SpiderTable::Pile stock);
    void changed() { _hintsBuilt = false; }
    void record(GpuSolitaireSequence sequence);

    SpiderState _state;
    SpiderShuffle::Source _random;
    std::vector<SpiderHint> _hints;
    std::size_t _hintIndex = 0;
    bool _hintUsed = false;
    bool _hintsBuilt = false;
};
