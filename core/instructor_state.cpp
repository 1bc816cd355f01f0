#include "core/instructor_state.h"

int32_t lesson_phase;
int32_t landing_stage;
int32_t ground_attack_stage = 1;
int32_t air_combat_stage = 1;
int32_t takeoff_roll = 1;
int32_t gear_reminder_pending;
int32_t waypoint_intro_pending = 1;
int32_t targeting_box_shown;
int32_t over_600_box_shown;
int32_t too_fast_box_armed;
int32_t weapon_key_pressed;
