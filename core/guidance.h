// Missile guidance: the player's and the computer-flown aircraft's missiles turned toward their
// targets, frame by frame.
#pragma once

#include <cstdint>

#include "core/weapon_records.h"

// The seeker of a guided missile (target point, the missile's position, heading and pitch now)
// in this frame: 1 when it loses its target. It judges once per reference frame of the clock,
// in the frame that ends it, whether the target now lies in the cone seen from its eye, the
// missile as it was at the end of the last such frame; so it judges from the positions and
// attitudes of 8-tick frames, whatever the frame rate. A missile without an eye yet takes the
// one it has now.
int32_t judged_target_lost(SeekerEye* eye, int32_t target_x, int32_t target_y, int32_t target_z, int32_t x, int32_t y,
                           int32_t z, int16_t heading, int16_t pitch);
// After the frame's move: in a frame that ends a reference frame of the clock, the eye is the
// missile as it is now.
void keep_seeker_eye(SeekerEye* eye, int32_t x, int32_t y, int32_t z, int16_t heading, int16_t pitch);
// Turns a player missile toward its target (one frame).
void steer_player_missile(int32_t slot);
// Turns the missile of computer-flown aircraft i toward its aim point (one frame).
void steer_enemy_missile(int32_t i);
