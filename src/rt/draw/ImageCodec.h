#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>
#include "rt/draw/BitmapData.h"

namespace rt::draw {

// PNG and JPEG pictures to and from bitmaps.
class ImageCodec {
public:
    // Throws std::runtime_error("cannot decode image: ...") for data that is no picture.
    static BitmapData decodeImage(const std::vector<uint8_t>& bytes);
    static BitmapData decodeImage(const uint8_t* bytes, size_t size);
    // Throws std::runtime_error when the file cannot be read or decoded.
    static BitmapData loadImage(const std::filesystem::path& path);
    // Lossless, straight alpha; throws std::runtime_error on an empty bitmap or a write failure.
    static void savePng(const BitmapData& bitmap, const std::filesystem::path& path);
};

}
