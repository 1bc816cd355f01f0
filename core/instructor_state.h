// InstructorState: the lesson the flight instructor is giving, the per-flight flags of its
// lessons, its voice-clip queue and the lines of its next text box (the landing-fault flags
// are the flight model's; bandit_shot_down is kept with the mission score).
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

// --- voice clips --------------------------------------------------------------------------------
constexpr int INSTRUCTOR_CLIP_IDS = 76;   // ids 0..75
constexpr int32_t CLIP_IDLE = 0;
constexpr int32_t CLIP_PLAYING = 1;
constexpr int32_t CLIP_WAITING = 2;
constexpr int32_t CLIP_SPENT = 3;

extern int32_t clip_once_only[INSTRUCTOR_CLIP_IDS];
extern int32_t clip_state[INSTRUCTOR_CLIP_IDS];
extern int32_t current_clip;   // the clip on the voice slot, 0 for none

// The directory prefix of the voice files (from fipath.dat); clip names are appended to it.
constexpr int INSTRUCTOR_VOICE_PATH_BYTES = 157;
constexpr int INSTRUCTOR_VOICE_PATH_READ = 144;   // bytes read from fipath.dat at most
extern char instructor_voice_path[INSTRUCTOR_VOICE_PATH_BYTES];

// --- text boxes ---------------------------------------------------------------------------------
constexpr int INSTRUCTOR_TEXT_LINES = 12;
constexpr int INSTRUCTOR_TEXT_BYTES = 81;
extern char instructor_text[INSTRUCTOR_TEXT_LINES][INSTRUCTOR_TEXT_BYTES];

// The whole record back to its state at program start (tests).
void reset_instructor_state();
