// Minimal flight condition checks until they are built: no calls, no G-load effects (the
// blackout level is simply held at 0), no damage timers, tones, shake or waypoint sequencing.
#include "core/flight_services.h"
#include "core/player_state.h"
#include "render/standin_log.h"

void call_wingmen_home() { note_standin_call("call_wingmen_home", 0); }

void update_blackout()
{
    note_standin_call("update_blackout", blackout_level);
    blackout_level = 0;
}

void update_damage_timers() { note_standin_call("update_damage_timers", 0); }

void sound_warning_tone() { note_standin_call("sound_warning_tone", 0); }

void sequence_waypoints() { note_standin_call("sequence_waypoints", 0); }

void update_screen_shake() { note_standin_call("update_screen_shake", 0); }

void warn_pull_up() { note_standin_call("warn_pull_up", 0); }
