#pragma once
#include <vector>

#include "game/solitaire/GpuSolitaireCardLocation.h"

// What one change of a Spider game did, for the table to show it: the cards it took, each with
// the place it left and the place (and face) it has now, in the order the change took them.
struct SpiderChange {
    static constexpr int KIND_MOVE = 0;     // a run laid on another column
    static constexpr int KIND_DEAL = 1;     // a row from the stock, column 0 first
    static constexpr int KIND_CLEAR = 2;    // a complete run to the waste, the Ace first
    static constexpr int KIND_TURNUP = 3;   // face-down tops turned, columns in order
    static constexpr int KIND_JOKER = 4;    // the card a Joker pulled
    static constexpr int KIND_UNDO = 5;     // cards put back, in the order they went back

    struct CardMove {
        int cardId = 0;
        GpuSolitaireCardLocation from{nullptr};
        GpuSolitaireCardLocation to{nullptr};
    };

    int kind = KIND_MOVE;
    int column = -1;   // the column moved or pulled onto, or cleared; -1 for the others
    int score = 0;     // the points the change added; an undo gives minus the points it took back
    std::vector<CardMove> cards;
};
