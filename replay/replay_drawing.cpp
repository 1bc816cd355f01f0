// The weapons and effects of a replay: drawn where the rebuilt slots put them, never moved,
// hit-tested or ended. The world renderer calls this in place of the flight's projectile
// drawer while a replay runs.
#include "replay/replay_drawing.h"

#include <algorithm>

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/projectiles.h"
#include "core/weapon_models.h"
#include "core/weapon_records.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/trail_puffs.h"

namespace {

// Rounds nearer than this, in the shifted camera depth, get two extra pixels.
constexpr int64_t NEAR_ROUND_FEET = 4096;
// Keeps projected coordinates inside the int range before the cast.
constexpr int64_t SCREEN_LIMIT = 100000;   // far past the page: the kit drops such points

void draw_missile_at(int32_t x, int32_t y, int32_t z, int16_t heading, int16_t pitch)
{
    draw_missile_model(x, y, z, cosine_of(heading), sine_of(heading), cosine_of(pitch), sine_of(pitch));
}

// A gun round: one point, and two more below it within 4,096 ft.
void draw_gun_round(int32_t x, int32_t y, int32_t z)
{
    // Camera coordinates are shifted down by 10 bits. A depth below 1 means a point at or behind
    // the eye, which is not drawn and avoids a division by zero.
    const CameraPoint64 v = camera_point_of(x, y, z);
    const int64_t X = v.x >> 10, Y = v.y >> 10, Z = v.z >> 10;
    if (Z < 1) {
        return;
    }
    // Perspective with a scale of 200 about column 160 and view_centre_row. For example, X = 100
    // and Z = 400 gives sx = 160 + 50 = 210.
    const int sx = static_cast<int>(std::clamp<int64_t>(X * 200 / Z + 160, -SCREEN_LIMIT, SCREEN_LIMIT));
    const int sy = static_cast<int>(std::clamp<int64_t>(Y * 200 / Z + view_centre_row, -SCREEN_LIMIT, SCREEN_LIMIT));
    set_color(117);
    draw_point(sx, sy);
    if (Z < NEAR_ROUND_FEET) {
        set_color(115);
        draw_point(sx + 1, sy + 1);
        set_color(119);
        draw_point(sx, sy + 1);
    }
}

}   // namespace

void draw_replay_weapons_and_effects()
{
    // Trail puffs come first, then every weapon and effect.
    draw_trail_puffs();
    // A nonzero tick marks a live slot in each table; a zero tick marks an empty slot, which is
    // skipped.
    if (sam_missile.launch_tick != 0) {
        draw_missile_at(sam_missile.x, sam_missile.y, sam_missile.z, sam_missile.heading, sam_missile.pitch);
    }
    // All the player's tables share the PROJECTILE_SLOTS index range, so one loop walks them
    // together.
    for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
        if (rocket_slots.fire_tick[i] != 0) {
            const RocketSlot& r = rocket_slots;
            draw_rocket_model(r.x[i], r.y[i], r.z[i], cosine_of(r.heading[i]), sine_of(r.heading[i]),
                              cosine_of(r.pitch[i]), sine_of(r.pitch[i]));
        }
        const PlayerMissileSlot& m = player_missile_slots;
        if (m.launch_tick[i] != 0) {
            draw_missile_at(m.x[i], m.y[i], m.z[i], m.heading[i], m.pitch[i]);
        }
        if (bomb_slots.release_tick[i] != 0) {
            draw_tumbling_bomb(i, bomb_slots.x[i], bomb_slots.y[i], bomb_slots.z[i]);
        }
        if (gun_round_slots.fire_tick[i] != 0) {
            draw_gun_round(gun_round_slots.x[i], gun_round_slots.y[i], gun_round_slots.z[i]);
        }
        if (chaff_slots.tick[i] != 0) {
            draw_decoy(chaff_slots.x[i], chaff_slots.y[i], chaff_slots.z[i], true);
        }
        if (flare_slots.tick[i] != 0) {
            draw_decoy(flare_slots.x[i], flare_slots.y[i], flare_slots.z[i], false);
        }
        // Explosions and smoke are passed their tick, so the sprite or column can change with it.
        if (explosion_slots.tick[i] != 0) {
            draw_explosion_sprite(explosion_slots.x[i], explosion_slots.y[i], explosion_slots.z[i],
                                  explosion_slots.tick[i]);
        }
        if (smoke_slots.tick[i] != 0) {
            draw_smoke_column(smoke_slots.x[i], smoke_slots.y[i], smoke_slots.z[i], smoke_slots.tick[i]);
        }
    }
    for (const AiAircraftRecord& a : ai_aircraft) {
        // An AI missile is drawn only while its owner is also active, even when the missile's tick
        // is set.
        if (a.missile.launch_tick != 0 && a.active != 0) {
            draw_missile_at(a.missile.x, a.missile.y, a.missile.z, a.missile.heading, a.missile.pitch);
        }
    }
}
