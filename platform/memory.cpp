#include "platform/memory.h"

#include <cstring>

#include "platform/little_endian.h"
#include "platform/ports.h"

uint8_t conventional_memory[CONVENTIONAL_MEMORY_BYTES];
uint8_t vga_planes[4][VGA_PLANE_BYTES];

uint8_t* linear_to_host(uint32_t linear, size_t len)
{
    if (linear >= CONVENTIONAL_MEMORY_BYTES || len > CONVENTIONAL_MEMORY_BYTES - linear) {
        return nullptr;
    }
    return conventional_memory + linear;
}

namespace {

// One byte at a linear address: conventional memory, or the planes enabled in the map mask.
inline void store_byte(uint32_t linear, uint8_t value)
{
    if (linear < CONVENTIONAL_MEMORY_BYTES) {
        conventional_memory[linear] = value;
        return;
    }
    uint32_t offset = linear - VGA_WINDOW_BASE;
    if (linear < VGA_WINDOW_BASE || offset >= VGA_PLANE_BYTES) {
        return;
    }
    uint8_t mask = sequencer_map_mask;
    for (int plane = 0; plane < 4; ++plane) {
        if (mask & (1u << plane)) {
            vga_planes[plane][offset] = value;
        }
    }
}

inline uint8_t load_byte(uint32_t linear)
{
    if (linear < CONVENTIONAL_MEMORY_BYTES) {
        return conventional_memory[linear];
    }
    uint32_t offset = linear - VGA_WINDOW_BASE;
    if (linear >= VGA_WINDOW_BASE && offset < VGA_PLANE_BYTES) {
        return vga_planes[0][offset];
    }
    return 0xFF;
}

}   // namespace

void poke8(uint32_t linear, uint8_t value) { store_byte(linear, value); }

namespace {

// A store of width bytes that lies wholly in the VGA window: each enabled plane at once.
// The rasterisers' span interiors come this way, so it is the hot path of every frame.
inline bool store_window(uint32_t linear, uint32_t value, uint32_t width)
{
    uint32_t offset = linear - VGA_WINDOW_BASE;
    if (linear < VGA_WINDOW_BASE || offset > VGA_PLANE_BYTES - width) {
        return false;
    }
    uint8_t bytes[4];
    store_le32(bytes, 0, value);
    uint8_t mask = sequencer_map_mask;
    for (int plane = 0; plane < 4; ++plane) {
        if (mask & (1u << plane)) {
            std::memcpy(&vga_planes[plane][offset], bytes, width);
        }
    }
    return true;
}

}   // namespace

void poke16(uint32_t linear, uint16_t value)
{
    if (store_window(linear, value, 2)) {
        return;
    }
    store_byte(linear, static_cast<uint8_t>(value));
    store_byte(linear + 1, static_cast<uint8_t>(value >> 8));
}

void poke32(uint32_t linear, uint32_t value)
{
    if (store_window(linear, value, 4)) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        store_byte(linear + i, static_cast<uint8_t>(value >> (8 * i)));
    }
}

namespace {

// count consecutive bytes, byte i being byte(i): a run that lies wholly in the VGA window goes
// into each enabled plane at once (plane_run(destination) writes it); any other byte by byte.
template <typename Byte, typename PlaneRun>
void store_run(uint32_t linear, uint32_t count, Byte byte, PlaneRun plane_run)
{
    const uint32_t offset = linear - VGA_WINDOW_BASE;
    if (linear >= VGA_WINDOW_BASE && offset <= VGA_PLANE_BYTES && count <= VGA_PLANE_BYTES - offset) {
        const uint8_t mask = sequencer_map_mask;
        for (int plane = 0; plane < 4; ++plane) {
            if (mask & (1u << plane)) {
                plane_run(&vga_planes[plane][offset]);
            }
        }
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        store_byte(linear + i, byte(i));
    }
}

}   // namespace

void poke_bytes(uint32_t linear, const uint8_t* bytes, uint32_t count)
{
    store_run(
        linear, count, [bytes](uint32_t i) { return bytes[i]; },
        [bytes, count](uint8_t* to) { std::memcpy(to, bytes, count); });
}

void poke_fill(uint32_t linear, uint8_t value, uint32_t count)
{
    store_run(
        linear, count, [value](uint32_t) { return value; },
        [value, count](uint8_t* to) { std::memset(to, value, count); });
}

uint8_t peek8(uint32_t linear) { return load_byte(linear); }

uint16_t peek16(uint32_t linear) { return static_cast<uint16_t>(load_byte(linear) | (load_byte(linear + 1) << 8)); }

uint32_t peek32(uint32_t linear)
{
    return static_cast<uint32_t>(peek16(linear)) | (static_cast<uint32_t>(peek16(linear + 2)) << 16);
}

void memory_reset()
{
    std::memset(conventional_memory, 0, sizeof conventional_memory);
    std::memset(vga_planes, 0, sizeof vga_planes);
}
