#pragma once
#include <filesystem>
#include <optional>

#include "rt/draw/BitmapData.h"

namespace rt::draw {

// Work the first picture needs, started early on worker threads so that it runs while the
// window is still being set up: registering the fonts and decoding pictures read at start. The
// first use takes what a prefetch made, waiting for it when it is not done yet, and meets its
// errors as if it had done the work itself; nothing else changes.
class Prefetch {
public:
    // Registers the game's fonts on a worker; the first text laid out waits for it.
    static void fonts();
    // Decodes the picture file on a worker for the next ImageCodec::loadImage of the same path.
    // Prefetching a path again drops the picture not yet taken.
    static void image(const std::filesystem::path& path);
    // The picture prefetched for the path, waited for and handed over once; nullopt when there
    // is none. Throws what decoding it threw.
    static std::optional<BitmapData> takeImage(const std::filesystem::path& path);
};

}
