// Minimal versions of the services in core/flight_model_pending.h, until the parts that own
// them are built. They keep no state beyond a count of the requests they receive, which the
// flight tests read.
#include "core/flight_model_pending.h"
#include "core/flight_model_standin.h"

int32_t frame_ticks;
int32_t pitch_command;
int32_t roll_command;
int32_t rudder_pedal;
int32_t rudder_damaged;
int32_t landing_fault_gear_up;
int32_t landing_fault_too_fast;
int32_t landing_fault_nose_low;
int32_t landing_fault_pitch_high;
int32_t landing_fault_roll_negative;
int32_t landing_fault_roll_positive;

FlightServiceCounts flight_service_counts;

void reset_flight_model_standins()
{
    frame_ticks = 0;
    pitch_command = roll_command = rudder_pedal = 0;
    rudder_damaged = 0;
    landing_fault_gear_up = landing_fault_too_fast = landing_fault_nose_low = 0;
    landing_fault_pitch_high = landing_fault_roll_negative = landing_fault_roll_positive = 0;
    flight_service_counts = FlightServiceCounts{};
}
