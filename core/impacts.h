// Hits, ground impacts, smoke and explosions: what a projectile that reaches its target or
// the ground does to the world, the score and the radio.
#pragma once

#include <cstdint>

#include "core/weapon_records.h"

// 1 when a projectile that moved from old to new during the frame passed within 30 ft of the
// target.
int32_t projectile_hits_point(int32_t old_x, int32_t old_y, int32_t old_z, int32_t new_x, int32_t new_y, int32_t new_z,
                              int16_t pitch, int16_t heading, int32_t target_x, int32_t target_y, int32_t target_z);
// Who fired what reaches the ground: the player, or the computer-flown aircraft of that index.
constexpr int32_t FIRED_BY_PLAYER = -1;
// A weapon reached the ground between old and new: explosion, destroyed objects, score, radio.
void apply_ground_impact(int32_t old_x, int32_t old_y, int32_t old_z, int32_t new_x, int32_t new_y, int32_t new_z,
                         int32_t chance, int32_t scoring, int32_t fired_by);
// The threat list again from the map: live 'Y', ']' and 'O' cells, at most MAX_GROUND_THREATS.
void rebuild_ground_threats();
// Explosion and smoke at a world point (feet).
void add_explosion(int32_t x, int32_t y, int32_t z);
void add_smoke_puff(int32_t x, int32_t y, int32_t z);
