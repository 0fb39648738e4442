// Fuzz target for the readers of outside byte data: length-prefixed Shift-JIS strings and
// rectangles read one after another, and the signed container (signature with version, CRC-32,
// scrambled zlib payload). The first byte chooses the reader; for the container the second is
// the scramble key. Refusals are std::runtime_error; anything else (a crash, a read past the
// end, a huge allocation) is a bug.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "general/Module.h"

namespace {

template <typename Read>
void readAll(std::span<const uint8_t> stream, Read read) {
    std::size_t position = 0;
    while (position < stream.size()) {
        const std::size_t before = position;
        read(stream, position);
        if (position <= before) break;   // an empty string consumes only its length
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::span<const uint8_t> input(data, size);
    try {
        switch (data[0] % 3) {
        case 0:
            readAll(input.subspan(1), [](auto stream, std::size_t& at) { Module::readStringFromByteArray(stream, at); });
            break;
        case 1:
            readAll(input.subspan(1), [](auto stream, std::size_t& at) { Module::readRectFromByteArray(stream, at); });
            break;
        default: {
            std::size_t position = 0;
            rt::codec::Bytes payload;
            Module::extractQuorvaneStream("QVITEM101", 101, data[1], input.subspan(2), position, payload);
            break;
        }
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
