// Minimal weapons until the weapon release, the radar lock and the designation are built:
// nothing fires, nothing is locked.
#include "core/flight_services.h"
#include "render/standin_log.h"

void take_fire_request() { note_standin_call("take_fire_request", 0); }

void release_weapons() { note_standin_call("release_weapons", 0); }

void update_radar_lock() { note_standin_call("update_radar_lock", 0); }

void designate_target() { note_standin_call("designate_target", 0); }
