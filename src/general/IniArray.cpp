/*
 * Splits INI text into sections and answers typed lookups by section and key. Loading finds the
 * headers itself and hands each other line to the current section's KeyArray, which parses the
 * pair. The readers all go through findPair, so they agree on which section and key match. A
 * reader's default stands in only for a missing section or key, not for a value that reads badly.
 */
#include "general/IniArray.h"

#include "general/TextNumber.h"

namespace {

// "[" name "]" filling the whole line, with no CR or LF in the name.
bool isHeader(std::string_view line) {
    // The minimum of 3 asks for at least one character of name, so "[]" is no header. A line
    // ending in CR fails too, since its last character is then not "]".
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') return false;
    return line.find_first_of("\r\n") == std::string_view::npos;
}

}

// Adds to the sections already present; a second load does not clear the first.
void IniArray::loadFrom(std::string_view str) {
    Section* current = nullptr;
    size_t start = 0;
    // The last line may lack an LF: end then becomes the text's size, and start moves one past it,
    // which ends the loop.
    while (start <= str.size()) {
        size_t end = str.find('\n', start);
        if (end == std::string_view::npos) end = str.size();
        std::string_view line = str.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        if (isHeader(line)) {
            sections.push_back({std::string(line.substr(1, line.size() - 2)), KeyArray{}});
            // push_back may move the sections in memory, so the pointer is taken anew after each
            // one.
            current = &sections.back();
        } else if (current) {
            // Lines before the first header have no section to go to and are dropped.
            current->keys.loadFrom(line);
        }
    }
}

const IniArray::Section* IniArray::findSection(std::string_view nm) const {
    const std::string want = KeyArray::lowerName(nm);
    // Of sections with the same name the first wins; later ones are stored but not reached by
    // name.
    for (const Section& s : sections) {
        if (KeyArray::lowerName(s.name) == want) return &s;
    }
    return nullptr;
}

const KeyArray::Pair* IniArray::findPair(std::string_view sec, std::string_view key) const {
    const Section* s = findSection(sec);
    if (!s) return nullptr;
    int i = s->keys.indexOf(key);
    // The pointer leads into the section's own storage and holds only until sections or its keys
    // change.
    return i < 0 ? nullptr : &s->keys.data[static_cast<size_t>(i)];
}

std::string IniArray::readString(std::string_view sec, std::string_view key, const std::string& def) const {
    const KeyArray::Pair* p = findPair(sec, key);
    return p ? p->value : def;
}

int32_t IniArray::readInteger(std::string_view sec, std::string_view key, int32_t def) const {
    const KeyArray::Pair* p = findPair(sec, key);
    return p ? TextNumber::toInt32(KeyArray::readWholeNumber(p->value)) : def;
}

double IniArray::readNumber(std::string_view sec, std::string_view key, double def) const {
    const KeyArray::Pair* p = findPair(sec, key);
    return p ? KeyArray::readWholeNumber(p->value) : def;
}

bool IniArray::readBool(std::string_view sec, std::string_view key, bool def) const {
    const KeyArray::Pair* p = findPair(sec, key);
    return p ? KeyArray::readLeadingBool(p->value) : def;
}

bool IniArray::valueExists(std::string_view sec, std::string_view key) const {
    return findPair(sec, key) != nullptr;
}
