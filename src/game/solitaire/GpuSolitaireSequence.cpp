/*
 * Converts an undo record to a `seq` element and back. The writer puts both flags in as "true" or
 * "false" and the cards one per line in list order; the reader takes them back in that same order,
 * handing every card location this record's owner before it loads.
 */
#include "game/solitaire/GpuSolitaireSequence.h"

#include "general/DecimalText.h"
#include "rt/xml/Element.h"

namespace {
const char* flag(bool value) { return value ? "true" : "false"; }
}

GpuSolitaireSequence::GpuSolitaireSequence(ComMobileSolitaire* owner, std::vector<GpuSolitaireCardLocation> cards,
                                           bool finished, bool joker)
    : joker(joker), finished(finished), cards(std::move(cards)), _owner(owner) {}

std::string GpuSolitaireSequence::save() const {
    std::string text = std::string("<seq joker=\"") + flag(joker) + "\" fin=\"" + flag(finished) + "\"";
    if (score != 0) text += " score=\"" + std::to_string(score) + "\"";
    if (cards.empty()) return text + " />";
    text += ">\n";
    for (const auto& location : cards) text += location.save() + "\n";
    return text + "</seq>";
}

void GpuSolitaireSequence::load(const rt::xml::Element& element) {
    joker = element.attribute("joker").value_or("") == "true";
    finished = element.attribute("fin").value_or("") == "true";
    // When no number is read the score stays as it was, 0 in a new record, which matches save
    // leaving a zero score out.
    if (auto value = DecimalText::leadingInt32(element.attribute("score").value_or(""))) score = *value;
    cards.clear();
    for (const auto& child : element.children("card")) {
        GpuSolitaireCardLocation location(_owner);
        location.load(child);
        cards.push_back(std::move(location));
    }
}
