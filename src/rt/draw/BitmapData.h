#pragma once
#include <cstdint>
#include <vector>

namespace rt::draw {

// A 32-bit bitmap: pixels are 0xAARRGGBB with straight (not premultiplied) alpha, row-major,
// top row first, stride == width. Rasterised drawings and text, decoded pictures and the
// textures of the scene graph all meet in this type.
class BitmapData {
public:
    BitmapData() = default;
    BitmapData(int width, int height, bool transparent = true, uint32_t fill = 0x00000000);

    int width() const { return _width; }
    int height() const { return _height; }
    bool transparent() const { return _transparent; }
    bool empty() const { return _width <= 0 || _height <= 0; }
    uint32_t* pixels() { return _pixels.data(); }
    const uint32_t* pixels() const { return _pixels.data(); }

    uint32_t getPixel32(int x, int y) const;         // 0 outside the bitmap
    void setPixel32(int x, int y, uint32_t argb);    // ignored outside the bitmap

private:
    int _width = 0;
    int _height = 0;
    bool _transparent = true;
    std::vector<uint32_t> _pixels;
};

}
