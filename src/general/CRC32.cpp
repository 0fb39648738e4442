/*
 * Checks that the wanted range lies inside the buffer, then has the runtime's codec compute the
 * checksum over just that slice.
 */
#include "general/CRC32.h"

#include <stdexcept>

#include "rt/codec/Crc32.h"

uint32_t CRC32::check(rt::codec::ByteView bytes, uint32_t start, uint32_t length) {
    // Testing start first keeps the subtraction from wrapping, and start + length, which could
    // overflow 32 bits, is never formed.
    if (start > bytes.size() || length > bytes.size() - start) throw std::out_of_range("CRC32 range outside the data");
    return rt::codec::Crc32::of(bytes.subspan(start, length));
}
