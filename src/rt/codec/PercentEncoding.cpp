/*
 * Encodes text byte by byte through one template; the two public methods differ only in the test
 * that decides which bytes stay as they are.
 */
#include "rt/codec/PercentEncoding.h"

namespace rt::codec {
namespace {

bool unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

bool reserved(unsigned char c)
{
    return std::string_view(":/?#[]@!$&'()*+,;=").find(char(c)) != std::string_view::npos;
}

template <class Keep>
std::string encode(std::string_view text, Keep keep)
{
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, because a plain char above 0x7F may be negative and would index DIGITS out of
        // range; byte 0xE3 becomes "%E3".
        const auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out += ch;
        } else {
            out += '%';
            out += DIGITS[c >> 4];
            out += DIGITS[c & 0x0F];
        }
    }
    return out;
}

}

std::string PercentEncoding::component(std::string_view text) { return encode(text, unreserved); }

std::string PercentEncoding::uri(std::string_view text)
{
    // "%" passes neither test, so text that is already encoded is encoded again: "%20" becomes
    // "%2520".
    return encode(text, [](unsigned char c) { return unreserved(c) || reserved(c); });
}

}
