#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "general/Rect.h"

class ItemStream;
class RGBQuads;
namespace rt::draw {
class BitmapData;
}

// An indexed bitmap: one palette index per pixel, rows from the top, pixel (x, y) at byte
// x + y * width. Every copy, fill and crop is clipped to the bitmaps it touches, so a placement
// read from item data can never write or read outside them.
class DIB {
public:
    static constexpr int32_t MAX_SIDE = 4096;   // the largest texture side; no item picture is wider

    void clear();
    void assign(const DIB& source) { *this = source; }
    DIB clone() const { return *this; }
    bool isEmpty() const { return pixels.empty(); }
    // True when the buffer holds every pixel of the size (a DIB read without pixels has a size
    // but no bytes).
    bool hasPixels() const { return pixels.size() == size_t(width) * size_t(height); }
    Rect clientRect() const { return Rect(0, 0, width, height); }
    // Negative sizes count as 0; bytes within the new length keep their values, added ones are 0.
    void setSize(int32_t w, int32_t h);
    // A new buffer of the size with every pixel set to index.
    void setSizeFilled(int32_t w, int32_t h, uint8_t index);
    // The size alone, with no bytes: the model of a picture read without its pixels.
    void setSizeWithoutPixels(int32_t w, int32_t h);

    // One bank picture: int32 width, int32 height, then width * height indexes. A side outside
    // 0..MAX_SIDE throws "bitmap size is out of range"; a short buffer throws "End of data".
    void loadFromBytes(ItemStream& bytes);
    // The same record with its pixels skipped: the size stays, no bytes are held.
    void skipBytes(ItemStream& bytes);
    // Quantises an ARGB bitmap: alpha 0 gives 255, every other colour the offset plus its place
    // in the list of distinct colours, and that palette entry takes the colour. Colours past the
    // indexes left share index 254.
    void loadFromBitmapData(const rt::draw::BitmapData& bitmap, RGBQuads& palette, int offset = 0);

    bool hasPixel(int min, int max) const;
    uint8_t getPixel(int32_t x, int32_t y) const;      // 255 outside the bitmap
    void setPixel(int32_t x, int32_t y, uint8_t index);
    void fillRect(const Rect& rect, uint8_t index);
    // transparent -1 copies every pixel; otherwise source pixels of that index are left out.
    void bitblt(int32_t dx, int32_t dy, int32_t w, int32_t h, const DIB& source, int32_t sx, int32_t sy,
                int transparent);
    void stretchBlt(int32_t dx, int32_t dy, int32_t dw, int32_t dh, const DIB& source, int32_t sx, int32_t sy,
                    int32_t sw, int32_t sh, int transparent);
    // The bounding box of the pixels whose palette entry has a non-zero alpha; (0, 0, 0, 0)
    // when there is none.
    Rect getFitRect(const RGBQuads& palette) const;
    bool equals(const DIB& other) const;
    // Crops to the part of the rectangle inside the bitmap.
    void trimIn(const Rect& rect);
    void listUsedColors(std::vector<int>& list) const;
    int numUsedColors() const;

    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};
