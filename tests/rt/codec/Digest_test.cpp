/*
 * Compares the MD5 and CRC-32 functions with published digests, so a change in either algorithm's
 * result shows at once.
 */
#include <gtest/gtest.h>

#include "rt/codec/Crc32.h"
#include "rt/codec/Md5.h"

using rt::codec::bytesOf;
using rt::codec::Crc32;
using rt::codec::Md5;

namespace {

TEST(Md5, Rfc1321TestSuite)
{
    // The lengths matter too: 62 characters leave no room in a 64-byte block for MD5's padding and
    // length, and 80 characters need a second block for the text itself.
    const std::pair<const char*, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : suite) {
        // The cast picks the text overload and the next line the byte one; both must give the same
        // digest.
        EXPECT_EQ(Md5::hex(std::string_view(text)), digest) << text;
        EXPECT_EQ(Md5::hex(bytesOf(text)), digest) << text;
    }
}

TEST(Crc32, StandardCheckValueAndEmptyRange)
{
    EXPECT_EQ(Crc32::of(bytesOf("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32::of({}), 0u);
    EXPECT_EQ(Crc32::of(bytesOf("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
}

}
