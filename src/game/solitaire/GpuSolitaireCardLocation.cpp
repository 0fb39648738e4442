/*
 * Looks up the pile or card of a stored place by asking the owner afresh at each call, and turns
 * the place into XML and back. setStatus fills the pile and flags and setCard the id, so a
 * complete place needs both; save and load carry the same six fields.
 */
#include "game/solitaire/GpuSolitaireCardLocation.h"

#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "general/DecimalText.h"
#include "rt/xml/Element.h"

namespace {

const char* flag(bool value) { return value ? "true" : "false"; }

ComMobileSolitaire::Pile* pileOf(std::vector<ComMobileSolitaire::Pile>& piles, int32_t column) {
    if (column < 0 || column >= static_cast<int32_t>(piles.size())) return nullptr;
    return &piles[static_cast<size_t>(column)];
}

}

void GpuSolitaireCardLocation::setStatus(const std::string& type, int32_t column, int32_t index, bool backside,
                                         bool touchable) {
    this->type = type;
    this->column = column;
    this->index = index;
    this->backside = backside;
    this->touchable = touchable;
}

// The stock, open stock and waste are single piles, so column is ignored there; elsewhere 4 piles
// allow columns 0 to 3. The pointer leads straight into the owner's piles and goes stale if their
// vector reallocates.
GpuSolitaireCardLocation::Pile* GpuSolitaireCardLocation::data() const {
    if (!_owner) return nullptr;
    ComMobileSolitaire& o = *_owner;
    if (type == "stock") return &o.stocks();
    if (type == "openstock") return &o.openStocks();
    if (type == "waste") return &o.wastes();
    if (type == "foundation") return pileOf(o.foundations(), column);
    if (type == "tableau") return pileOf(o.tableaus(), column);
    if (type == "freecell") return pileOf(o.freecells(), column);
    if (type == "reserve") return pileOf(o.reserves(), column);
    return nullptr;
}

std::shared_ptr<GpuSolitaireCard> GpuSolitaireCardLocation::card() const {
    return _owner ? _owner->findCardFromId(cardId) : nullptr;
}

// A null card leaves the earlier id in place.
void GpuSolitaireCardLocation::setCard(const std::shared_ptr<GpuSolitaireCard>& card) {
    if (card) cardId = card->id;
}

std::string GpuSolitaireCardLocation::save() const {
    return "<card type=\"" + type + "\" id=\"" + std::to_string(cardId) + "\" column=\"" + std::to_string(column) +
           "\" index=\"" + std::to_string(index) + "\" backside=\"" + flag(backside) + "\" touchable=\"" +
           flag(touchable) + "\" />";
}

// A number that is missing or cannot be read becomes 0. A flag needs the exact word "true", so an
// absent touchable loads as false.
void GpuSolitaireCardLocation::load(const rt::xml::Element& element) {
    auto integer = [&element](const char* name) {
        return DecimalText::leadingInt32(element.attribute(name).value_or("")).value_or(0);
    };
    type = element.attribute("type").value_or("");
    cardId = integer("id");
    column = integer("column");
    index = integer("index");
    backside = element.attribute("backside").value_or("") == "true";
    touchable = element.attribute("touchable").value_or("") == "true";
}
