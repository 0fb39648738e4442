#pragma once
#include <cstdint>
#include <string>

class ItemStream;

// One option of a message record: a caption and the label it jumps to.
class OptionMenu {
public:
    static constexpr int32_t JUMPTYPE_FRAME = 0;
    static constexpr int32_t OPTIONTYPE_TEXT = 0;

    int32_t optionType() const { return OPTIONTYPE_TEXT; }
    // jumpType, jumpTo and text; the version is not used.
    void loadFrom(ItemStream& buff, int ver);
    bool equals(const OptionMenu& p) const { return jumpType == p.jumpType && jumpTo == p.jumpTo && text == p.text; }
    void assign(const OptionMenu& p) { *this = p; }

    int32_t jumpType = JUMPTYPE_FRAME;
    std::string jumpTo;
    std::string text;
};
