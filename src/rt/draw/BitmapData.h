#pragma once
#include <cstdint>
#include <vector>
#include "rt/draw/Matrix.h"
#include "rt/draw/Rectangle.h"

namespace rt::draw {

class DisplayObject;

// A 32-bit bitmap: pixels are 0xAARRGGBB with straight (not premultiplied) alpha, row-major,
// top row first, stride == width. Rasterised drawings and text, decoded pictures and the
// textures of the scene graph all meet in this type.
class BitmapData {
public:
    // Channel bits for copyChannel.
    static constexpr int CHANNEL_RED = 1;
    static constexpr int CHANNEL_GREEN = 2;
    static constexpr int CHANNEL_BLUE = 4;
    static constexpr int CHANNEL_ALPHA = 8;

    BitmapData() = default;
    BitmapData(int width, int height, bool transparent = true, uint32_t fill = 0x00000000);

    int width() const { return _width; }
    int height() const { return _height; }
    bool transparent() const { return _transparent; }
    bool empty() const { return _width <= 0 || _height <= 0; }
    uint32_t* pixels() { return _pixels.data(); }
    const uint32_t* pixels() const { return _pixels.data(); }
    Rectangle rect() const { return {0, 0, double(_width), double(_height)}; }

    uint32_t getPixel32(int x, int y) const;         // 0 outside the bitmap
    void setPixel32(int x, int y, uint32_t argb);    // ignored outside the bitmap

    BitmapData clone() const { return *this; }
    void dispose();                                   // frees the pixels; the bitmap becomes empty

    // Fills the part of rect inside the bitmap; an opaque bitmap keeps alpha 0xFF.
    void fillRect(const Rectangle& rect, uint32_t argb);
    // Copies sourceRect of source to (destX, destY), clipped to both bitmaps. With mergeAlpha the
    // source is composited over the existing pixels instead of replacing them.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, int destX, int destY,
                    bool mergeAlpha = false);
    // Copies one channel of source (CHANNEL_*) into one channel of this bitmap.
    void copyChannel(const BitmapData& source, const Rectangle& sourceRect, int destX, int destY,
                     int sourceChannel, int destChannel);
    // The pixels of rect (clipped to the bitmap), row by row.
    std::vector<uint32_t> getPixels(const Rectangle& rect) const;
    // Writes pixels row by row into rect (clipped to the bitmap); throws when too few are given.
    void setPixels(const Rectangle& rect, const std::vector<uint32_t>& argb);

    // Draws source over this bitmap through matrix. Smoothing filters a scaled bitmap bilinearly.
    void draw(const BitmapData& source, const Matrix& matrix = {}, bool smoothing = false);
    // Draws a native display object's content in its own coordinates through matrix: its own
    // position, scale, rotation, alpha and visibility play no part; its filters do.
    void draw(const DisplayObject& source, const Matrix& matrix = {}, bool smoothing = false);

private:
    int _width = 0;
    int _height = 0;
    bool _transparent = true;
    std::vector<uint32_t> _pixels;
};

}
