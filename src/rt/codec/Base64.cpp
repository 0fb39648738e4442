/*
 * Turns bytes into padded Base64 text through OpenSSL, and text back into bytes with a lookup
 * table built at compile time. The decoder looks up each character as a sextet, a skip, padding or
 * an error, gathers sextets in a 24-bit group and writes three bytes whenever four are in.
 */
#include "rt/codec/Base64.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace rt::codec {
namespace {

// The markers lie above 63, the largest sextet, so no alphabet value can be mistaken for one.
constexpr std::uint8_t INVALID = 0xFF;
constexpr std::uint8_t SKIP = 0xFE;
constexpr std::uint8_t PAD = 0xFD;

constexpr std::array<std::uint8_t, 256> makeTable()
{
    std::array<std::uint8_t, 256> table{};
    table.fill(INVALID);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) table[static_cast<unsigned char>(alphabet[i])] = std::uint8_t(i);
    for (char c : {' ', '\t', '\r', '\n'}) table[static_cast<unsigned char>(c)] = SKIP;
    table['='] = PAD;
    return table;
}

constexpr auto TABLE = makeTable();

}

std::string Base64::encode(ByteView data)
{
    // Each started group of 3 bytes takes 4 characters: 4 bytes give 4 * ((4 + 2) / 3) = 8.
    std::string text(4 * ((data.size() + 2) / 3), '\0');
    if (data.empty()) return text;
    // EVP_EncodeBlock takes an int length: encode in slices a multiple of 3 bytes long.
    constexpr std::size_t SLICE = 3u << 20;
    std::size_t out = 0;
    for (std::size_t in = 0; in < data.size(); in += SLICE) {
        const std::size_t n = std::min(SLICE, data.size() - in);
        // The zero that EVP_EncodeBlock writes after its output is overwritten by the next slice;
        // the last one falls on the string's own terminator.
        out += EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + out), data.data() + in, int(n));
    }
    return text;
}

Bytes Base64::decode(std::string_view text)
{
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t group = 0;
    int count = 0;     // sextets in the current group
    int padding = 0;
    for (const char c : text) {
        const std::uint8_t v = TABLE[static_cast<unsigned char>(c)];
        if (v == SKIP) continue;
        if (v == INVALID) throw std::runtime_error("invalid Base64 character");
        if (v == PAD) {
            // Padding may only follow two or three sextets: "QQ==" passes, while a third "=" finds
            // 2 + 2 >= 4 and throws.
            if (count < 2 || count + padding >= 4) throw std::runtime_error("misplaced Base64 padding");
            ++padding;
            continue;
        }
        if (padding > 0) throw std::runtime_error("Base64 data after padding");
        group = (group << 6) | v;
        if (++count == 4) {
            bytes.push_back(std::uint8_t(group >> 16));
            bytes.push_back(std::uint8_t(group >> 8));
            bytes.push_back(std::uint8_t(group));
            group = 0;
            count = 0;
        }
    }
    if (count == 1) throw std::runtime_error("truncated Base64 data");
    if (padding > 0 && count + padding != 4) throw std::runtime_error("misplaced Base64 padding");
    // Two sextets hold 12 bits, of which the low 4 are filler: "QQ" gives 16 * 64 + 16 = 1040, and
    // 1040 >> 4 is 65.
    if (count == 2) bytes.push_back(std::uint8_t(group >> 4));
    if (count == 3) {
        bytes.push_back(std::uint8_t(group >> 10));
        bytes.push_back(std::uint8_t(group >> 2));
    }
    return bytes;
}

}
