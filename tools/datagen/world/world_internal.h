// What the world generator's stages share while they build one world.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datagen/world/world.h"

namespace datagen::world {

// A small deterministic hash and the coherent noise made from it.
uint32_t hash_mix(uint32_t a);
uint32_t hash_cell(uint32_t seed, int x, int z);
// Value noise with smooth interpolation, 0..1.
double value_noise(uint32_t seed, double x, double z);
// Sum of octaves of value noise (each half the size and half the weight of the one before),
// 0..1.
double fractal_noise(uint32_t seed, double x, double z, int octaves);

struct Builder {
    World& world;
    uint32_t seed;
    // The landform before anything is laid on it, in height levels (not yet whole, not yet
    // limited): at the corners, and at the cells (the mean of their corners).
    double elevation[CORNERS][CORNERS] = {};
    double cell_elevation[CELLS][CELLS] = {};
    // Cells that the next stages may not take: the first road cell outside a site's exit,
    // kept for that site's own road.
    bool reserved[CELLS][CELLS] = {};
    // Corners crossed by a river or road that runs diagonally through them.
    bool diagonal_corner[CORNERS][CORNERS] = {};
    // The land joined to the home plain (the islands are not).
    bool mainland[CELLS][CELLS] = {};

    explicit Builder(World& w, uint32_t s) : world(w), seed(s) {}

    uint8_t& code(Cell c) { return world.code[c.cx][c.cz]; }
    uint8_t code(Cell c) const { return world.code[c.cx][c.cz]; }
    static bool inside(Cell c) { return c.cx >= 0 && c.cx < CELLS && c.cz >= 0 && c.cz < CELLS; }
    static bool inside_margin(Cell c, int margin)
    {
        return c.cx >= margin && c.cx < CELLS - margin && c.cz >= margin && c.cz < CELLS - margin;
    }
    // Highest whole height level of the landform at the corners of a cell.
    int cell_level(Cell c) const;
    // Land that nothing has been laid on yet (terrain codes).
    bool open_land(Cell c) const { return inside(c) && is_terrain(code(c)); }
    // Land whose corners are all at sea level in the landform, within `radius` cells.
    bool lowland(Cell c, int radius) const;
    // Cells to the nearest water (full or half water cell), up to `limit`.
    int water_distance(Cell c, int limit) const;
    int site_distance(Cell c) const;   // to the nearest site placed so far (Chebyshev)
    int river_distance(Cell c, int limit) const;
};

// The stages, in the order generate_world runs them.
void shape_land(Builder& b);   // landform, sea, coast, islands, lakes
void trace_rivers(Builder& b);
void place_sites(Builder& b);
void lay_roads(Builder& b);
void place_guards(Builder& b);    // SAM sites at the bridges and depots the roads made
void cover_land(Builder& b);      // farmland, forests, cloud banks, cells beside objects
void raise_terrain(Builder& b);   // corner heights and terrain codes
void write_maps(Builder& b);      // the two map files' bytes

[[noreturn]] void give_up(const char* what);

}   // namespace datagen::world
