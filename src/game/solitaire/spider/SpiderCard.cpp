/*
 * Works out a card's mark and number from its id and the level alone.
 */
#include "game/solitaire/spider/SpiderCard.h"

SpiderCard SpiderCard::fromId(int id, int level, bool backside) {
    if (id < 0 || id >= CARD_COUNT) return {id, -1, -1, backside};
    // Id 70 at level 2: 70 / 13 is 5, so suit 1, giving mark 0 and number 5.
    return {id, markOf(id / 13 % 4, level), id % 13, backside};
}

int SpiderCard::markOf(int suit, int level) {
    if (level == 1) return 2;
    if (level == 2) return suit & ~1;
    return suit;
}

std::vector<SpiderCard> SpiderCard::prepareCards(int level) {
    std::vector<SpiderCard> cards;
    cards.reserve(CARD_COUNT);
    for (int id = 0; id < CARD_COUNT; ++id) cards.push_back(fromId(id, level));
    return cards;
}
