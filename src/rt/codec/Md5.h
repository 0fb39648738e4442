#pragma once
#include <string>

#include "rt/codec/Bytes.h"

namespace rt::codec {

// MD5 digests (RFC 1321), for the check codes the portal and the stored records carry.
class Md5 {
public:
    static std::string hex(ByteView data);          // 32 lower-case hexadecimal digits
    static std::string hex(std::string_view text);  // of the text's bytes (UTF-8 as held)
};

}
