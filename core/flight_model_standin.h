// Counts kept by the stand-ins of core/flight_model_standin.cpp, for the flight tests.
#pragma once

#include <cstdint>

constexpr int RADIO_MESSAGE_IDS = 20;

struct FlightServiceCounts {
    int32_t explosions;
    int32_t smoke_puffs;
};
extern FlightServiceCounts flight_service_counts;

// The stand-ins' globals and counts back to 0 (tests).
void reset_flight_model_standins();
