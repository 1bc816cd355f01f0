// The road vehicle with its four lamps, and the traffic phase that every road, bridge and
// site with moving vehicles shares.
#pragma once

#include <cstdint>

// One vehicle crosses its 8,192 ft cell once per cycle (one foot per tick along each axis).
constexpr int32_t TRAFFIC_CYCLE_TICKS = 8192;

// The traffic phase: with t = game_ticks mod TRAFFIC_CYCLE_TICKS, forward = t − 4,096
// (−4,096 .. 4,095) and backward = 4,096 − t. Rewritten by every routine that draws moving
// vehicles, each time it draws.
struct TrafficOffsets {
    int32_t forward;
    int32_t backward;
};
extern TrafficOffsets traffic_offsets;

// Recomputes traffic_offsets from the current game_ticks.
void update_traffic_offsets();

// One road vehicle: heading a binary angle of its forward direction (0 north, 16,384 east;
// only the low 16 bits count), dx, dy, dz the vehicle's ground point minus the camera
// position in world feet (dy positive downward). Nothing, one lamp point or the full model,
// by its camera depth.
void draw_vehicle(int32_t heading, int32_t dx, int32_t dy, int32_t dz);

// The traffic phase back to its value at load (tests).
void reset_traffic_offsets();
