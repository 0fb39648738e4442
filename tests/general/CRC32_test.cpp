/*
 * Compares CRC32::check with a known check value and with a separate table-driven computation,
 * over ranges inside a buffer. Start and length must lie within the data; an empty range gives 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "general/CRC32.h"

namespace {

// The register and table as the standard lays them out, to hold the library's result against.
uint32_t tableCrc(rt::codec::ByteView bytes) {
    uint32_t table[256];
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    uint32_t reg = 0xFFFFFFFFu;
    for (uint8_t b : bytes) reg = table[(reg ^ b) & 0xFF] ^ (reg >> 8);
    return reg ^ 0xFFFFFFFFu;
}

TEST(CRC32, StandardCheckValueAndRanges) {
    // The digits stand between two other letters, so a range that is off by one changes the
    // result.
    const auto digits = rt::codec::bytesOf("x123456789y");
    EXPECT_EQ(CRC32::check(digits, 1, 9), 0xCBF43926u);
    EXPECT_EQ(CRC32::check(digits, 0, 0), 0u);
    EXPECT_EQ(CRC32::check(digits, 11, 0), 0u) << "an empty range at the very end";
    EXPECT_EQ(CRC32::check({}, 0, 0), 0u);
}

TEST(CRC32, SameAsTheTableOfTheStandard) {
    rt::codec::Bytes data(1000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + (i >> 3));
    // Start 999 leaves a single byte, and 0 takes the whole buffer.
    for (uint32_t start : {0u, 1u, 500u, 999u}) {
        const uint32_t length = static_cast<uint32_t>(data.size()) - start;
        EXPECT_EQ(CRC32::check(data, start, length), tableCrc(rt::codec::ByteView(data).subspan(start))) << start;
    }
}

TEST(CRC32, RangeOutsideTheDataIsRefused) {
    const auto data = rt::codec::bytesOf("abc");
    EXPECT_THROW(CRC32::check(data, 0, 4), std::out_of_range);
    EXPECT_THROW(CRC32::check(data, 4, 0), std::out_of_range);
    // In 32 bits, 2 + 0xFFFFFFFF wraps to 1, which would look like a valid end.
    EXPECT_THROW(CRC32::check(data, 2, 0xFFFFFFFFu), std::out_of_range) << "start + length must not wrap";
}

}
