#include "rt/codec/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace rt::codec {

std::uint32_t Crc32::of(ByteView data)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // crc32() takes a uInt length: feed longer buffers in slices.
    constexpr std::size_t SLICE = std::numeric_limits<uInt>::max();
    for (std::size_t at = 0; at < data.size(); at += SLICE)
        crc = crc32(crc, data.data() + at, uInt(std::min(SLICE, data.size() - at)));
    return std::uint32_t(crc);
}

}
