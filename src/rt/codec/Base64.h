#pragma once
#include <string>
#include <string_view>

#include "rt/codec/Bytes.h"

namespace rt::codec {

// Base64 of RFC 4648, standard alphabet.
class Base64 {
public:
    static std::string encode(ByteView data);   // padded with "="

    // Line breaks, tabs and spaces are skipped; padding may be left off. Any other character
    // outside the alphabet, misplaced padding or a stray last character throws std::runtime_error.
    static Bytes decode(std::string_view text);
};

}
