#include "item/RGBQuads.h"

RGBQuad* RGBQuads::getRGB(int n) { return n >= 0 && n < COUNT ? &_entries[n] : nullptr; }

const RGBQuad* RGBQuads::getRGB(int n) const { return n >= 0 && n < COUNT ? &_entries[n] : nullptr; }

void RGBQuads::setRGBValue(int n, uint8_t red, uint8_t green, uint8_t blue) {
    if (RGBQuad* entry = getRGB(n)) {
        entry->rgbRed = red;
        entry->rgbGreen = green;
        entry->rgbBlue = blue;
    }
}
