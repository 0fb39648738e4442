#pragma once
#include <cstdint>
#include <vector>

class ComMobileSolitaire;
class SpiderFlights;
class SpiderGame;
struct SpiderHint;

// The cards on the Spider table as the view of the model: one sprite per card of the game, the
// piles and faces on screen made the model's, the counters shown, the cards stacked in drawing
// order, and the blink of a hint. It owns nothing but the way there; the sprites are the table's
// and the points still flying are the flights'.
class SpiderTableView {
public:
    static constexpr uint32_t HINT_SOURCE_COLOR = 0xFF0000;
    static constexpr uint32_t HINT_TARGET_COLOR = 0x0000FF;

    SpiderTableView(ComMobileSolitaire& table, const SpiderGame& game, SpiderFlights& flights);

    // One sprite per card of the model, added to the card layer in drawOrder.
    void prepareCards(const std::vector<int>& drawOrder);
    // The ids of the columns 0 to 9, then the stock, then the waste, each bottom card first.
    std::vector<int> pileOrder() const;
    // A retry keeps the cards: each goes back below the screen, in shuffle order.
    void restackCards();
    // The piles, faces, undo records and counters on screen become the model's; no card moves.
    void showModel();
    // Row by row across the columns, then the waste and the stock, each card over the ones before.
    void stackTableCards();
    // The run to move blinks red, the tops it can go on blue.
    void showHint(const SpiderHint& hint);

private:
    ComMobileSolitaire& _table;
    const SpiderGame& _game;
    SpiderFlights& _flights;
};
