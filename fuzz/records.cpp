// A stored "setting" record: the XML reader in its start-up mode (text trimmed, white-space-only
// text dropped) and the reads of the record's fields. A player name or device id that is written
// back and read again must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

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

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::xml::Document::setKeepWhitespace(false);
    try {
        const rt::xml::Document record = rt::xml::Document::parse({reinterpret_cast<const char*>(data), size});
        readSetting(record.root());
    } catch (const std::runtime_error&) {
        // An unreadable record is skipped at start-up.
    }
    return 0;
}
