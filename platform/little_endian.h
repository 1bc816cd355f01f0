// Little-endian 16- and 32-bit values at an offset of a byte buffer: how every file the game,
// the launcher and the tools read and write holds its numbers, whatever the host's own order.
#pragma once

#include <cstddef>
#include <cstdint>

inline uint16_t load_le_u16(const uint8_t* bytes, size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The 16 bits read as a two's-complement value: FF FF is -1.
inline int16_t load_le_s16(const uint8_t* bytes, size_t offset)
{
    return static_cast<int16_t>(load_le_u16(bytes, offset));
}

inline uint32_t load_le_u32(const uint8_t* bytes, size_t offset)
{
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// The 32 bits read as a two's-complement value: FF FF FF FF is -1.
inline int32_t load_le_s32(const uint8_t* bytes, size_t offset)
{
    return static_cast<int32_t>(load_le_u32(bytes, offset));
}

// The low 16 bits of value; a negative value is stored as its two's complement.
inline void store_le16(uint8_t* bytes, size_t offset, uint32_t value)
{
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

inline void store_le32(uint8_t* bytes, size_t offset, uint32_t value)
{
    store_le16(bytes, offset, value);
    store_le16(bytes, offset + 2, value >> 16);
}
