#pragma once
#include <vector>

// One card of a Spider game as the rules see it: its identity within the game (the key undo
// records and saved games name it by), the suit mark every rule compares, its number (0 the Ace,
// 12 the King) and whether it lies face down. Card sprites show these; they are not these.
struct SpiderCard {
    static constexpr int CARD_COUNT = 104;
    static constexpr int CARD_SUIT_MIN = 0;
    static constexpr int CARD_SUIT_MAX = 3;
    static constexpr int CARD_NUMBER_MIN = 0;
    static constexpr int CARD_NUMBER_MAX = 12;

    // The card with that id in a game of that level; id = 52 deck + 13 suit + number. An id
    // outside 0 to 103 gives mark and number -1, which no rule matches.
    static SpiderCard fromId(int id, int level, bool backside = false);
    // One suit (level 1) shows mark 2 on every card, two suits (level 2) marks 0 and 2, any other
    // level all four.
    static int markOf(int suit, int level);
    // The 104 cards face up, in making order: deck, then suit, then number.
    static std::vector<SpiderCard> prepareCards(int level);

    bool operator==(const SpiderCard&) const = default;

    int id = 0;
    int mark = 0;
    int number = 0;
    bool backside = false;
};
