/*
 * Keeps name/value pairs in a plain vector and finds them by linear search. Names are lower-cased
 * on the way in and again on lookup, so case does not matter. The getters all rest on indexOf,
 * which decides which duplicate counts, and the typed ones convert the stored text at each call.
 */
#include "general/KeyArray.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "general/Module.h"
#include "general/TextNumber.h"

std::string KeyArray::lowerName(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 0x7F become where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

const std::string& KeyArray::getKey(int n) const {
    if (n < 0 || n >= count()) throw std::out_of_range("KeyArray index out of range");
    return data[static_cast<size_t>(n)].name;
}

int KeyArray::indexOf(std::string_view nm) const {
    const std::string key = lowerName(nm);
    for (size_t i = 0; i < data.size(); ++i) {
        // Only the wanted name is lowered here. A pair put straight into the public data with
        // capitals in its name is never matched.
        if (data[i].name == key) return static_cast<int>(i);
    }
    return -1;
}

const KeyArray::Pair* KeyArray::find(std::string_view nm) const {
    int i = indexOf(nm);
    return i < 0 ? nullptr : &data[static_cast<size_t>(i)];
}

std::string KeyArray::getValue(std::string_view nm) const {
    return getValue(nm, "");
}

std::string KeyArray::getValue(std::string_view nm, const std::string& def) const {
    const Pair* p = find(nm);
    return p ? p->value : def;
}

// Names are stored lower-cased so that a pair added here can be found again by any lookup.
void KeyArray::setValue(std::string_view nm, const std::string& val) {
    // With duplicates only the first is changed, which is the one lookups return. The value is
    // stored as given, without the trimming that loadFrom does.
    int i = indexOf(nm);
    if (i >= 0) {
        data[static_cast<size_t>(i)].value = val;
    } else {
        data.push_back({lowerName(nm), val});
    }
}

double KeyArray::getInt(std::string_view nm) const {
    return getInt(nm, 0);
}

double KeyArray::getInt(std::string_view nm, double def) const {
    // The default covers a missing name only; a value that is present goes through readWholeNumber
    // whatever it holds.
    const Pair* p = find(nm);
    return p ? readWholeNumber(p->value) : def;
}

bool KeyArray::getBool(std::string_view nm) const {
    return getBool(nm, false);
}

bool KeyArray::getBool(std::string_view nm, bool def) const {
    const Pair* p = find(nm);
    return p ? readLeadingBool(p->value) : def;
}

void KeyArray::deleteKey(std::string_view nm) {
    int i = indexOf(nm);
    // Removes the first match only, so a later duplicate becomes the one that lookups find.
    if (i >= 0) data.erase(data.begin() + i);
}

void KeyArray::loadFrom(std::string_view str) {
    size_t start = 0;
    while (start <= str.size()) {
        size_t end = str.find('\n', start);
        if (end == std::string_view::npos) end = str.size();
        std::string_view line = str.substr(start, end - start);
        size_t eq = line.find('=');
        // The first "=" divides the line, so "a=b=c" gives the name "a" and the value "b=c". Lines
        // without one are skipped.
        if (!line.empty() && eq != std::string_view::npos) {
            // Only the value is trimmed, which also drops the CR of a CRLF line. The name keeps
            // its blanks: "a =1" is stored as "a " and a lookup of "a" misses it.
            data.push_back({lowerName(line.substr(0, eq)), Module::trimString(line.substr(eq + 1))});
        }
        start = end + 1;
    }
}

double KeyArray::readWholeNumber(const std::string& value) {
    return TextNumber::wholeText(value);
}

// A value with no leading integer (empty, "true", "false") counts as set.
bool KeyArray::readLeadingBool(const std::string& value) {
    double v = TextNumber::leadingInteger(value);
    return std::isnan(v) || v != 0;
}
