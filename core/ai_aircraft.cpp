/*
 * Defines the five aircraft records, their per-record side arrays and the four warning flags, and
 * resets every one of them to zero.
 */
#include "core/ai_aircraft.h"

AiAircraftRecord ai_aircraft[AI_AIRCRAFT_COUNT];
int32_t ai_missiles_left[AI_AIRCRAFT_COUNT];
int32_t ai_pull_up[AI_AIRCRAFT_COUNT];
int32_t ai_crashed[AI_AIRCRAFT_COUNT];
int32_t enemy_tracking;
int32_t radar_missile_inbound;
int32_t heat_missile_inbound;
int32_t check_six_called;

void reset_ai_aircraft()
{
    for (AiAircraftRecord& a : ai_aircraft) {
        // Value-initialising each record also zeroes its missile and carries.
        a = AiAircraftRecord{};
    }
    for (int i = 0; i < AI_AIRCRAFT_COUNT; ++i) {
        ai_missiles_left[i] = ai_pull_up[i] = ai_crashed[i] = 0;
    }
    enemy_tracking = radar_missile_inbound = heat_missile_inbound = check_six_called = 0;
}
