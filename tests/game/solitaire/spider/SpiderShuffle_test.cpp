/*
 * Pins down how random numbers in [0, 1) become a stock order. pickIndex turns one number into a
 * position in the list of cards still left, and shuffle repeats that, moving the picked card to
 * the stock until none remain. Fixed sources make the result predictable, whether passed in
 * directly or installed in the runtime's Random.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "SpiderTesting.h"
#include "game/solitaire/spider/SpiderShuffle.h"
#include "rt/app/Random.h"

namespace {

const double JUST_BELOW_ONE = std::nextafter(1.0, 0.0);

std::vector<int> ids(const std::vector<SpiderCard>& cards) {
    std::vector<int> out;
    for (const auto& card : cards) out.push_back(card.id);
    return out;
}

TEST(SpiderShuffleTest, TheIndexAlwaysLiesInsideTheList) {
    struct Case {
        double value;
        size_t length;
        size_t index;
    };
    // The index is the value times the length, rounded down: 0.19999 * 5 is just under 1 and gives
    // 0, while 0.2 * 5 gives 1.
    const Case cases[] = {
        {0.0, 5, 0},          {0.5, 1, 0},         {0.19999, 5, 0},  {0.2, 5, 1},
        {JUST_BELOW_ONE, 5, 4}, {JUST_BELOW_ONE, 104, 103},
        // a source that strays outside [0, 1) is held to the ends rather than indexing past them
        {1.0, 5, 4},          {7.5, 5, 4},         {-0.25, 5, 0},    {std::nan(""), 5, 0},
        {std::numeric_limits<double>::infinity(), 5, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpiderShuffle::pickIndex(c.value, c.length), c.index) << c.value << " of " << c.length;
    for (size_t length = 1; length <= (1u << 20); length = length * 3 + 1) {
        EXPECT_LT(SpiderShuffle::pickIndex(JUST_BELOW_ONE, length), length);
        // As a float the value rounds up to exactly 1.0, so this reaches the upper limit at many
        // lengths.
        EXPECT_LT(SpiderShuffle::pickIndex(static_cast<float>(JUST_BELOW_ONE), length), length);
    }
}

TEST(SpiderShuffleTest, EachDrawTakesTheCardItPicksIntoTheStock) {
    const auto cards = SpiderCard::prepareCards(3);
    std::vector<int> inOrder(104);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    // Drawing 0.0 takes the first card left each time and keeps the order; a draw just below 1
    // takes the last and reverses it.
    EXPECT_EQ(ids(SpiderShuffle::shuffle(cards, [] { return 0.0; })), inOrder);
    std::vector<int> reversed(inOrder.rbegin(), inOrder.rend());
    EXPECT_EQ(ids(SpiderShuffle::shuffle(cards, [] { return JUST_BELOW_ONE; })), reversed);

    std::vector<int> wanted(inOrder);
    std::swap(wanted[0], wanted[77]);
    std::swap(wanted[5], wanted[103]);
    EXPECT_EQ(ids(SpiderShuffle::shuffle(cards, spidertest::sourceFor(wanted))), wanted);
}

TEST(SpiderShuffleTest, WithoutASourceOfItsOwnItDrawsFromTheRuntime) {
    int draws = 0;
    rt::app::Random::setSource([&draws] {
        ++draws;
        return JUST_BELOW_ONE;
    });
    const auto stock = SpiderShuffle::shuffle(SpiderCard::prepareCards(1));
    // The source refers to the local draws, so it must not stay installed after this test.
    rt::app::Random::setSource(nullptr);
    EXPECT_EQ(draws, 104);
    EXPECT_EQ(stock.front().id, 103);
    EXPECT_EQ(stock.back().id, 0);
}

}
