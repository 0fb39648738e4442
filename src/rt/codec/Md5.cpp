/*
 * Computes an MD5 digest in one OpenSSL call and spells it in hexadecimal; the text overload views
 * its characters as bytes and hands them to the other.
 */
#include "rt/codec/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace rt::codec {

std::string Md5::hex(ByteView data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest failed");
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half goes first, so byte 0x3A becomes "3a".
        text += DIGITS[digest[i] >> 4];
        text += DIGITS[digest[i] & 0x0F];
    }
    return text;
}

std::string Md5::hex(std::string_view text) { return hex(bytesOf(text)); }

}
