#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "game/solitaire/spider/SpiderCard.h"

// The shuffle of a new deal: cards drawn one at a time at random into the stock. The random
// source is the one place a test puts its own numbers; without one it is the runtime's.
class SpiderShuffle {
public:
    using Source = std::function<double()>;   // uniform numbers in [0, 1)

    // The index a draw of `value` picks from a list of `length` (> 0) entries. Always inside the
    // list: a value that rounds up to the length, or one outside [0, 1), is held to the ends.
    static std::size_t pickIndex(double value, std::size_t length);
    // The stock, bottom card first: the card drawn first lies lowest.
    static std::vector<SpiderCard> shuffle(std::vector<SpiderCard> cards, const Source& random = {});
};
