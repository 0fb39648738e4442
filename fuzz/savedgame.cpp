// A stored saved game: whatever the text, reading it either refuses it or gives a game that the
// rules take up or refuse whole. A game taken up writes out and reads back as the same game, its
// Jokers left stay within the three, and every one of its undo records takes back cleanly.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "game/solitaire/spider/SpiderGame.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "rt/xml/Document.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

std::string record(const std::string& lines) { return std::string(rt::xml::Document::DECLARATION) + "\n<data>" + lines + "</data>"; }

// Mutations almost never keep the check code right; mending it lets the checks behind it be
// fuzzed as well.
std::string withMendedCode(const std::string& text) {
    const size_t open = text.find("<code>");
    const size_t close = text.find("</code>", open);
    if (close == std::string::npos) return text;
    try {
        const auto document = rt::xml::Document::parse(text);
        const auto status = document.root().child("status");
        const std::string code = SpiderSaveDocument::checkCode(status.attribute("time").value_or(""), status.attribute("moves").value_or(""));
        return std::string(text).replace(open + 6, close - open - 6, code);
    } catch (const std::runtime_error&) {
        return text;
    }
}

void readSavedGame(const std::string& text) {
    auto reading = SpiderSaveDocument::read(text);
    check(reading.state.has_value() == reading.problem.empty());
    if (!reading.state) return;
    SpiderGame game([] { return 0.5; });
    if (!game.restore(*reading.state).empty()) return;
    check(game.jokersLeft() >= 0 && game.jokersLeft() <= SpiderGame::JOKER_AMOUNT);
    const std::string written = SpiderSaveDocument::write(game.state());
    const auto again = SpiderSaveDocument::read(record(written));
    check(again.state.has_value());
    check(SpiderSaveDocument::write(*again.state) == written);
    while (game.canUndo()) check(game.undo().has_value());
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    readSavedGame(text);
    readSavedGame(withMendedCode(text));
    return 0;
}
