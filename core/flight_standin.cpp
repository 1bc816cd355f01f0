// Minimal flight until the mission loading and the flight loop are built: the flight ends
// at once, as if it were aborted, so the main cycle goes straight back to the menu.
#include "core/pending_services.h"
#include "core/player_state.h"

int32_t missile_camera_slot = -1;
int32_t lamp_engine_out;
int32_t sky_state;

void prepare_flight() {}

void fly_mission()
{
    flight_aborted = 1;
    end_flight = 1;
}
