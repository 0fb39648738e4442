/*
 * Turns a game state into lines of XML and back. Writing puts out the status, its check code, the
 * undo records, the shuffle order and then the piles. Reading goes through the same parts, testing
 * the root, the status and the code before anything else, and throws at the first unusable value;
 * the throw is turned into a problem text at the public entry. Whether the cards and undo records
 * fit together as a game is not decided here.
 */
#include "game/solitaire/spider/SpiderSaveDocument.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "general/DecimalText.h"
#include "general/SecretSetting.h"
#include "rt/codec/Md5.h"
#include "rt/xml/Document.h"
#include "rt/xml/Element.h"

namespace {

using rt::xml::Element;

constexpr const char* BUILT_IN_CODE_SUFFIX = "kT4wZp8Hc2Qe";

// Built on first use, so it does not depend on the order in which static objects of other source
// files are set up.
SecretSetting& suffixSetting() {
    static SecretSetting setting("SPIDER_SAVE_CODE_SUFFIX", BUILT_IN_CODE_SUFFIX);
    return setting;
}

const char* flag(bool value) { return value ? "true" : "false"; }

std::string attribute(const char* name, int value) { return std::string(name) + "=\"" + std::to_string(value) + "\""; }

std::string idLine(const char* element, int id) { return std::string("<") + element + " " + attribute("id", id) + " />\n"; }

// What makes a document unusable; caught by read, which gives it as the problem.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string text(const Element& e, const char* name) { return e.attribute(name).value_or(""); }

// Limits the value instead of letting it wrap: 3000000000 becomes 2147483647.
int clampedInt(std::int64_t value) {
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Counters are read leniently: one without a number counts as 0, where required would refuse the
// whole record.
int counter(const Element& status, const char* name) {
    return clampedInt(DecimalText::leadingInteger(text(status, name)).value_or(0));
}

// A number the document cannot do without: none refuses it, as does one outside min to max.
int required(const Element& e, const char* name, int min, int max) {
    const auto value = DecimalText::leadingInteger(text(e, name));
    if (!value || *value < min || *value > max) throw Refusal(e.name() + " has no usable " + name);
    return int(*value);
}

int cardId(const Element& e) { return required(e, "id", 0, SpiderCard::CARD_COUNT - 1); }

SpiderCounters readCounters(const Element& status) {
    SpiderCounters c;
    c.time = std::max(0, counter(status, "time"));
    c.moves = counter(status, "moves");
    // Fewer than none used would hand out Jokers the game does not have.
    c.usedJoker = std::max(0, counter(status, "usedJokers"));
    c.undoCount = counter(status, "undos");
    c.coins = counter(status, "score");
    c.hints = counter(status, "hints");
    return c;
}

// Each place an undo record names is a card and a place of this game; whether the records fit
// the table is the game's check.
void checkPlaces(const Element& seq) {
    for (const Element& card : seq.children("card")) {
        cardId(card);
        const std::string type = text(card, "type");
        const bool column = type == SpiderTable::TYPE_TABLEAU;
        if (!column && type != SpiderTable::TYPE_STOCK && type != SpiderTable::TYPE_WASTE)
            throw Refusal("an undo record names pile \"" + type + "\"");
        required(card, "column", 0, column ? SpiderTable::TABLEAU_COUNT - 1 : 0);   // the stock and waste are single piles
        required(card, "index", 0, SpiderCard::CARD_COUNT - 1);
    }
}

std::vector<GpuSolitaireSequence> readSequences(const Element& root) {
    std::vector<GpuSolitaireSequence> sequences;
    for (const Element& seq : root.children("seq")) {
        // The places are checked before the record loads itself, so a bad one refuses the document
        // first.
        checkPlaces(seq);
        GpuSolitaireSequence record(nullptr);
        record.load(seq);
        sequences.push_back(std::move(record));
    }
    return sequences;
}

SpiderTable readTable(const Element& root, int level) {
    SpiderTable table;
    for (const Element& e : root.children("tableau")) {
        const int column = required(e, "column", 0, SpiderTable::TABLEAU_COUNT - 1);
        // Cards are appended in document order, so the last element of a column becomes its top
        // card. Only the exact text "true" makes a card face down.
        table.tableaus[size_t(column)].push_back(SpiderCard::fromId(cardId(e), level, text(e, "backside") == "true"));
    }
    // Faces are not stored for these two piles, as the pile decides them: stock cards lie face
    // down, waste cards face up.
    for (const Element& e : root.children("stock")) table.stock.push_back(SpiderCard::fromId(cardId(e), level, true));
    for (const Element& e : root.children("waste")) table.waste.push_back(SpiderCard::fromId(cardId(e), level, false));
    return table;
}

SpiderState readState(std::string_view record) {
    const auto document = rt::xml::Document::parse(record);
    const Element root = document.root();
    if (root.name() != "data") throw Refusal("the record holds no data element");
    const Element status = root.child("status");
    if (!status) throw Refusal("the record holds no status");
    // The code is computed from the attribute texts as they stand, not from parsed numbers, so a
    // time rewritten from 7 to 07 no longer matches.
    if (root.child("code").text() != SpiderSaveDocument::checkCode(text(status, "time"), text(status, "moves")))
        throw Refusal("the check code does not match");
    const auto level = DecimalText::leadingInteger(text(status, "level"));
    if (!level) throw Refusal("the level is no number");
    SpiderState state;
    // A level out of range is brought to the nearest valid one, so 0 becomes 1 and 9 becomes 3;
    // only a missing number refuses.
    state.level = int(std::clamp<std::int64_t>(*level, 1, 3));
    state.counters = readCounters(status);
    state.sequences = readSequences(root);
    for (const Element& e : root.children("card")) state.saveStocks.push_back(cardId(e));
    // Needs the level set above, since each card is built from its id and the level together.
    state.table = readTable(root, state.level);
    return state;
}

}

// The lines come without an enclosing data element, which read demands as the root, so whoever
// stores them has to add it. The status has to stay on the first line because summary parses
// nothing beyond it. Piles are written from the bottom card up, the order in which readTable
// stacks them again.
std::string SpiderSaveDocument::write(const SpiderState& state) {
    const SpiderCounters& c = state.counters;
    const std::string time = std::to_string(c.time);
    const std::string moves = std::to_string(c.moves);
    std::string lines = "<status time=\"" + time + "\" moves=\"" + moves + "\" " + attribute("usedJokers", c.usedJoker) +
                        " " + attribute("undos", c.undoCount) + " " + attribute("score", c.coins) + " " +
                        attribute("hints", c.hints) + " " + attribute("level", state.level) + " />\n";
    lines += "<code>" + checkCode(time, moves) + "</code>\n";
    for (const auto& sequence : state.sequences) lines += sequence.save() + "\n";
    for (int id : state.saveStocks) lines += idLine("card", id);
    for (int column = 0; column < SpiderTable::TABLEAU_COUNT; ++column)
        for (const SpiderCard& card : state.table.tableaus[size_t(column)])
            lines += "<tableau " + attribute("column", column) + " " + attribute("id", card.id) + " backside=\"" +
                     flag(card.backside) + "\" />\n";
    for (const SpiderCard& card : state.table.stock) lines += idLine("stock", card.id);
    for (const SpiderCard& card : state.table.waste) lines += idLine("waste", card.id);
    return lines;
}

std::string SpiderSaveDocument::summary(std::string_view lines) {
    std::string level = "?", moves = "?";
    try {
        // Parses the first line alone, as the lines together have no single root. Without a line
        // break, find gives npos and the whole text is taken.
        const auto document = rt::xml::Document::parse(lines.substr(0, lines.find('\n')));
        const Element status = document.root();
        if (status.name() == "status") {
            if (const auto value = DecimalText::leadingInteger(text(status, "level"))) level = std::to_string(*value);
            if (const auto value = DecimalText::leadingInteger(text(status, "moves"))) moves = std::to_string(*value);
        }
    } catch (const std::runtime_error&) {
        // not a status line: the size alone says something
    }
    return "saved game: " + std::to_string(lines.size()) + " bytes, level " + level + ", " + moves + " moves";
}

// Refusal is a runtime_error, so it is caught here with other errors of that type, and a partly
// read state is dropped. A result holds either a state with an empty problem or no state and the
// reason.
SpiderSaveDocument::Reading SpiderSaveDocument::read(std::string_view record) {
    try {
        return {readState(record), ""};
    } catch (const std::runtime_error& error) {
        return {std::nullopt, error.what()};
    }
}

std::string SpiderSaveDocument::checkCode(std::string_view time, std::string_view moves) {
    // Time 120 and moves 35 give "120_35" followed by the suffix. The underscore keeps pairs apart
    // that would otherwise join alike, such as 12 and 3 against 1 and 23.
    const std::string text = std::string(time) + "_" + std::string(moves) + codeSuffix();
    return rt::codec::Md5::hex(std::string_view(text));
}

const std::string& SpiderSaveDocument::codeSuffix() { return suffixSetting().value(); }

// Codes depend on the suffix, so a record written under one suffix is refused when read under
// another.
void SpiderSaveDocument::setCodeSuffix(std::string suffix) { suffixSetting().set(std::move(suffix)); }
