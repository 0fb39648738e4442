/*
 * Packs a palette entry into one integer, which equals compares, reserved byte included.
 */
#include "item/RGBQuad.h"

uint32_t RGBQuad::getPixel() const {
    return uint32_t(rgbReserved) << 24 | uint32_t(rgbRed) << 16 | uint32_t(rgbGreen) << 8 | uint32_t(rgbBlue);
}

bool RGBQuad::equals(const RGBQuad& other) const { return getPixel() == other.getPixel(); }
