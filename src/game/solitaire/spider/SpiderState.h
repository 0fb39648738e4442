#pragma once
#include <vector>

#include "game/solitaire/GpuSolitaireSequence.h"
#include "game/solitaire/spider/SpiderCounters.h"
#include "game/solitaire/spider/SpiderTable.h"

// Everything a Spider game in progress is, and all a saved game holds: the level, the piles,
// the shuffle order that a retry deals again, the undo records (oldest first) and the counters.
struct SpiderState {
    int level = 3;
    SpiderTable table;
    std::vector<int> saveStocks;   // card ids in shuffle order, the stock's bottom first
    std::vector<GpuSolitaireSequence> sequences;
    SpiderCounters counters;
};
