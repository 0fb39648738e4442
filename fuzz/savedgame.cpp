// A stored saved game: whatever the text, reading it either refuses it or gives a game that the
// rules take up or refuse whole. A game taken up writes out and reads back as the same game, its
// Jokers left stay within the three, and every one of its undo records takes back cleanly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/solitaire/spider/SpiderGame.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "rt/xml/Document.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

std::string record(const std::string& lines) { return std::string(rt::xml::Document::DECLARATION) + "\n<data>" + lines + "</data>"; }

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto reading = SpiderSaveDocument::read(text);
    check(reading.state.has_value() == reading.problem.empty());
    if (!reading.state) return 0;
    SpiderGame game([] { return 0.5; });
    if (!game.restore(*reading.state).empty()) return 0;
    check(game.jokersLeft() >= 0 && game.jokersLeft() <= SpiderGame::JOKER_AMOUNT);
    const std::string written = SpiderSaveDocument::write(game.state());
    const auto again = SpiderSaveDocument::read(record(written));
    check(again.state.has_value());
    check(SpiderSaveDocument::write(*again.state) == written);
    while (game.canUndo()) check(game.undo().has_value());
    return 0;
}
