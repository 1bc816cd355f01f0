// Little- and big-endian loads and stores: byte order, the offset, sign handling and the bytes
// around.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/big_endian.h"
#include "platform/little_endian.h"

namespace {

// Each test stores into a buffer and reads the value back at the same offset and at shifted ones.
// Buffers start filled with 0xAA, so any byte written outside the stored span would show up. The
// signed loads must sign-extend from bit 15 or 31, while the unsigned loads return the raw bits.
// The big-endian appenders must grow the vector after its existing byte.
TEST(LittleEndian, StoresLowByteFirstAtTheOffsetAndTouchNothingElse)
{
    std::vector<uint8_t> b(8, 0xAA);
    store_le32(b.data(), 1, 0x12345678u);
    store_le16(b.data(), 5, 0xBEEFu);
    EXPECT_EQ(b, (std::vector<uint8_t>{0xAA, 0x78, 0x56, 0x34, 0x12, 0xEF, 0xBE, 0xAA}));
    EXPECT_EQ(load_le_u32(b.data(), 1), 0x12345678u);
    EXPECT_EQ(load_le_u16(b.data(), 5), 0xBEEFu);
    // Offset 2 straddles both stores and reads bytes 0x56 then 0x34, which gives 0x3456.
    EXPECT_EQ(load_le_u16(b.data(), 2), 0x3456u);
}

TEST(LittleEndian, NegativeValuesAreTwosComplementAndOnlyTheSignedLoadsSignExtend)
{
    uint8_t b[6] = {};
    store_le16(b, 0, static_cast<uint32_t>(-2));   // a 16-bit store keeps the low half
    // -32768 is 0xFFFF8000 as a uint32_t, so it is stored low byte first as 00 80 FF FF in bytes 2
    // to 5.
    store_le32(b, 2, static_cast<uint32_t>(-32768));
    const uint8_t expected[6] = {0xFE, 0xFF, 0x00, 0x80, 0xFF, 0xFF};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(b[i], expected[i]) << i;
    }
    EXPECT_EQ(load_le_s16(b, 0), -2);
    EXPECT_EQ(load_le_u16(b, 0), 0xFFFEu);
    EXPECT_EQ(load_le_s32(b, 2), -32768);
    EXPECT_EQ(load_le_u32(b, 2), 0xFFFF8000u);
    // Bytes 2 and 3 alone are 00 80, with the top bit set, so the 16-bit signed load gives -32768
    // rather than 32768.
    EXPECT_EQ(load_le_s16(b, 2), INT16_MIN);   // 00 80
    const uint8_t top[4] = {0x00, 0x00, 0x00, 0x80};
    EXPECT_EQ(load_le_s32(top, 0), INT32_MIN);
    EXPECT_EQ(load_le_u32(top, 0), 0x80000000u);
    // With the top bit clear in both halves, the signed loads must equal the unsigned values.
    const uint8_t positive[4] = {0xFF, 0x7F, 0xFF, 0x7F};
    EXPECT_EQ(load_le_s16(positive, 0), 32767);
    EXPECT_EQ(load_le_s32(positive, 0), 0x7FFF7FFF);
}

TEST(BigEndian, StoresAndAppendsHighByteFirstAndTouchNothingElse)
{
    std::vector<uint8_t> b(8, 0xAA);
    store_be32(b.data(), 1, 0x12345678u);
    store_be16(b.data(), 5, 0xFFFFBEEFu);   // a 16-bit store keeps the low half
    EXPECT_EQ(b, (std::vector<uint8_t>{0xAA, 0x12, 0x34, 0x56, 0x78, 0xBE, 0xEF, 0xAA}));
    EXPECT_EQ(load_be_u32(b.data(), 1), 0x12345678u);
    EXPECT_EQ(load_be_u16(b.data(), 5), 0xBEEFu);
    EXPECT_EQ(load_be_u16(b.data(), 2), 0x3456u);
    const uint8_t top[4] = {0x80, 0x00, 0x00, 0xFF};   // no sign reaches the high bits
    EXPECT_EQ(load_be_u32(top, 0), 0x800000FFu);
    EXPECT_EQ(load_be_u16(top, 0), 0x8000u);
    // Bytes 1 to 4 hold 12 34 56 78, and read low byte first they give 0x78563412.
    EXPECT_EQ(load_le_u32(b.data(), 1), 0x78563412u);   // the same bytes the other way round
    std::vector<uint8_t> appended{0xAA};
    put_be32(appended, 0x12345678u);
    put_be16(appended, 0xFFFFBEEFu);
    EXPECT_EQ(appended, (std::vector<uint8_t>{0xAA, 0x12, 0x34, 0x56, 0x78, 0xBE, 0xEF}));
}

}   // namespace
