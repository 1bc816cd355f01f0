// Smoke trails: missiles, rockets, hit aircraft and a burning player aircraft leave puffs that
// stay in the world for 12 seconds. Each source lays one puff every 8 ticks of the clock (one a
// frame at 8-tick frames), so that a trail is as dense at every frame rate. The puffs live in
// one ring of 512; when it is full the newest puff overwrites the oldest. Puffs are laid and
// drawn only at scenery detail 3.
#pragma once

#include <cstdint>

constexpr int32_t TRAIL_PUFF_COUNT = 512;
constexpr uint32_t TRAIL_PUFF_LIFE_TICKS = 1536;   // 12 s
constexpr uint8_t TRAIL_PUFF_MISSILE_COLOUR = 56;
constexpr uint8_t TRAIL_PUFF_AIRCRAFT_COLOUR = 45;

// The ring, in parallel arrays; a slot is free while its birth tick is 0. It is saved and
// restored whole by the replay snapshots and the game-state file.
struct TrailPuffRing {
    int32_t z[TRAIL_PUFF_COUNT];   // world feet
    int32_t x[TRAIL_PUFF_COUNT];
    int32_t y[TRAIL_PUFF_COUNT];
    uint32_t birth_tick[TRAIL_PUFF_COUNT];   // game_ticks when laid
    uint8_t colour[TRAIL_PUFF_COUNT];
    int32_t next_index;   // slot of the next puff, 0 .. 511
};
extern TrailPuffRing trail_puff_ring;

// 1 when the sources lay their puffs in this frame, and the clock ticks toward the next time.
extern int32_t trail_puffs_due;
extern int32_t trail_puff_carry;
// Once a frame, before the sources are drawn: whether 8 more ticks of the clock have passed.
void time_trail_puffs();

// A puff of a missile or rocket (colour 56) or of an aircraft (colour 45) at world (x, y, z) ft,
// laid only while puffs are due.
void add_missile_trail_puff(int32_t x, int32_t y, int32_t z);
void add_aircraft_trail_puff(int32_t x, int32_t y, int32_t z);
// Frees the puffs older than 12 s and draws the others from 8 ticks old: a screen-door disc of
// 8 ft for a puff within 300 ft of the camera on a horizontal axis, a point otherwise.
void draw_trail_puffs();

// Every slot free, the index at 0 and puffs due: at the start of every flight, and for tests.
void reset_trail_puff_ring();
