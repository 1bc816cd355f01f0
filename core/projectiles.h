// The flying weapons, decoys, smoke and explosions: moved and drawn once a frame after the
// scenery, and the small-object projection and drawers the replay shares.
#pragma once

#include <cstdint>

// Once a frame, after the scenery: every projectile, decoy, smoke column and explosion moved,
// checked for hits and drawn.
void update_and_draw_projectiles();

// --- projection of small objects ------------------------------------------------------------------
// What project_world_point leaves: the camera-space centre in 1/1,024 ft, its screen point and
// two flags.
extern int32_t projected_x, projected_y, projected_z;
extern int32_t projected_screen_x, projected_screen_y;
extern int32_t projected_inside;       // the sphere lies wholly in front, on screen
extern int32_t projected_needs_clip;   // too near or across the edge of the drawing range
void project_world_point(int32_t x, int32_t y, int32_t z, int32_t radius);

// --- drawing of the flying weapons and the effects (the flight's drawer and the replay's) ---------
// Camera-space point of a world point (feet), 1/1,024 ft along the camera's right, down and
// forward axes, in 64 bits.
struct CameraPoint64 {
    int64_t x, y, z;
};
CameraPoint64 camera_point_of(int32_t x, int32_t y, int32_t z);
// The bomb of slot i tumbling with the clock: heading and pitch climb through 0..191 degrees,
// about different axes in even and odd slots.
void draw_tumbling_bomb(int32_t slot, int32_t x, int32_t y, int32_t z);
// Chaff: a dashed zigzag (colour 55) through six points 8 ft out along the world axes; a flare:
// three lines of 2 ft arms in 115, 117 and 119.
void draw_decoy(int32_t x, int32_t y, int32_t z, bool chaff);
// An explosion started at tick: the fireball frame of its age (22 ticks a frame, 1..12),
// scaled to the width of 100 ft at its depth.
void draw_explosion_sprite(int32_t x, int32_t y, int32_t z, uint32_t tick);
// A smoke column started at tick: up to six puffs, one more every 128 ticks, each 64 ft above
// and wider than the one before, rising and falling back every 128 ticks.
void draw_smoke_column(int32_t x, int32_t y, int32_t z, uint32_t tick);
