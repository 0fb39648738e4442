#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "general/Rect.h"
#include "rt/codec/Bytes.h"

// A little-endian cursor over item data. Every read checks the bytes left first and throws
// std::runtime_error("End of data") when the data ends inside a field, so nothing is ever read
// past the end.
class ItemStream {
public:
    explicit ItemStream(rt::codec::ByteView data, size_t position = 0) : _data(data), _position(position) {}

    size_t position() const { return _position; }
    size_t remaining() const { return _position < _data.size() ? _data.size() - _position : 0; }
    // Throws "End of data" unless count bytes are left.
    void need(size_t count) const;
    // Throws "End of data" unless count records of at least minBytes each could still follow;
    // callers check a stored count with it before reading or allocating for it.
    void needRecords(int64_t count, size_t minBytes) const;

    int32_t readInt32();
    uint8_t readUint8();
    bool readBool() { return readUint8() != 0; }
    double readDouble();
    std::string readString();
    Rect readRect();
    // The next count bytes, without copying; the cursor moves past them.
    rt::codec::ByteView readBytes(size_t count);
    void skip(size_t count) { readBytes(count); }
    // The bytes from the cursor on, without moving it.
    rt::codec::ByteView rest() const { return _data.subspan(std::min(_position, _data.size())); }

private:
    rt::codec::ByteView _data;
    size_t _position;
};
