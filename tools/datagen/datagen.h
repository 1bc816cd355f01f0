// The data generator: writes every file the game reads into the game directory.
//
// Each kind of file has its own module, which registers a writer with DATAGEN_MODULE. The
// writers run in name order, and every output is the same byte for byte on every run (no
// clocks, no host randomness: only the fixed-seed generator below).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/big_endian.h"

namespace datagen {

using Bytes = std::vector<uint8_t>;
using ModuleWriter = void (*)(const std::string& game_dir);

bool register_module(const char* name, ModuleWriter writer);

// Writes a file into the game directory; exits with a message on failure.
void write_file(const std::string& game_dir, const std::string& name, const Bytes& bytes);
void write_text(const std::string& game_dir, const std::string& name, const std::string& text);

void put_u8(Bytes& out, uint32_t value);
void put_le16(Bytes& out, uint32_t value);
void put_le32(Bytes& out, uint32_t value);
// The big-endian ones are the platform's (platform/big_endian.h).
using ::put_be16;
using ::put_be32;

// A small deterministic pseudo-random generator (xorshift32), seeded per use.
struct Random {
    uint32_t state;
    explicit Random(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }
};

// An 8-bit indexed picture and its 256-colour palette (6-bit values), written as a standard
// 8-bit single-plane RLE PCX file with the 256-colour trailer (values << 2), origin (0, 0).
struct Picture {
    int width = 320;
    int height = 240;
    std::vector<uint8_t> pixels;   // width * height, top row first
    uint8_t palette[768] = {};     // 6-bit
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    void set(int x, int y, uint8_t colour)
    {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            pixels[static_cast<size_t>(y) * width + x] = colour;
        }
    }
    uint8_t get(int x, int y) const
    {
        return (x >= 0 && y >= 0 && x < width && y < height) ? pixels[static_cast<size_t>(y) * width + x] : 0;
    }
    void fill_rect(int x0, int y0, int x1, int y1, uint8_t colour);   // inclusive
};
Bytes encode_pcx(const Picture& picture);
// Fills a convex polygon of n corners (x, y) row by row (pixel centres inside the edges).
void fill_polygon(Picture& picture, const int (*corners)[2], int n, uint8_t colour);

}   // namespace datagen

#define DATAGEN_CONCAT2(a, b) a##b
#define DATAGEN_CONCAT(a, b) DATAGEN_CONCAT2(a, b)
#define DATAGEN_MODULE(name, writer)                                                                                   \
    static const bool DATAGEN_CONCAT(datagen_registered_, __LINE__) = ::datagen::register_module(name, writer)
