#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>
#include "rt/draw/BitmapData.h"

namespace rt::draw {

// PNG and JPEG pictures to and from bitmaps.
class ImageCodec {
public:
    // The largest side of any picture the game takes: the largest texture it uses. A picture
    // that declares more is refused from its header, before any pixel is decoded.
    static constexpr int MAX_SIDE = 4096;

    // Throws std::runtime_error("cannot decode image: ...") for data that is no PNG or JPEG
    // picture or declares a side over MAX_SIDE. The pixels are decoded straight into the bitmap.
    static BitmapData decodeImage(const std::vector<uint8_t>& bytes);
    static BitmapData decodeImage(const uint8_t* bytes, size_t size);
    // Throws std::runtime_error when the file cannot be read or decoded. A picture prefetched
    // for the path (see Prefetch) is taken instead of reading the file again.
    static BitmapData loadImage(const std::filesystem::path& path);
    // Reads and decodes the file itself, whatever was prefetched.
    static BitmapData decodeFile(const std::filesystem::path& path);
    // Lossless, straight alpha; throws std::runtime_error on an empty bitmap or a write failure.
    static void savePng(const BitmapData& bitmap, const std::filesystem::path& path);
};

}
