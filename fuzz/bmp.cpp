// Fuzz target for the BMP reader: single blocks (colour and grey) and bitmap-and-mask pairs,
// read one after another from the stream as the animation-frame reader does. Refusals are
// std::runtime_error; anything else (a crash, a read past the end, a huge allocation) is a bug.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "general/CGUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const std::span<const uint8_t> stream(data + 1, size - 1);
    std::size_t position = 0;
    try {
        while (position < stream.size()) {
            const std::size_t before = position;
            if (mode & 1) CGUtil::createBitmapDataWithAlphaFromBmp(stream, position);
            else CGUtil::createBitmapDataFromBmp(stream, position, (mode & 2) != 0);
            if (position <= before) break;
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
