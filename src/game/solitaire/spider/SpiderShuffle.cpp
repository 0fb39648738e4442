/*
 * Draws cards out of a shrinking list into the stock until none is left, each draw turning one
 * random number into an index among the cards that remain.
 */
#include "game/solitaire/spider/SpiderShuffle.h"

#include <cmath>

#include "rt/app/Random.h"

std::size_t SpiderShuffle::pickIndex(double value, std::size_t length) {
    // With 104 cards left, 0.5 picks index 52 and 0.999 picks 103.
    const double scaled = std::floor(value * static_cast<double>(length));
    if (!(scaled > 0)) return 0;   // NaN and negatives too
    if (scaled >= static_cast<double>(length)) return length - 1;
    return static_cast<std::size_t>(scaled);
}

std::vector<SpiderCard> SpiderShuffle::shuffle(std::vector<SpiderCard> cards, const Source& random) {
    std::vector<SpiderCard> stock;
    stock.reserve(cards.size());
    while (!cards.empty()) {
        const double value = random ? random() : rt::app::Random::next();
        const auto i = static_cast<std::ptrdiff_t>(pickIndex(value, cards.size()));
        stock.push_back(cards[static_cast<std::size_t>(i)]);
        // Removing the card keeps it from being drawn twice and shortens the range of the next
        // draw.
        cards.erase(cards.begin() + i);
    }
    return stock;
}
