// Missile guidance: the player's and the computer-flown aircraft's missiles turned toward their
// targets, frame by frame.
#pragma once

#include <cstdint>

// Turns a player missile toward its target (one frame).
void steer_player_missile(int32_t slot);
// Turns the missile of computer-flown aircraft i toward its aim point (one frame).
void steer_enemy_missile(int32_t i);
