// Minimal flight instructor until the lessons are built: it says and shows nothing.
#include "core/flight_services.h"
#include "render/standin_log.h"

void load_instructor_voice_path() { note_standin_call("load_instructor_voice_path", 0); }

void draw_instructor_hint(const char* text) { note_standin_call("draw_instructor_hint", 0); }

void update_flight_instructor() { note_standin_call("update_flight_instructor", 0); }
