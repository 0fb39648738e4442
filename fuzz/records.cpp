// A stored record. As "setting": the XML reader in its start-up mode (text trimmed, white-space-only
// text dropped) and the reads of the record's fields; a player name or device id that is written
// back and read again must come back unchanged. As "game": the envelope cut, which gives the text
// whole or a single line that the text holds between "<data>" and "</data>".
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "Main.h"
#include "general/TextNumber.h"
#include "rt/xml/Document.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Trimmed texts without a CR are what the reader hands back unchanged.
bool roundTrips(const std::string& text) {
    return !text.empty() && !isSpace(text.front()) && !isSpace(text.back()) && text.find('\r') == std::string::npos;
}

void checkWrittenBack(const std::string& name, const std::string& text) {
    if (!roundTrips(text)) return;
    rt::xml::Document record("data");
    record.root().appendChild(name).setText(text);
    const rt::xml::Document again = rt::xml::Document::parse(record.toString());
    if (again.root().child(name).text() != text) __builtin_trap();
}

void readSetting(const rt::xml::Element& root) {
    for (const auto& e : root.children()) {
        const std::string name = e.name();
        const std::string text = e.text();
        if (name == "BGM" || name == "SE" || name == "smartCardLayout" || name == "slideSelection") {
            (void)(text == "true");
        } else if (name == "handle" || name == "mobileid") {
            checkWrittenBack(name, text);
        } else if (name == "bestscore" || name == "layout" || name == "wallpaper" || name == "cardback") {
            TextNumber::toInt32(TextNumber::leadingInteger(text));
        } else if (name == "bgmVolume" || name == "seVolume") {
            e.number();
        }
    }
}

// The shortest envelope: "<?xml" and one character before "?>", "<data>", "</data>".
constexpr size_t SHORTEST_ENVELOPE = 21;

void checkGameContent(const std::string& text) {
    const std::string content = Main::gameContent(text);
    if (content == text) return;
    const bool oneLine = content.find_first_of("\r\n") == std::string::npos;
    if (!oneLine || content.size() + SHORTEST_ENVELOPE > text.size() || text.find(content) == std::string::npos) __builtin_trap();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    rt::xml::Document::setKeepWhitespace(false);
    try {
        const rt::xml::Document record = rt::xml::Document::parse(text);
        readSetting(record.root());
    } catch (const std::runtime_error&) {
        // An unreadable record is skipped at start-up.
    }
    checkGameContent(text);
    return 0;
}
