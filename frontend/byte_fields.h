// Little-endian fields of the front end's files, stored into and read from byte buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes the low 16 bits of value, low byte first; higher bits are dropped, so 0x12345 stores 0x45
// then 0x23.
inline void store_le16(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    bytes[offset] = static_cast<uint8_t>(v);
    bytes[offset + 1] = static_cast<uint8_t>(v >> 8);
}

// Low half first, then high half: 0x11223344 is stored as 44 33 22 11.
inline void store_le32(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    store_le16(bytes, offset, static_cast<int32_t>(v & 0xFFFF));
    store_le16(bytes, offset + 2, static_cast<int32_t>(v >> 16));
}

// Rebuilds four bytes, low byte first; FF FF FF FF comes back as -1, and offset + 3 must lie
// inside the buffer.
inline int32_t load_le32(const std::vector<uint8_t>& bytes, size_t offset)
{
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
                                static_cast<uint32_t>(bytes[offset + 2]) << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}
