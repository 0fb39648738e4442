#pragma once
#include <cstdint>

#include "rt/codec/Bytes.h"

// The standard CRC-32 (IEEE 802.3, zlib, PNG) over a range of a byte buffer.
class CRC32 final {
public:
    CRC32() = delete;

    // Throws std::out_of_range when the range does not lie within the buffer; 0 for length 0.
    static uint32_t check(rt::codec::ByteView bytes, uint32_t start, uint32_t length);
};
