#pragma once
#include <string>
#include <string_view>

#include "rt/codec/Bytes.h"

namespace rt::codec {

// Shift-JIS text as the item data stores it (the CP932 variant, with its vendor characters and
// half-width katakana), to and from UTF-8.
class ShiftJis {
public:
    // Bytes that are not CP932 each become U+FFFD, as does a character cut off at the end.
    static std::string toUtf8(ByteView bytes);

    // For tools and tests that make item data. Throws std::runtime_error for text that is not
    // UTF-8 or holds a character CP932 lacks.
    static Bytes fromUtf8(std::string_view text);
};

}
