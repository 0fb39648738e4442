#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/solitaire/GpuSolitaireCardLocation.h"
#include "game/solitaire/GpuSolitaireSequence.h"
#include "game/solitaire/spider/SpiderCard.h"

// The cards of a Spider table as plain piles: ten columns, the stock and the waste, each bottom
// card first. Places are the saved game's card places ("tableau", "stock", "waste"), made
// without an owner: they name cards by id.
class SpiderTable {
public:
    using Pile = std::vector<SpiderCard>;

    static constexpr int TABLEAU_COUNT = 10;
    static constexpr int DEALT_CARDS = 54;
    static constexpr int DEAL_SIZE = 10;
    static inline const std::string TYPE_TABLEAU = "tableau";
    static inline const std::string TYPE_STOCK = "stock";
    static inline const std::string TYPE_WASTE = "waste";

    // The start of a game: the stock in shuffle order (bottom first) dealt row by row from its
    // top into the columns, six cards to columns 0 to 3 and five to the others, only each
    // column's last card face up; the 50 left stay face down in the stock.
    static SpiderTable deal(Pile stock);

    // Where the card with that id lies, face and all; none when no pile holds it.
    std::optional<GpuSolitaireCardLocation> find(int cardId) const;
    const SpiderCard* card(int cardId) const;
    // The ten columns, then the stock, then the waste.
    std::vector<const Pile*> piles() const;
    // The place a card has at `index` of a pile.
    static GpuSolitaireCardLocation place(const std::string& type, int column, int index, const SpiderCard& card);

    // Takes back one undo record: each of its cards, last place first, leaves the pile it lies
    // in and goes back into its recorded pile at its recorded index with its recorded face.
    // A record that does not fit this table (a card that is missing, a pile type or column that
    // does not exist, an index past its pile's end) throws and leaves the table as it was.
    void undoRecord(const GpuSolitaireSequence& record);

    bool operator==(const SpiderTable&) const = default;

    std::array<Pile, TABLEAU_COUNT> tableaus;
    Pile stock;
    Pile waste;

private:
    Pile* pile(const std::string& type, int column);
    SpiderCard take(const GpuSolitaireCardLocation& at);
    void restore(const GpuSolitaireCardLocation& place);
};
