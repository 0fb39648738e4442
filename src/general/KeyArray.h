#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An ordered list of name/value pairs read from "name=value" lines; duplicates are kept and the
// first one wins on lookup. Callers ask with lower-case names.
class KeyArray {
public:
    struct Pair {
        std::string name;
        std::string value;
    };

    void clear() { data.clear(); }
    int count() const { return static_cast<int>(data.size()); }
    const std::string& getKey(int n) const;                 // throws std::out_of_range outside 0..count-1
    int indexOf(std::string_view nm) const;
    std::string getValue(std::string_view nm) const;
    std::string getValue(std::string_view nm, const std::string& def) const;
    void setValue(std::string_view nm, const std::string& val);
    double getInt(std::string_view nm) const;
    double getInt(std::string_view nm, double def) const;
    bool getBool(std::string_view nm) const;
    bool getBool(std::string_view nm, bool def) const;
    void deleteKey(std::string_view nm);
    void loadFrom(std::string_view str);

    // The values' readings, shared with the section reader.
    static double readWholeNumber(const std::string& value);
    static bool readLeadingBool(const std::string& value);
    static std::string lowerName(std::string_view s);     // ASCII lower case, as names are compared

    std::vector<Pair> data;

private:
    const Pair* find(std::string_view nm) const;
};
