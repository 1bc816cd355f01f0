// Minimal positional sound until it is built: explosions, launches and decoys are silent.
#include "core/flight_services.h"
#include "render/standin_log.h"

int32_t flyby_previous_distance;

void update_positional_sounds() { note_standin_call("update_positional_sounds", 0); }

void play_alternating_sound(int32_t pan) { note_standin_call("play_alternating_sound", pan); }
