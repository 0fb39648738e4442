#pragma once
#include <array>
#include <cstdint>

#include "item/RGBQuad.h"

class ItemStream;

// A 256-entry palette table, black and transparent at first.
class RGBQuads {
public:
    static constexpr int COUNT = 256;

    // Entry n itself, so callers may change it; null outside 0..255.
    RGBQuad* getRGB(int n);
    const RGBQuad* getRGB(int n) const;
    // Each setter is ignored outside 0..255.
    void setRGB(int n, const RGBQuad& entry);
    // A colour reference with red in the low byte; the entry's alpha stays.
    void setRGBColor(int n, uint32_t colour);
    // Stores the three channels of entry n and leaves its rgbReserved.
    void setRGBValue(int n, uint8_t red, uint8_t green, uint8_t blue);
    // count entries of source from src on into this palette from dst on, stopping at either end.
    void copyFrom(int dst, const RGBQuads& source, int src, int count);
    // Entries 0..count-1 as red, green, blue and, unless skipReserve, alpha; count at most 256.
    void loadFromBytes(ItemStream& bytes, int count, bool skipReserve);
    bool equals(const RGBQuads& other) const;
    void assign(const RGBQuads& other) { _entries = other._entries; }
    const std::array<RGBQuad, COUNT>& data() const { return _entries; }

private:
    std::array<RGBQuad, COUNT> _entries{};
};
