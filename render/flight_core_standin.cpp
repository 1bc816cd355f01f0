// Minimal radar-lock state, caution lamp, home cell and fly-by sound until the flight core's
// parts that own them are built: no lock, no fire, and a silent fly-by.
#include "render/render_services.h"
#include "render/standin_log.h"

int32_t target_locked;
int32_t lock_class = LOCK_CLASS_AIR;
int32_t locked_aircraft;
int32_t lamp_engine_fire;
int32_t home_cell_offset;

void update_flyby_sound() { note_standin_call("update_flyby_sound", 0); }
