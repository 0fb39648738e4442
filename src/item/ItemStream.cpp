/*
 * Decodes little-endian fields through readBytes, which checks the length before moving the
 * cursor, so a failed read of a number leaves the position unchanged.
 */
#include "item/ItemStream.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "general/Module.h"

void ItemStream::need(size_t count) const {
    if (count > remaining()) throw std::runtime_error("End of data");
}

void ItemStream::needRecords(int64_t count, size_t minBytes) const {
    // Dividing avoids an overflowing product: with 19 bytes left and 4 per record, 19 / 4 = 4, so
    // a count of 5 throws. Zero and negative counts pass.
    if (count > 0 && static_cast<uint64_t>(count) > remaining() / minBytes) throw std::runtime_error("End of data");
}

int32_t ItemStream::readInt32() {
    rt::codec::ByteView b = readBytes(4);
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

uint8_t ItemStream::readUint8() { return readBytes(1)[0]; }

double ItemStream::readDouble() {
    rt::codec::ByteView b = readBytes(8);
    uint64_t bits = 0;
    // The last byte is the most significant, so it goes in first.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | b[static_cast<size_t>(i)];
    return std::bit_cast<double>(bits);
}

std::string ItemStream::readString() { return Module::readStringFromByteArray(_data, _position); }

Rect ItemStream::readRect() { return Module::readRectFromByteArray(_data, _position); }

rt::codec::ByteView ItemStream::readBytes(size_t count) {
    need(count);
    rt::codec::ByteView out = _data.subspan(_position, count);
    _position += count;
    return out;
}
