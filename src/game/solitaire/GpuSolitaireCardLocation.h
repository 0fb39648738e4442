#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ComMobileSolitaire;
class GpuSolitaireCard;
namespace rt::xml {
class Element;
}

// Where one card lies: the pile type and number, its place in the pile, and the card's face-down
// and touch flags at that moment. Names the card by id, so it stays true while cards move. Writes
// and reads itself as the saved game's `card` element.
class GpuSolitaireCardLocation {
public:
    using Pile = std::vector<std::shared_ptr<GpuSolitaireCard>>;

    explicit GpuSolitaireCardLocation(ComMobileSolitaire* owner) : _owner(owner) {}

    void setStatus(const std::string& type = "", int32_t column = 0, int32_t index = 0, bool backside = false,
                   bool touchable = true);

    // The owner's pile that type and column name, or null for a word outside the pile types or a
    // column the owner does not have.
    Pile* data() const;
    // The owner's card with cardId, or null.
    std::shared_ptr<GpuSolitaireCard> card() const;
    void setCard(const std::shared_ptr<GpuSolitaireCard>& card);

    std::string save() const;
    void load(const rt::xml::Element& element);

    ComMobileSolitaire* owner() const { return _owner; }

    int32_t cardId = 0;
    bool backside = false;
    bool touchable = true;
    std::string type;
    int32_t column = 0;
    int32_t index = 0;

private:
    ComMobileSolitaire* _owner;   // the game outlives every place it hands out
};
