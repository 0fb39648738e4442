#pragma once
#include <cstdint>

// One palette entry of the item bitmaps, its channels in the order they lie in the data.
class RGBQuad {
public:
    RGBQuad(uint8_t red = 0, uint8_t green = 0, uint8_t blue = 0) : rgbBlue(blue), rgbGreen(green), rgbRed(red) {}

    // 0xRRGGBB with rgbReserved in the top byte.
    uint32_t getPixel() const;
    bool equals(const RGBQuad& other) const;
    void assign(const RGBQuad& other) { *this = other; }

    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved = 0;
};
