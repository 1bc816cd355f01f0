// The flight recorder's control words, here until the recorder is built (it owns them).
#include "core/flight_services.h"

int32_t newest_slot;
int32_t ring_wrapped;
int32_t first_playable = 1;
uint32_t last_snapshot_tick;
int16_t previous_roll[6];
int32_t radio_request_flag;
