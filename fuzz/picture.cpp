// Fuzz target for picture decoding: PNG and JPEG bytes as an item container or a page would hand
// them over. Refusals are std::runtime_error; anything else (a crash, a read past the end, an
// allocation beyond the largest picture) is a bug.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "rt/draw/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        rt::draw::ImageCodec::decodeImage(data, size);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
