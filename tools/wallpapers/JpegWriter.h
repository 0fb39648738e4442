#pragma once
#include <filesystem>

#include "rt/draw/BitmapData.h"

namespace wallpapers {

// Writes bitmaps as JPEG through SDL2_image; the runtime only writes PNG.
class JpegWriter {
public:
    // Throws std::runtime_error when the file cannot be written.
    static void save(const rt::draw::BitmapData& bitmap, const std::filesystem::path& path, int quality = 90);
};

}
