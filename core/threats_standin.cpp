// Minimal ground-threat scan until it is built: no SAM is launched and no lamp lights.
#include "core/flight_services.h"
#include "render/standin_log.h"

void scan_ground_threats() { note_standin_call("scan_ground_threats", 0); }
