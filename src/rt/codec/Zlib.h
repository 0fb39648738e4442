#pragma once
#include <cstddef>

#include "rt/codec/Bytes.h"

namespace rt::codec {

// zlib compression (RFC 1950 streams with header and checksum, or raw RFC 1951 deflate data).
class Zlib {
public:
    enum class Format { Zlib, Raw };

    // Inflated data larger than this is refused unless a caller asks for more.
    static constexpr std::size_t DEFAULT_MAX_OUTPUT = std::size_t(64) << 20;

    // The inflated bytes of one stream; bytes after its end are ignored. Throws
    // std::runtime_error for data that is no such stream, ends early, or would inflate to more
    // than maxOutput bytes (checked as it inflates, so a small bomb never fills memory).
    static Bytes inflate(ByteView data, std::size_t maxOutput = DEFAULT_MAX_OUTPUT, Format format = Format::Zlib);

    // For tools and tests: compression level 0 to 9, or -1 for zlib's default.
    static Bytes deflate(ByteView data, int level = -1, Format format = Format::Zlib);
};

}
