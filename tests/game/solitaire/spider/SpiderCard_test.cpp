/*
 * Builds the Spider card set for several levels and checks its suit mix, its id layout and its
 * answer for ids outside the set, with the cases kept in small tables.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/solitaire/spider/SpiderCard.h"

namespace {

TEST(SpiderCardTest, TheLevelChoosesTheMarks) {
    struct Case {
        int level;
        std::map<int, int> cardsPerMark;
    };
    const Case cases[] = {
        {1, {{2, 104}}},
        {2, {{0, 52}, {2, 52}}},
        {3, {{0, 26}, {1, 26}, {2, 26}, {3, 26}}},
        {0, {{0, 26}, {1, 26}, {2, 26}, {3, 26}}},   // any other level is four suits
        {7, {{0, 26}, {1, 26}, {2, 26}, {3, 26}}},
    };
    for (const auto& c : cases) {
        std::map<int, int> counted;
        const auto cards = SpiderCard::prepareCards(c.level);
        // operator[] starts an unseen mark at zero, so a mark that should not occur becomes an
        // extra key and fails the comparison as well.
        for (const auto& card : cards) counted[card.mark]++;
        EXPECT_EQ(counted, c.cardsPerMark) << "level " << c.level;
    }
}

TEST(SpiderCardTest, IdsRunByDeckSuitAndNumberInMakingOrder) {
    struct Case {
        int id, mark, number;
    };
    // At level 3 an id is 52 * deck + 13 * mark + number: 51 is 3 * 13 + 12, and 52 starts the
    // second deck at mark 0 again.
    const Case cases[] = {{0, 0, 0}, {12, 0, 12}, {13, 1, 0}, {51, 3, 12}, {52, 0, 0}, {103, 3, 12}};
    const auto cards = SpiderCard::prepareCards(3);
    ASSERT_EQ(cards.size(), 104u);
    for (const auto& c : cases) {
        const SpiderCard& card = cards[static_cast<size_t>(c.id)];
        EXPECT_EQ(card.id, c.id);
        EXPECT_EQ(card.mark, c.mark) << "id " << c.id;
        EXPECT_EQ(card.number, c.number) << "id " << c.id;
        EXPECT_FALSE(card.backside);
    }
}

TEST(SpiderCardTest, AnIdOutsideTheDeckMatchesNoRule) {
    for (int id : {-1, 104, 1000}) {
        const SpiderCard card = SpiderCard::fromId(id, 3);
        EXPECT_EQ(card.mark, -1);
        EXPECT_EQ(card.number, -1);
    }
}

}
