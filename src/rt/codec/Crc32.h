#pragma once
#include <cstdint>

#include "rt/codec/Bytes.h"

namespace rt::codec {

// The CRC-32 of IEEE 802.3, zlib and PNG (reflected polynomial 0xEDB88320).
class Crc32 {
public:
    static std::uint32_t of(ByteView data);   // 0 for no bytes
};

}
