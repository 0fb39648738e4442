/*
 * Stores a picture as one palette index per byte, row after row without padding, and clips,
 * copies, scales and measures it. Colours live in a separate RGBQuads, and a pixel's visibility is
 * its palette entry's rgbReserved. A bitmap may also have a size but no pixels, so drawing and
 * reading check hasPixels first. Access outside the bounds is ignored or reads as index 255, the
 * index that loadFromBitmapData gives to fully transparent pixels.
 */
#include "item/DIB.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "item/ItemStream.h"
#include "item/RGBQuads.h"
#include "rt/draw/BitmapData.h"

namespace {

// The overlap of [a, a + n) and [0, limit), as a start and a length (0 when none).
struct Span {
    int64_t start;
    int64_t length;
};

// Works in 64 bits so that a + n cannot overflow for 32-bit input. clip(-3, 10, 5) gives start 0
// and length 5; clip(8, 4, 5) gives length 0 with start 8, so a start is only usable when the
// length is not 0.
Span clip(int64_t a, int64_t n, int64_t limit) {
    const int64_t lo = std::max<int64_t>(a, 0);
    const int64_t hi = std::min<int64_t>(a + std::max<int64_t>(n, 0), limit);
    return {lo, std::max<int64_t>(hi - lo, 0)};
}

// One row of a copy that leaves out one index, eight pixels at a time: merging runs it over
// every layer of every material.
void copyRowExcept(uint8_t* to, const uint8_t* from, int64_t n, uint8_t skip) {
    constexpr uint64_t ONES = 0x0101010101010101ULL, LOW7 = 0x7F7F7F7F7F7F7F7FULL, HIGH = 0x8080808080808080ULL;
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t src, dst;
        std::memcpy(&src, from + i, 8);
        std::memcpy(&dst, to + i, 8);
        const uint64_t diff = src ^ (ONES * skip);                    // 0 in the bytes to leave out
        // Adding 0x7F to a byte's low seven bits sets its high bit unless they are all 0, and
        // cannot carry into the next byte. A difference of 0x00 gives 0 and 0x01 gives 1; 0x80
        // gives 1 through the diff term.
        const uint64_t keep = ((diff | ((diff & LOW7) + LOW7)) & HIGH) >> 7;   // 1 in the bytes to copy
        const uint64_t mask = keep * 0xFF;
        dst = (src & mask) | (dst & ~mask);
        std::memcpy(to + i, &dst, 8);
    }
    for (; i < n; ++i)
        if (from[i] != skip) to[i] = from[i];
}

int32_t readSide(ItemStream& bytes) {
    const int32_t side = bytes.readInt32();
    if (side < 0 || side > DIB::MAX_SIDE) throw std::runtime_error("bitmap size is out of range");
    return side;
}

}

void DIB::clear() {
    pixels.clear();
    width = height = 0;
}

void DIB::setSize(int32_t w, int32_t h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    // Bytes already there keep their linear order and only added ones become 0, so after a change
    // of width the old rows no longer line up.
    pixels.resize(size_t(width) * size_t(height), 0);
}

void DIB::setSizeFilled(int32_t w, int32_t h, uint8_t index) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.assign(size_t(width) * size_t(height), index);
}

void DIB::setSizeWithoutPixels(int32_t w, int32_t h) {
    pixels.clear();
    width = std::max(w, 0);
    height = std::max(h, 0);
}

void DIB::loadFromBytes(ItemStream& bytes) {
    const int32_t w = readSide(bytes);
    const int32_t h = readSide(bytes);
    // The members change only after the reads are done, so an exception from them leaves the
    // bitmap as it was.
    rt::codec::ByteView data = bytes.readBytes(size_t(w) * size_t(h));
    width = w;
    height = h;
    pixels.assign(data.begin(), data.end());
}

void DIB::skipBytes(ItemStream& bytes) {
    const int32_t w = readSide(bytes);
    const int32_t h = readSide(bytes);
    bytes.skip(size_t(w) * size_t(h));
    setSizeWithoutPixels(w, h);
}

