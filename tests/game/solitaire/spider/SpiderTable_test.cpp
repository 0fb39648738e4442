/*
 * Covers the table model: the opening deal, the lookup of a card by id, and taking back an undo
 * record. Most expectations rest on an unshuffled stock, where a card's id equals its position, so
 * each dealt card's id can be worked out by counting down from 103. The undo tests compare whole
 * tables, which shows both that a good record restores everything and that a bad one leaves no
 * trace.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "SpiderTesting.h"
#include "game/solitaire/spider/SpiderTable.h"

namespace {

SpiderTable::Pile stockOf(int level) {
    SpiderTable::Pile stock = SpiderCard::prepareCards(level);
    return stock;   // in making order: card 103 on top
}

TEST(SpiderTableTest, TheDealLaysSixCardsOnColumnsZeroToThreeAndFiveOnTheRestTopsFaceUp) {
    const SpiderTable table = SpiderTable::deal(stockOf(3));
    int faceUp = 0;
    for (int c = 0; c < 10; ++c) {
        const auto& pile = table.tableaus[static_cast<size_t>(c)];
        // Four columns of six and six of five use 54 cards, which leaves the 50 in the stock for
        // five rows of ten.
        ASSERT_EQ(pile.size(), c < 4 ? 6u : 5u) << "column " << c;
        for (size_t i = 0; i < pile.size(); ++i) {
            EXPECT_EQ(pile[i].backside, i + 1 < pile.size()) << "column " << c << " card " << i;
            faceUp += pile[i].backside ? 0 : 1;
        }
    }
    EXPECT_EQ(faceUp, 10);
    ASSERT_EQ(table.stock.size(), 50u);
    for (const auto& card : table.stock) EXPECT_TRUE(card.backside);
    EXPECT_TRUE(table.waste.empty());

    EXPECT_EQ(table.tableaus[0].front().id, 103);   // the first card dealt, from the top of the stock
    EXPECT_EQ(table.tableaus[3].back().id, 50);     // the last dealt: the 54th from the top
    // Column 9 gets its last card at the end of the fifth full row, after 49 others, so its id is
    // 103 - 49 = 54. The four extra cards then go to columns 0 to 3.
    EXPECT_EQ(table.tableaus[9].back().id, 103 - 49);
    EXPECT_EQ(table.stock.back().id, 49);           // the next deal starts here
}

TEST(SpiderTableTest, FindGivesTheCardsPlaceAndFace) {
    const SpiderTable table = SpiderTable::deal(stockOf(3));
    struct Case {
        int id;
        std::string type;
        int column, index;
        bool backside;
    };
    // Index 0 is the bottom of a pile, so card 49 on top of the 50-card stock has index 49. The
    // stock is a single pile and reports column 0.
    const Case cases[] = {{103, "tableau", 0, 0, true}, {50, "tableau", 3, 5, false}, {0, "stock", 0, 0, true},
                          {49, "stock", 0, 49, true}};
    for (const auto& c : cases) {
        const auto at = table.find(c.id);
        ASSERT_TRUE(at) << c.id;
        EXPECT_EQ(at->type, c.type);
        EXPECT_EQ(at->column, c.column);
        EXPECT_EQ(at->index, c.index);
        EXPECT_EQ(at->backside, c.backside);
        EXPECT_EQ(table.card(c.id)->id, c.id);
    }
    EXPECT_FALSE(table.find(104));
    EXPECT_EQ(table.card(-1), nullptr);
}

TEST(SpiderTableTest, AnUndoRecordThatDoesNotFitThrowsAndChangesNothing) {
    const SpiderTable dealt = SpiderTable::deal(stockOf(3));
    auto recordOf = [](const std::string& type, int id, int column, int index) {
        GpuSolitaireSequence record(nullptr, {}, true);
        record.cards.push_back(SpiderTable::place("tableau", 0, 0, SpiderCard::fromId(50, 3)));   // fits
        GpuSolitaireCardLocation place(nullptr);
        place.setStatus(type, column, index);
        place.cardId = id;
        // Records are taken back from the end, so the fitting place comes first and the bad one
        // second. A table that changed as it went would already have moved card 50 when the error
        // is thrown.
        record.cards.insert(record.cards.begin(), place);   // taken back last
        return record;
    };
    struct Case {
        const char* what;
        GpuSolitaireSequence record;
    };
    // Card 49 is the top of the stock, so in these cases only the place is wrong. Column 5 holds
    // five cards: index 5 would be the next free place, and 6 would leave a gap.
    const Case cases[] = {
        {"a card no pile holds", recordOf("tableau", 104, 0, 0)},
        {"a pile type this game has not", recordOf("foundation", 49, 0, 0)},
        {"an empty type", recordOf("", 49, 0, 0)},
        {"a column past the ten", recordOf("tableau", 49, 10, 0)},
        {"a negative column", recordOf("tableau", 49, -1, 0)},
        {"an index past the pile", recordOf("tableau", 49, 5, 6)},
        {"a negative index", recordOf("stock", 49, 0, -1)},
    };
    for (const auto& c : cases) {
        SpiderTable table = dealt;
        EXPECT_THROW(table.undoRecord(c.record), std::runtime_error) << c.what;
        EXPECT_EQ(table, dealt) << c.what;
    }
}

TEST(SpiderTableTest, AnUndoRecordPutsItsCardsBackLastPlaceFirst) {
    SpiderTable table = spidertest::tableOf({"#9s 8h 7h", "Ks"});
    const SpiderTable before = table;
    // As a move of the two hearts onto the king records it: the run's top first.
    GpuSolitaireSequence record(nullptr, {}, true);
    // The places are read before the piles change below, while the two hearts still lie at indexes
    // 2 and 1.
    record.cards = {SpiderTable::place("tableau", 0, 2, table.tableaus[0][2]),
                    SpiderTable::place("tableau", 0, 1, table.tableaus[0][1])};
    table.tableaus[1].push_back(table.tableaus[0][1]);
    table.tableaus[1].push_back(table.tableaus[0][2]);
    // Only the face-down nine stays behind. Undoing must put the 8 back at index 1 before the 7 at
    // index 2, since the other order would aim past the end of a one-card pile.
    table.tableaus[0].resize(1);
    table.undoRecord(record);
    EXPECT_EQ(table, before);
}

}
