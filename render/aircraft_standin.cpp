// Minimal aircraft drawers until the polygon model, the other aircraft and the trail puffs
// are built: they draw nothing.
#include "render/render_services.h"
#include "render/standin_log.h"

void draw_other_aircraft() { note_standin_call("draw_other_aircraft", 0); }

void add_aircraft_trail_puff(int32_t x, int32_t y, int32_t z) { note_standin_call("add_aircraft_trail_puff", x); }

void draw_3dm_model(int32_t gear_down, int32_t afterburner, int32_t chase_placement, int32_t x, int32_t y,
                    int32_t z, int32_t cos_heading, int32_t sin_heading, int32_t cos_pitch, int32_t sin_pitch,
                    int32_t cos_roll, int32_t sin_roll)
{
    note_standin_call("draw_3dm_model", chase_placement);
}