void DIB::loadFromBitmapData(const rt::draw::BitmapData& bitmap, RGBQuads& palette, int offset) {
    setSize(bitmap.width(), bitmap.height());
    std::unordered_map<uint32_t, int> known;
    const uint32_t* src = bitmap.pixels();
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t argb = src[i];
        if ((argb >> 24) == 0) {
            pixels[i] = 255;
            continue;
        }
        // The new index is worked out before the insertion: with offset 10 the first colour gets
        // 10 and the second 11. The key includes alpha, so equal colours of different opacity get
        // separate entries.
        auto [it, added] = known.emplace(argb, offset + int(known.size()));
        const int index = it->second;
        if (added && index >= 0 && index <= 255) {
            palette.setRGBValue(index, uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb));
            palette.getRGB(index)->rgbReserved = uint8_t(argb >> 24);
        }
        // 255 is kept for transparent pixels, so colours that no longer fit share 254: with offset
        // 250 both the fifth and the sixth colour end up there.
        pixels[i] = uint8_t(std::clamp(index, 0, 254));
    }
}

bool DIB::hasPixel(int min, int max) const {
    return std::any_of(pixels.begin(), pixels.end(), [&](uint8_t p) { return p >= min && p <= max; });
}

uint8_t DIB::getPixel(int32_t x, int32_t y) const {
    if (!hasPixels() || x < 0 || y < 0 || x >= width || y >= height) return 255;
    return pixels[size_t(x) + size_t(y) * size_t(width)];
}

