// The create-mission and free-flight screens and the mission templates they patch.
#pragma once

#include <cstdint>

constexpr int32_t ASPECT_HEAD_ON = 0;
constexpr int32_t ASPECT_BANDITS_AHEAD = 1;
constexpr int32_t ASPECT_BANDITS_BEHIND = 2;
struct CreateMissionChoices {
    int32_t aspect;           // ASPECT_*
    int32_t bandit_count;     // 0..3
    int32_t wingman_count;    // 0..2
    int32_t weapon_set;       // 0 or 1
    int32_t start_altitude;   // 1..4: 10,000 ft each
};
extern CreateMissionChoices create_mission_choices;
// 1 for OK, 0 for cancel; the values stay in time_of_day, weather, haze and the choices.
int run_create_mission_screen();
int run_free_flight_screen();
// The choices written into "create.mis" or "freeflig.mis" (bytes the patch does not name
// keep the template's values, bytes past its 959 are kept too); a template that cannot be read,
// or that is shorter than a mission file of 959 bytes, is fatal and left as it was. One that
// cannot be replaced is flown from memory (keep_unsaved_mission) and named at exit.
void write_create_mission_patch();
void write_free_flight_patch();
