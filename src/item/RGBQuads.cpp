/*
 * Guards access to the palette table: the setters and copyFrom go through getRGB, whose null for
 * an index out of range turns the write into a no-op.
 */
#include "item/RGBQuads.h"

#include <algorithm>

#include "item/ItemStream.h"

RGBQuad* RGBQuads::getRGB(int n) { return n >= 0 && n < COUNT ? &_entries[n] : nullptr; }

const RGBQuad* RGBQuads::getRGB(int n) const { return n >= 0 && n < COUNT ? &_entries[n] : nullptr; }

void RGBQuads::setRGB(int n, const RGBQuad& entry) {
    if (RGBQuad* e = getRGB(n)) *e = entry;
}

void RGBQuads::setRGBColor(int n, uint32_t colour) {
    // 0xC38888 gives red 0x88, green 0x88 and blue 0xC3.
    setRGBValue(n, uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16));
}

void RGBQuads::setRGBValue(int n, uint8_t red, uint8_t green, uint8_t blue) {
    if (RGBQuad* entry = getRGB(n)) {
        entry->rgbRed = red;
        entry->rgbGreen = green;
        entry->rgbBlue = blue;
    }
}

void RGBQuads::copyFrom(int dst, const RGBQuads& source, int src, int count) {
    for (int i = 0; i < count; ++i) {
        RGBQuad* to = getRGB(dst + i);
        const RGBQuad* from = source.getRGB(src + i);
        // From dst 250 with count 10, six entries are written before getRGB(256) returns null.
        if (!to || !from) return;
        *to = *from;
    }
}

void RGBQuads::loadFromBytes(ItemStream& bytes, int count, bool skipReserve) {
    const int n = std::clamp(count, 0, COUNT);
    // Checking the whole block first keeps a short stream from leaving the palette half
    // overwritten.
    bytes.need(size_t(n) * (skipReserve ? 3 : 4));
    for (int i = 0; i < n; ++i) {
        RGBQuad& e = _entries[size_t(i)];
        e.rgbRed = bytes.readUint8();
        e.rgbGreen = bytes.readUint8();
        e.rgbBlue = bytes.readUint8();
        // Without stored alpha the entry keeps the one it had.
        if (!skipReserve) e.rgbReserved = bytes.readUint8();
    }
}

bool RGBQuads::equals(const RGBQuads& other) const {
    return std::equal(_entries.begin(), _entries.end(), other._entries.begin(),
                      [](const RGBQuad& a, const RGBQuad& b) { return a.equals(b); });
}
