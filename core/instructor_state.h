// InstructorState: the lesson the flight instructor is giving and the per-flight flags of
// its lessons (the landing-fault flags come with the flight model's services; bandit_shot_down
// is kept with the mission score).
#pragma once

#include <cstdint>

constexpr int32_t LESSON_NONE = 0;
constexpr int32_t LESSON_TAKEOFF = 1;
constexpr int32_t LESSON_AIR_COMBAT = 2;
constexpr int32_t LESSON_GROUND_ATTACK = 3;
constexpr int32_t LESSON_WAYPOINTS = 4;
constexpr int32_t LESSON_LANDING = 5;
constexpr int32_t LESSON_CLIMB_10000 = 6;
constexpr int32_t LESSON_CLIMB_22000 = 7;

extern int32_t lesson_phase;
extern int32_t landing_stage;
extern int32_t ground_attack_stage;
extern int32_t air_combat_stage;
extern int32_t takeoff_roll;
extern int32_t gear_reminder_pending;
extern int32_t waypoint_intro_pending;
extern int32_t targeting_box_shown;
extern int32_t over_600_box_shown;
extern int32_t too_fast_box_armed;
extern int32_t weapon_key_pressed;   // set by the weapon-category keys
