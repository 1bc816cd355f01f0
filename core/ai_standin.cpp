// Minimal computer-flown aircraft until they are built: they stay where the mission put them.
#include "core/flight_services.h"
#include "render/standin_log.h"

void update_ai_aircraft() { note_standin_call("update_ai_aircraft", 0); }
