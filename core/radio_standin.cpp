// Minimal radio queue until the radio messages are built: no line is played or shown.
#include "core/flight_services.h"
#include "render/standin_log.h"

void reset_radio_messages() { note_standin_call("reset_radio_messages", 0); }

void update_radio_messages() { note_standin_call("update_radio_messages", 0); }
