#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "general/KeyArray.h"

// An INI text split into sections of name/value pairs. Lines end at LF only; section names
// keep their case and are matched without regard to it.
class IniArray {
public:
    struct Section {
        std::string name;
        KeyArray keys;
    };

    void loadFrom(std::string_view str);
    const Section* findSection(std::string_view nm) const;
    std::string readString(std::string_view sec, std::string_view key, const std::string& def) const;
    int32_t readInteger(std::string_view sec, std::string_view key, int32_t def) const;
    double readNumber(std::string_view sec, std::string_view key, double def) const;
    bool readBool(std::string_view sec, std::string_view key, bool def) const;
    bool valueExists(std::string_view sec, std::string_view key) const;

    std::vector<Section> sections;

private:
    const KeyArray::Pair* findPair(std::string_view sec, std::string_view key) const;
};
