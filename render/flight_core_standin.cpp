// Minimal radar-lock state, caution lamp and home cell until the flight core's
// parts that own them are built: no lock and no fire.
#include "render/render_services.h"
#include "render/standin_log.h"

int32_t target_locked;
int32_t lock_class = LOCK_CLASS_AIR;
int32_t locked_aircraft;
int32_t lamp_engine_fire;
int32_t home_cell_offset;

