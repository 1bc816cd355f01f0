/*
 * Draws the AI aircraft records in index order and skips inactive ones; outside replay, a record
 * with a non-zero damage_state also gets a trail puff at its position on each call.
 */
#include "render/other_aircraft.h"

#include "core/ai_aircraft.h"
#include "core/radar_lock.h"
#include "render/camera_state.h"
#include "render/polygon_model.h"
#include "render/trail_puffs.h"
#include "replay/replay_player.h"
#include "world/enemy_fighter.h"

namespace {
constexpr int32_t WINGMAN_COUNT = 2;   // records 0 and 1; the rest are bandits
}

void draw_other_aircraft()
{
    for (int32_t k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
        const AiAircraftRecord& a = ai_aircraft[k];
        if (a.active == 0) {
            continue;
        }
        if (a.damage_state != 0 && replay_active == 0) {
            add_aircraft_trail_puff(a.x, a.y, a.z);
        }
        const int32_t chase = view_mode == VIEW_FROM_TARGET && locked_aircraft == k ? 1 : 0;
        // Both routines take the same arguments, so the index alone picks the polygon model for
        // records 0 and 1 or draw_enemy_fighter for all higher ones.
        auto draw = k < WINGMAN_COUNT ? draw_3dm_model : draw_enemy_fighter;
        draw(a.low, a.afterburner, chase, a.x, a.y, a.z, a.cos_heading, a.sin_heading, a.cos_pitch, a.sin_pitch,
             a.cos_roll, a.sin_roll);
    }
}
