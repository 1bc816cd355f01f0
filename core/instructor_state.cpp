/*
 * Holds the instructor state shared by instructor.cpp and lessons.cpp: lesson phase and stage
 * flags, the clip queue, the voice path and the text-box lines. The stage and flag values that
 * start at 1 here are set to 1 again by reset_instructor_state, and everything else starts at
 * zero.
 */
#include "core/instructor_state.h"

#include <cstring>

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

int32_t clip_once_only[INSTRUCTOR_CLIP_IDS];
int32_t clip_state[INSTRUCTOR_CLIP_IDS];
int32_t current_clip;
char instructor_voice_path[INSTRUCTOR_VOICE_PATH_BYTES];
char instructor_text[INSTRUCTOR_TEXT_LINES][INSTRUCTOR_TEXT_BYTES];

void reset_instructor_state()
{
    lesson_phase = landing_stage = 0;
    ground_attack_stage = air_combat_stage = takeoff_roll = 1;
    gear_reminder_pending = 0;
    waypoint_intro_pending = 1;
    targeting_box_shown = over_600_box_shown = too_fast_box_armed = weapon_key_pressed = 0;
    // The reset clears clip_once_only to 0, so clips finishing after it return to idle rather than
    // spent, until load_instructor_voice_path sets them once-only again.
    std::memset(clip_once_only, 0, sizeof clip_once_only);
    std::memset(clip_state, 0, sizeof clip_state);
    current_clip = 0;
    std::memset(instructor_voice_path, 0, sizeof instructor_voice_path);
    std::memset(instructor_text, 0, sizeof instructor_text);
}