void DIB::setPixel(int32_t x, int32_t y, uint8_t index) {
    if (!hasPixels() || x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[size_t(x) + size_t(y) * size_t(width)] = index;
}

void DIB::fillRect(const Rect& rect, uint8_t index) {
    if (!hasPixels()) return;
    const Span xs = clip(rect.left, int64_t(rect.right) - rect.left, width);
    const Span ys = clip(rect.top, int64_t(rect.bottom) - rect.top, height);
    for (int64_t y = ys.start; y < ys.start + ys.length; ++y) {
        auto row = pixels.begin() + y * width + xs.start;
        std::fill(row, row + xs.length, index);
    }
}

void DIB::bitblt(int32_t dx, int32_t dy, int32_t w, int32_t h, const DIB& source, int32_t sx, int32_t sy,
                 int transparent) {
    if (!hasPixels() || !source.hasPixels()) return;
    // Clip the block to the source, then what is left of it to the destination.
    const Span sxs = clip(sx, w, source.width), sys = clip(sy, h, source.height);
    // What the source clip cuts off at the left or top moves the target by as much. For dx 5, sx
    // -3, w 10, a source 20 wide and a target 10 wide, source columns 0 to 6 remain, ox is 8, and
    // columns 0 and 1 land on 8 and 9.
    const int64_t ox = int64_t(dx) + (sxs.start - sx), oy = int64_t(dy) + (sys.start - sy);
    const Span dxs = clip(ox, sxs.length, width), dys = clip(oy, sys.length, height);
    const int64_t fromX = sxs.start + (dxs.start - ox), fromY = sys.start + (dys.start - oy);
    for (int64_t row = 0; row < dys.length; ++row) {
        const uint8_t* from = source.pixels.data() + (fromY + row) * source.width + fromX;
        uint8_t* to = pixels.data() + (dys.start + row) * width + dxs.start;
        if (transparent < 0 || transparent > 255) {   // no index is left out
            std::copy(from, from + dxs.length, to);
        } else {
            copyRowExcept(to, from, dxs.length, uint8_t(transparent));
        }
    }
}

void DIB::stretchBlt(int32_t dx, int32_t dy, int32_t dw, int32_t dh, const DIB& source, int32_t sx, int32_t sy,
                     int32_t sw, int32_t sh, int transparent) {
    if (!hasPixels() || !source.hasPixels() || dw <= 0 || dh <= 0) return;
    // The steps come from the unclipped sizes, so clipping does not change the scale. Fractions
    // are cut off: 2 source columns over 4 target columns are read as 0, 0, 1, 1.
    const double stepX = double(sw) / dw, stepY = double(sh) / dh;
    const Span xs = clip(dx, dw, width), ys = clip(dy, dh, height);
    for (int64_t y = ys.start; y < ys.start + ys.length; ++y) {
        const int64_t from = sy + int64_t((y - dy) * stepY);
        double at = sx + (xs.start - dx) * stepX;
        for (int64_t x = xs.start; x < xs.start + xs.length; ++x, at += stepX) {
            const uint8_t p = source.getPixel(int32_t(at), int32_t(from));
            // Tested separately because getPixel returns 255 outside the source, which is also a
            // possible index inside it.
            const bool inside = int64_t(at) >= 0 && int64_t(at) < source.width && from >= 0 && from < source.height;
            if (inside && p != transparent) pixels[size_t(y * width + x)] = p;
        }
    }
}

Rect DIB::getFitRect(const RGBQuads& palette) const {
    if (!hasPixels() || pixels.empty()) return Rect();
    std::array<bool, 256> visible{};
    for (int i = 0; i < 256; ++i) visible[size_t(i)] = palette.getRGB(i)->rgbReserved != 0;
    auto rowVisible = [&](int32_t y) {
        const uint8_t* row = pixels.data() + size_t(y) * size_t(width);
        return std::any_of(row, row + width, [&](uint8_t p) { return visible[p]; });
    };
    int32_t top = 0;
    while (top < height && !rowVisible(top)) ++top;
    // This also guards the next loop, which relies on a visible row to stop at.
    if (top == height) return Rect();
    int32_t bottom = height;
    while (!rowVisible(bottom - 1)) --bottom;
    int32_t left = width, right = 0;
    // Each row is searched only outside the columns already known to be needed, and the scan ends
    // early once the full width is. right and bottom are exclusive.
    for (int32_t y = top; y < bottom && (left > 0 || right < width); ++y) {
        const uint8_t* row = pixels.data() + size_t(y) * size_t(width);
        for (int32_t x = 0; x < left; ++x)
            if (visible[row[x]]) { left = x; break; }
        for (int32_t x = width - 1; x >= right; --x)
            if (visible[row[x]]) { right = x + 1; break; }
    }
    return Rect(left, top, right, bottom);
}

bool DIB::equals(const DIB& other) const {
    return width == other.width && height == other.height && pixels == other.pixels;
}

void DIB::trimIn(const Rect& rect) {
    const Span xs = clip(rect.left, int64_t(rect.right) - rect.left, width);
    const Span ys = clip(rect.top, int64_t(rect.bottom) - rect.top, height);
    DIB cropped;
    if (!hasPixels()) {
        setSizeWithoutPixels(int32_t(xs.length), int32_t(ys.length));
        return;
    }
    cropped.setSize(int32_t(xs.length), int32_t(ys.length));
    // Copied with -1 so that every index is taken over, 255 included. A separate bitmap is needed
    // because resizing in place would break up the rows.
    cropped.bitblt(0, 0, cropped.width, cropped.height, *this, int32_t(xs.start), int32_t(ys.start), -1);
    *this = std::move(cropped);
}

// Appends in order of first appearance and skips what the list already holds, so one list can
// gather the indices of several bitmaps. Index 255 is listed like any other.
void DIB::listUsedColors(std::vector<int>& list) const {
    std::array<bool, 256> listed{};
    for (int c : list)
        if (c >= 0 && c < 256) listed[size_t(c)] = true;
    for (uint8_t p : pixels)
        if (!listed[p]) {
            listed[p] = true;
            list.push_back(p);
        }
}

int DIB::numUsedColors() const {
    std::vector<int> list;
    listUsedColors(list);
    return int(list.size());
}
