#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/solitaire/GpuSolitaireCardLocation.h"

class ComMobileSolitaire;
namespace rt::xml {
class Element;
}

// One undo record: the places the cards of one change had before it, and the score the change
// gave. `finished` marks the first record of a player's action, so one undo takes back the action
// with everything that followed from it. Writes and reads itself as the saved game's `seq` element.
class GpuSolitaireSequence {
public:
    explicit GpuSolitaireSequence(ComMobileSolitaire* owner, std::vector<GpuSolitaireCardLocation> cards = {},
                                  bool finished = false, bool joker = false);

    std::string save() const;
    void load(const rt::xml::Element& element);

    ComMobileSolitaire* owner() const { return _owner; }

    bool joker = false;
    bool finished = false;
    int32_t score = 0;
    std::vector<GpuSolitaireCardLocation> cards;

private:
    ComMobileSolitaire* _owner;
};
