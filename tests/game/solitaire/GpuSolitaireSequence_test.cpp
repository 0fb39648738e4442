/*
 * Pins down the text form of card places and undo records, and how a place finds its pile and
 * card. Most checks go round a loop: a value built in code is saved, compared with a literal
 * element, parsed and loaded into a fresh object, then saved again, so writer and reader must
 * agree. Places look up their piles and cards in the fixture's one game, whose lists stay empty
 * until a test fills them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/CommandList.h"
#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/GpuSolitaireCardLocation.h"
#include "game/solitaire/GpuSolitaireCardTarget.h"
#include "game/solitaire/GpuSolitaireSequence.h"
#include "rt/xml/Document.h"

namespace {

// A command with piles but no scene: places resolve against its lists.
class PlaceTest : public ::testing::Test {
protected:
    // setStatus takes no id, so cardId is set separately; without that the saved element would not
    // carry the id.
    GpuSolitaireCardLocation place(const std::string& type, int id, int column, int index, bool back, bool touch) {
        GpuSolitaireCardLocation location(&game);
        location.setStatus(type, column, index, back, touch);
        location.cardId = id;
        return location;
    }
    static rt::xml::Document parse(const std::string& text) { return rt::xml::Document::parse(text); }

    // The game is built on this list's address, so the list comes first: members are built in
    // order and destroyed in reverse, and the list outlives the game.
    CommandList list;
    ComMobileSolitaire game{&list};
};

TEST_F(PlaceTest, ACardElementIsWrittenExactlyAndReadsBackTheSame) {
    struct Case {
        GpuSolitaireCardLocation location;
        std::string text;
    };
    const std::vector<Case> cases = {
        {place("tableau", 37, 3, 5, true, false),
         R"(<card type="tableau" id="37" column="3" index="5" backside="true" touchable="false" />)"},
        {place("stock", 103, 0, 49, false, true),
         R"(<card type="stock" id="103" column="0" index="49" backside="false" touchable="true" />)"},
        {place("waste", 0, 0, 0, false, false),
         R"(<card type="waste" id="0" column="0" index="0" backside="false" touchable="false" />)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.location.save(), c.text);
        GpuSolitaireCardLocation read(&game);
        read.load(parse(c.text).root());
        EXPECT_EQ(read.save(), c.text);
    }
}

TEST_F(PlaceTest, ReadersAreLenient) {
    struct Case {
        std::string text;
        int id, column, index;
        bool back, touch;
    };
    // A missing or unreadable number becomes 0: "x" gives 0, and so does 99999999999, which is
    // beyond a 32-bit int. Leading blanks are skipped and reading stops at the first non-digit, so
    // " 7" gives 7 and "12abc" gives 12. A flag needs the exact text "true"; "TRUE" and "1" count
    // as false.
    for (const Case& c : {
             Case{R"(<card type="tableau" column="2" />)", 0, 2, 0, false, false},
             Case{R"(<card id="12abc" column="-3" index="x" backside="TRUE" touchable="true" />)", 12, -3, 0, false, true},
             Case{R"(<card id="99999999999" index=" 7" backside="1" />)", 0, 0, 7, false, false},
         }) {
        SCOPED_TRACE(c.text);
        GpuSolitaireCardLocation read(&game);
        // Other values go in first, so that a missing attribute is seen to reset its field rather
        // than leave it.
        read.setStatus("stock", 9, 9, true, true);
        read.load(parse(c.text).root());
        EXPECT_EQ(read.cardId, c.id);
        EXPECT_EQ(read.column, c.column);
        EXPECT_EQ(read.index, c.index);
        EXPECT_EQ(read.backside, c.back);
        EXPECT_EQ(read.touchable, c.touch);
    }
}

TEST_F(PlaceTest, APlaceNamesAPileAndACardOnlyWhenTheyExist) {
    game.tableaus().assign(10, {});
    auto card = std::make_shared<GpuSolitaireCard>(&game);
    card->id = 55;
    game.cards().push_back(card);
    EXPECT_EQ(place("tableau", 55, 9, 0, false, true).data(), &game.tableaus()[9]);
    EXPECT_EQ(place("stock", 55, 0, 0, false, true).data(), &game.stocks());
    EXPECT_EQ(place("waste", 55, 0, 0, false, true).data(), &game.wastes());
    EXPECT_EQ(place("openstock", 55, 0, 0, false, true).data(), &game.openStocks());
    // The type is matched case and all, and a name without a list here gives null, not some
    // fallback pile.
    for (const auto& type : {"", "Tableau", "deck", "foundation", "freecell", "reserve"})
        EXPECT_EQ(place(type, 55, 0, 0, false, true).data(), nullptr) << type;
    EXPECT_EQ(place("tableau", 55, 10, 0, false, true).data(), nullptr) << "no eleventh column";
    EXPECT_EQ(place("tableau", 55, -1, 0, false, true).data(), nullptr);
    // Column 0 is empty here, so the card is found by its id among the game's cards, not by column
    // and index.
    EXPECT_EQ(place("tableau", 55, 0, 0, false, true).card(), card);
    EXPECT_EQ(place("tableau", 56, 0, 0, false, true).card(), nullptr);
}

TEST_F(PlaceTest, UndoRecordsAreWrittenExactlyAndReadBackByteForByte) {
    GpuSolitaireSequence empty(&game, {}, false, false);
    EXPECT_EQ(empty.save(), R"(<seq joker="false" fin="false" />)");

    GpuSolitaireSequence deal(&game, {place("stock", 40, 0, 49, true, false), place("stock", 41, 0, 48, true, false)}, true);
    // With cards the element is no longer self-closing and has one line per card. A score that was
    // never set is left out.
    EXPECT_EQ(deal.save(), "<seq joker=\"false\" fin=\"true\">\n"
                           R"(<card type="stock" id="40" column="0" index="49" backside="true" touchable="false" />)" "\n"
                           R"(<card type="stock" id="41" column="0" index="48" backside="true" touchable="false" />)" "\n"
                           "</seq>");

    GpuSolitaireSequence move(&game, {place("tableau", 7, 2, 4, false, true)}, true);
    move.score = -10;
    GpuSolitaireSequence joker(&game, {place("tableau", 9, 1, 0, true, false)}, true, true);
    GpuSolitaireSequence clearing(&game, {place("tableau", 1, 5, 12, false, true)});
    clearing.score = 13000;
    // The opening tag is 42 characters; its line break makes 43.
    EXPECT_EQ(move.save().substr(0, 43), R"(<seq joker="false" fin="true" score="-10">)" "\n");

    for (const auto* record : {&empty, &deal, &move, &joker, &clearing}) {
        const std::string text = record->save();
        GpuSolitaireSequence read(&game);
        read.cards.push_back(place("waste", 1, 0, 0, false, false));   // replaced by the element's cards
        read.load(parse(text).root());
        EXPECT_EQ(read.save(), text);
        EXPECT_EQ(read.joker, record->joker);
        EXPECT_EQ(read.finished, record->finished);
        EXPECT_EQ(read.score, record->score);
        EXPECT_EQ(read.cards.size(), record->cards.size());
    }
    // Without a score attribute, or with one that is no number, the record keeps its score.
    for (const char* text : {R"(<seq joker="true" fin="true" />)", R"(<seq joker="yes" fin="1" score="many" />)"}) {
        GpuSolitaireSequence read(&game);
        // A marker: a reader that took "many" as 0, as places do with bad numbers, would overwrite
        // it.
        read.score = 5;
        read.load(parse(text).root());
        EXPECT_EQ(read.score, 5) << text;
        // Each sample either has joker="true" or holds no quoted true at all, so a plain search
        // gives the expected flag.
        EXPECT_EQ(read.joker, std::string(text).find("\"true\"") != std::string::npos) << text;
    }
}

TEST_F(PlaceTest, ADropCandidateHoldsItsColumnAndOverlap) {
    GpuSolitaireCardTarget target;
    target.setStatus("tableau", 4, 1234.5);
    EXPECT_EQ(target.type, "tableau");
    EXPECT_EQ(target.column, 4);
    EXPECT_EQ(target.space, 1234.5);
}

}
