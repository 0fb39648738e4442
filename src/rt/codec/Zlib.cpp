/*
 * Runs zlib's streaming calls in a loop, in both directions. Each pass tops up the input through
 * feed, grows the result by a block of room, lets zlib write straight into it and cuts off what
 * stayed unused. The loop ends at the stream's end; the errors it detects release the zlib state
 * before they throw.
 */
#include "rt/codec/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace rt::codec {
namespace {

constexpr std::size_t CHUNK = 64 * 1024;
constexpr std::size_t MAX_INPUT_SLICE = std::numeric_limits<uInt>::max();

// A negative window size tells zlib to read or write raw deflate data, without header and
// checksum.
int windowBits(Zlib::Format format) { return format == Zlib::Format::Raw ? -MAX_WBITS : MAX_WBITS; }

std::runtime_error zlibError(const char* what, const z_stream& stream)
{
    return std::runtime_error(std::string(what) + (stream.msg ? std::string(": ") + stream.msg : std::string()));
}

// Hands the next slice of input to zlib once it has used up the last one.
void feed(z_stream& stream, ByteView data, std::size_t& fed)
{
    // Input still waiting is left alone, since replacing next_in would lose it. fed counts the
    // bytes handed over, not those already used.
    if (stream.avail_in > 0 || fed == data.size()) return;
    const std::size_t n = std::min(MAX_INPUT_SLICE, data.size() - fed);
    stream.next_in = const_cast<Bytef*>(data.data() + fed);
    stream.avail_in = uInt(n);
    fed += n;
}

}

Bytes Zlib::inflate(ByteView data, std::size_t maxOutput, Format format)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits(format)) != Z_OK) throw std::runtime_error("zlib: cannot start inflating");
    Bytes out;
    std::size_t fed = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        feed(stream, data, fed);
        // One byte of room past the cap, so that a stream that would pass it is caught.
        const std::size_t room = std::min(CHUNK, maxOutput + 1 - out.size());
        const std::size_t before = out.size();
        out.resize(before + room);
        stream.next_out = out.data() + before;
        stream.avail_out = uInt(room);
        status = ::inflate(&stream, Z_NO_FLUSH);
        out.resize(before + room - stream.avail_out);
        // Z_BUF_ERROR only says that this call could make no progress, so it is left to the check
        // for missing input below.
        if (status == Z_NEED_DICT || (status < 0 && status != Z_BUF_ERROR)) {
            const auto error = zlibError("zlib: invalid compressed data", stream);
            inflateEnd(&stream);
            throw error;
        }
        // With maxOutput 10 and 10 bytes already out, room is 1: an eleventh byte ends up here,
        // while a stream of exactly 10 bytes reaches its end without using that room.
        if (out.size() > maxOutput) {
            inflateEnd(&stream);
            throw std::runtime_error("zlib: inflated data exceeds " + std::to_string(maxOutput) + " bytes");
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && fed == data.size()) {
            inflateEnd(&stream);
            throw std::runtime_error("zlib: unexpected end of compressed data");
        }
    }
    inflateEnd(&stream);
    return out;
}

Bytes Zlib::deflate(ByteView data, int level, Format format)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits(format), 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib: cannot start deflating");
    Bytes out;
    std::size_t fed = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        feed(stream, data, fed);
        const std::size_t before = out.size();
        out.resize(before + CHUNK);
        stream.next_out = out.data() + before;
        stream.avail_out = uInt(CHUNK);
        // Z_FINISH waits until zlib has taken the last input byte. Empty input gets it on the
        // first pass and still yields a complete stream.
        status = ::deflate(&stream, fed == data.size() && stream.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
        out.resize(before + CHUNK - stream.avail_out);
        if (status == Z_STREAM_ERROR) {
            deflateEnd(&stream);
            throw std::runtime_error("zlib: deflating failed");
        }
    }
    deflateEnd(&stream);
    return out;
}

}
