#include "core/ai_aircraft.h"

AiAircraftRecord ai_aircraft[AI_AIRCRAFT_COUNT];
int32_t ai_missiles_left[AI_AIRCRAFT_COUNT];
int32_t ai_pull_up[AI_AIRCRAFT_COUNT];
int32_t ai_crashed[AI_AIRCRAFT_COUNT];
int32_t enemy_tracking;
int32_t radar_missile_inbound;
int32_t heat_missile_inbound;
int32_t check_six_called;
