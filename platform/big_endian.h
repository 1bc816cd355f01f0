// Big-endian 16- and 32-bit values at an offset of a byte buffer, or appended to one: how the
// formats made elsewhere hold their numbers (the MOD module's sample records and pattern cells,
// the XMI song's IFF chunk lengths, the PNG file's lengths and check sums), whatever the host's
// own order. The game's own files are little-endian (platform/little_endian.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline uint16_t load_be_u16(const uint8_t* bytes, size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

inline uint32_t load_be_u32(const uint8_t* bytes, size_t offset)
{
    return static_cast<uint32_t>(bytes[offset]) << 24 | static_cast<uint32_t>(bytes[offset + 1]) << 16 |
           static_cast<uint32_t>(bytes[offset + 2]) << 8 | static_cast<uint32_t>(bytes[offset + 3]);
}

// The low 16 bits of value, high byte first.
inline void store_be16(uint8_t* bytes, size_t offset, uint32_t value)
{
    bytes[offset] = static_cast<uint8_t>(value >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(value);
}

inline void store_be32(uint8_t* bytes, size_t offset, uint32_t value)
{
    store_be16(bytes, offset, value >> 16);
    store_be16(bytes, offset + 2, value);
}

// The value appended to a byte buffer, high byte first (the low 16 bits for put_be16).
inline void put_be16(std::vector<uint8_t>& out, uint32_t value)
{
    out.resize(out.size() + 2);
    store_be16(out.data(), out.size() - 2, value);
}

inline void put_be32(std::vector<uint8_t>& out, uint32_t value)
{
    out.resize(out.size() + 4);
    store_be32(out.data(), out.size() - 4, value);
}
