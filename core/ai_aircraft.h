// The five computer-flown aircraft: records 0 and 1 the wingmen, 2 to 4 the bandits.
// The fields that the mission file loads; the flight-model state follows with its code.
#pragma once

#include <cstdint>

constexpr int AI_AIRCRAFT_COUNT = 5;

struct AiAircraftRecord {
    int32_t active;
    int32_t afterburner;
    int32_t throttle;
    int32_t low;
    uint32_t hit_tick;
    int32_t x, y, z;
    int32_t distance;
    int16_t pitch, roll, heading;
    int32_t speed;
};
extern AiAircraftRecord ai_aircraft[AI_AIRCRAFT_COUNT];
