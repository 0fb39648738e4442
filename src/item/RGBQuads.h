#pragma once
#include <array>
#include <cstdint>

#include "item/RGBQuad.h"

// A 256-entry palette table, black at first.
class RGBQuads {
public:
    static constexpr int COUNT = 256;

    // Entry n itself, so callers may change it; null outside 0..255.
    RGBQuad* getRGB(int n);
    const RGBQuad* getRGB(int n) const;
    // Stores the three channels of entry n and leaves its rgbReserved; ignored outside 0..255.
    void setRGBValue(int n, uint8_t red, uint8_t green, uint8_t blue);

private:
    std::array<RGBQuad, COUNT> _entries{};
};
