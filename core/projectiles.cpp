// The life of everything that flies apart from the aircraft, once a frame: the SAM, the
// computer-flown aircraft's missiles and the slot tables of bombs, chaff, flares, gun rounds,
// player missiles and rockets are moved, guided, hit-tested, ended and drawn; explosions and
// smoke columns are drawn. The world renderer calls it after the scenery, so it paints on
// top of the scene.
#include "core/projectiles.h"

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/config.h"
#include "core/designation.h"
#include "core/frame_time.h"
#include "core/game_rand.h"
#include "core/guidance.h"
#include "core/impacts.h"
#include "core/mission_file.h"
#include "core/path_step.h"
#include "core/player_damage.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "core/weapon_explosion_frames.h"
#include "core/weapon_models.h"
#include "core/weapon_records.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "render/terrain_height.h"
#include "render/trail_puffs.h"
#include "render/view_tables.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"

// These are the results of project_world_point: the camera-space point in 1/1024 position units
// truncated to 32 bits, its screen position, and two flags; both flags at 0 means the point was
// culled. The screen position is left unchanged by the early returns.
int32_t projected_x, projected_y, projected_z;
int32_t projected_screen_x, projected_screen_y;
int32_t projected_inside;
int32_t projected_needs_clip;

namespace {

// Scratch image for scaled sprites; clamp_size keeps each side at or below 140, so the square
// fits.
constexpr int32_t SPRITE_MAX_SIZE = 140;
uint8_t sprite_work[SPRITE_MAX_SIZE * SPRITE_MAX_SIZE];

// camera_point_of gives 1/1024 units; shifting by 4 leaves 1/64 units, the scale at which
// draw_decoy and draw_smoke_column add view vector table entries.
CameraVertex camera_units(int32_t x, int32_t y, int32_t z)
{
    const CameraPoint64 v = camera_point_of(x, y, z);
    return CameraVertex{static_cast<int32_t>(v.x >> 4), static_cast<int32_t>(v.y >> 4), static_cast<int32_t>(v.z >> 4)};
}

int32_t clamp_size(int64_t s) { return static_cast<int32_t>(s < 2 ? 2 : (s > SPRITE_MAX_SIZE ? SPRITE_MAX_SIZE : s)); }

// Moves a point through one frame at speed ft/s along heading h and pitch p.
void move_along(int32_t* x, int32_t* y, int32_t* z, int64_t speed, int16_t h, int16_t p, PathCarries* carries)
{
    step_along_path(x, y, z, speed, sine_of(h), cosine_of(h), sine_of(p), cosine_of(p), carries);
}

// Guided missile speed and move: speed grows by accel ft/s² up to the limit.
void fly_missile(int32_t* x, int32_t* y, int32_t* z, int32_t* speed, int32_t max_speed, int32_t accel, int16_t h,
                 int16_t p, FlyingCarries* carries)
{
    // rate_step turns accel per second into this frame's share and carries the remainder; the
    // capped speed is then used for this same frame's move.
    int64_t s = int64_t(*speed) + rate_step(accel, &carries->speed);
    if (s > max_speed) {
        s = max_speed;
    }
    *speed = static_cast<int32_t>(s);
    move_along(x, y, z, s, h, p, &carries->path);
}

// chance is a percentage: a draw of 1..100 succeeds when it is at most chance, so 70 succeeds on
// 70 of the 100 values.
bool hit_succeeds(int32_t chance) { return game_rand() % 100 + 1 <= chance; }

void draw_missile_at(int32_t x, int32_t y, int32_t z, int16_t h, int16_t p)
{
    draw_missile_model(x, y, z, cosine_of(h), sine_of(h), cosine_of(p), sine_of(p));
}

// Shared end of an AI aircraft. The player's lock is dropped only if it held this record, and
// hit_tick is back-dated 65 ticks as in the other kills. Setting damage_state is left to the
// caller.
void destroy_record(int k)
{
    AiAircraftRecord& a = ai_aircraft[k];
    if (target_locked != 0 && locked_aircraft == k) {
        target_locked = 0;
    }
    a.hit_tick = game_ticks - 65;
    a.active = 0;
}

void bandit_destroyed(int k)
{
    // Records 0 and 1 are the wingmen. The call is radioed only while one of them is active, and
    // record 3 gets its own phrase.
    if (ai_aircraft[0].active != 0 || ai_aircraft[1].active != 0) {
        request_radio_message(k == 3 ? RADIO_GOT_EM : RADIO_ON_THE_MONEY);
    }
    bandit_shot_down = 1;
    air_points += 300;
    air_kills += 1;
}

void wingman_destroyed(int k)
{
    (k == 0 ? wingman_0_destroyed : wingman_1_destroyed) = 1;
    wingman_shot_down = 1;
    request_radio_message(RADIO_BOOM);
}

void update_sam()
{
    SamMissile& s = sam_missile;
    // An inactive SAM with a nonzero launch_tick coasts unguided until 1280 ticks have passed
    // since that tick, and then its slot is cleared. A lock lost at tick 5000 lets it fly on to
    // just past 6280.
    if (game_ticks - 1280u > s.launch_tick && s.active == 0) {
        s.launch_tick = 0;
        return;
    }
    const int32_t ox = s.x, oy = s.y, oz = s.z;
    FlyingCarries& carries = projectile_carries.sam;
    if (s.active != 0) {
        // Lock is judged against the seeker eye kept at the end of the previous frame. On a loss,
        // launch_tick restarts, so the coasting time counts from the loss.
        if (judged_target_lost(&carries.eye, player_x, player_y, player_z, s.x, s.y, s.z, s.heading, s.pitch) != 0) {
            s.active = 0;
            s.launch_tick = game_ticks;
        } else if (point_in_seeker_cone(player_x, player_y, player_z, s.x, s.y, s.z, s.heading, s.pitch) != 0) {
            // point_in_seeker_cone leaves cone_screen_x and cone_screen_y, and the missile turns
            // 8192 binary-angle units per 160 of screen offset, so an offset of 20 turns it 1024.
            // Screen y grows downward, so it is subtracted from pitch; the uint16 cast wraps the
            // angle.
            s.heading = static_cast<int16_t>(static_cast<uint16_t>(s.heading + (cone_screen_x * 8192) / 160));
            s.pitch = static_cast<int16_t>(static_cast<uint16_t>(s.pitch - (cone_screen_y * 8192) / 160));
        }
    }
    fly_missile(&s.x, &s.y, &s.z, &s.speed, 2657, 200, s.heading, s.pitch, &carries);
    keep_seeker_eye(&carries.eye, s.x, s.y, s.z, s.heading, s.pitch);
    // The test spans from the saved start to the new position, so the frame's whole path is
    // checked rather than only its end.
    if (no_damage == 0 &&
        projectile_hits_point(ox, oy, oz, s.x, s.y, s.z, s.pitch, s.heading, player_x, player_y, player_z) != 0) {
        damage_player_aircraft();
        s.launch_tick = 0;
        s.active = 0;
        play_sound_at_position(s.x, s.y, s.z);
        add_explosion(s.x, s.y, s.z);
    }
    draw_missile_at(s.x, s.y, s.z, s.heading, s.pitch);
}

void orphaned_player_missile(int i)
{
    PlayerMissileSlot& m = player_missile_slots;
    if (m.launch_tick[i] == 0) {
        return;
    }
    for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
        // Player missile targets hold the record index plus 2, with 0 meaning none. When that
        // aircraft is no longer active, the missile bursts where it is. This runs before
        // update_player_missile in the same pass, which then finds the slot empty.
        if (ai_aircraft[k].active == 0 && m.target[i] == k + 2) {
            add_explosion(m.x[i], m.y[i], m.z[i]);
            play_sound_at_position(m.x[i], m.y[i], m.z[i]);
            m.launch_tick[i] = 0;
            m.target[i] = 0;
        }
    }
}

void update_ai_missile(int i)
{
    AiMissileRecord& m = ai_aircraft[i].missile;
    if (m.guided != 0) {
        // Guidance is dropped when the targeted record is no longer active; the missile flies on
        // under the unguided timeout below.
        for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
            if (ai_aircraft[k].active == 0 && m.target == k) {
                m.guided = 0;
            }
        }
    }
    if (m.launch_tick == 0) {
        return;
    }
    // The timeout applies only to unguided missiles, 2560 ticks after launch.
    if (game_ticks - 2560u > m.launch_tick && m.guided == 0) {
        m.launch_tick = 0;
        return;
    }
    const int32_t ox = m.x, oy = m.y, oz = m.z;
    // Steering comes before the move, so the new heading and pitch apply to this frame.
    steer_enemy_missile(i);
    fly_missile(&m.x, &m.y, &m.z, &m.speed, m.max_speed, 150, m.heading, m.pitch, &projectile_carries.ai_missile[i]);
    keep_seeker_eye(&projectile_carries.ai_missile[i].eye, m.x, m.y, m.z, m.heading, m.pitch);
    auto end_missile = [&m] {
        m.launch_tick = 0;
        m.guided = 0;
    };
    // Here target is a record index or AI_TARGET_PLAYER. An aircraft is hit-tested only while
    // active, and the player only while the missile is guided and no_damage is off.
    if (m.target >= 0 && m.target < AI_AIRCRAFT_COUNT && ai_aircraft[m.target].active != 0) {
        AiAircraftRecord& t = ai_aircraft[m.target];
        if (projectile_hits_point(ox, oy, oz, m.x, m.y, m.z, m.pitch, m.heading, t.x, t.y, t.z) != 0) {
            // A failed roll still ends the missile; it leaves the target at damage_state 2, and a
            // targeted wingman calls for help.
            if (hit_succeeds(m.hit_chance)) {
                t.damage_state = 3;
                t.hit_tick = game_ticks - 65;
                t.active = 0;
                end_missile();
                play_sound_at_position(m.x, m.y, m.z);
                if (m.target <= 1) {
                    request_radio_message(RADIO_BOOM);
                }
            } else {
                add_explosion(m.x, m.y, m.z);
                play_sound_at_position(m.x, m.y, m.z);
                end_missile();
                t.damage_state = 2;
                if (m.target <= 1) {
                    request_radio_message(RADIO_HELP);
                }
            }
        }
    } else if (m.target == AI_TARGET_PLAYER && no_damage == 0 && m.guided != 0) {
        if (projectile_hits_point(ox, oy, oz, m.x, m.y, m.z, m.pitch, m.heading, player_x, player_y, player_z) != 0) {
            if (hit_succeeds(m.hit_chance)) {
                // A successful hit loses the player's aircraft outright, with the same back-dated
                // tick as damage_player_aircraft's last case; a failed one costs one system.
                aircraft_lost_tick = game_ticks - 65;
                play_sound_slot(SFX_CRASH, PLAY_ONCE, 0, 255);
                end_missile();
                out_of_control = 1;
                overspeed = 1;
                play_sound_at_position(m.x, m.y, m.z);
            } else {
                damage_player_aircraft();
                end_missile();
                play_sound_at_position(m.x, m.y, m.z);
                add_explosion(m.x, m.y, m.z);
            }
        }
    }
    if (height_above_terrain(m.x, m.y, m.z) < 0) {
        // On striking the terrain, the two named kinds pass a chance of 100 and the others pass
        // their own hit_chance; i marks the firing aircraft, where player weapons pass
        // FIRED_BY_PLAYER.
        const int32_t chance = (m.kind == WEAPON_AIM9M || m.kind == WEAPON_AIM7M) ? 100 : m.hit_chance;
        apply_ground_impact(ox, oy, oz, m.x, m.y, m.z, chance, 0, i);
        end_missile();
    } else {
        draw_missile_at(m.x, m.y, m.z, m.heading, m.pitch);
    }
}

// fall: the downward speed gravity adds in this frame (gravity_step).
void update_bomb(int i, int32_t fall)
{
    BombSlot& b = bomb_slots;
    BombCarries& c = bomb_carries;
    // An empty slot clears its carries, so a bomb released into it starts with no remainders from
    // the previous one.
    if (b.release_tick[i] == 0) {
        c.x[i] = c.y[i] = c.z[i] = 0;
        return;
    }
    // fall is the same for every bomb this frame. Since y grows downward, adding it to vy speeds
    // the drop, and each axis then advances by its speed's share of the frame.
    b.vy[i] = static_cast<int32_t>(b.vy[i] + fall);
    const int32_t ox = b.x[i], oy = b.y[i], oz = b.z[i];
    b.y[i] += rate_step(b.vy[i], &c.y[i]);
    b.x[i] += rate_step(b.vx[i], &c.x[i]);
    b.z[i] += rate_step(b.vz[i], &c.z[i]);
    if (height_above_terrain(b.x[i], b.y[i], b.z[i]) < 0) {
        apply_ground_impact(ox, oy, oz, b.x[i], b.y[i], b.z[i], 100, 1, FIRED_BY_PLAYER);
        b.release_tick[i] = 0;
        return;
    }
    draw_tumbling_bomb(i, b.x[i], b.y[i], b.z[i]);
}

// Chaff (dashed, colour 55) and flares (three arms in 115, 117, 119).
void update_decoy(PointSlot& d, int i, bool chaff)
{
    if (game_ticks - 1024u > d.tick[i]) {
        d.tick[i] = 0;
        return;
    }
    // Sinking at 25 ft/s.
    d.y[i] += rate_step(25, chaff ? &projectile_carries.chaff[i] : &projectile_carries.flare[i]);
    // y above 0 is below sea level, so decoys end at that level, not at the terrain.
    if (d.y[i] > 0) {
        d.tick[i] = 0;   // sunk: still drawn this frame
    }
    draw_decoy(d.x[i], d.y[i], d.z[i], chaff);
}

void gun_hit(int k)
{
    AiAircraftRecord& a = ai_aircraft[k];
    // Each gun hit raises damage_state by one, and the third destroys. A wingman answers its first
    // hit with one call, and its second with a call that differs between records 0 and 1.
    a.damage_state += 1;
    play_sound_slot(SFX_HIT, PLAY_ONCE, 0, 255);
    if (k == 0) {
        wingman_0_hit = 1;
    } else if (k == 1) {
        wingman_1_hit = 1;
    }
    if (a.damage_state < 3) {
        if (k <= 1) {
            if (a.damage_state == 1) {
                request_radio_message(RADIO_STOP_SHOOTING);
            } else if (a.damage_state == 2) {
                request_radio_message(k == 0 ? RADIO_GET_YOU : RADIO_WHOSE_SIDE);
            }
        }
        return;
    }
    destroy_record(k);
    play_sound_at_position(a.x, a.y, a.z);
    if (k <= 1) {
        wingman_destroyed(k);
    } else {
        bandit_destroyed(k);
    }
}

void update_gun_round(int i)
{
    GunRoundSlot& g = gun_round_slots;
    if (g.fire_tick[i] == 0) {
        return;
    }
    if (game_ticks - 256u > g.fire_tick[i]) {
        g.fire_tick[i] = 0;
        return;
    }
    const int32_t ox = g.x[i], oy = g.y[i], oz = g.z[i];
    // While the gun fires in the cockpit view, each live round draws a three-colour streak down
    // from just below the view centre, on blink phase 1 only.
    if (fire_pressed != 0 && selected_station >= 0 && selected_station < STATION_COUNT &&
        station_weapon_type[selected_station] == WEAPON_M61_GUN && blink_phase() == 1 && view_mode == VIEW_COCKPIT) {
        move_to(160, view_centre_row + 5);
        set_color(118);
        line_relative(0, 5);
        set_color(117);
        line_relative(0, 5);
        set_color(116);
        line_relative(0, 5);
    }
    move_along(&g.x[i], &g.y[i], &g.z[i], 4096, g.heading[i], g.pitch[i], &projectile_carries.gun_round[i].path);
    for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
        const AiAircraftRecord& a = ai_aircraft[k];
        if (a.active == 0 || g.fire_tick[i] == 0) {
            continue;
        }
        if (projectile_hits_point(ox, oy, oz, g.x[i], g.y[i], g.z[i], g.pitch[i], g.heading[i], a.x, a.y, a.z) != 0) {
            // A round that makes an aircraft's third hit is spent before gun_hit, so the loop
            // skips every later aircraft; a lesser hit leaves it live. At damage_state 1 the round
            // flies on, and at 2 it stops.
            if (a.damage_state + 1 >= 3) {
                g.fire_tick[i] = 0;   // the round that destroys is spent
            }
            gun_hit(k);
        }
    }
    const bool live = g.fire_tick[i] != 0;
    if (live && height_above_terrain(g.x[i], g.y[i], g.z[i]) < 0) {
        g.fire_tick[i] = 0;
        play_sound_slot(SFX_HIT, PLAY_ONCE, 0, 255);
    }
    const CameraPoint64 v = camera_point_of(g.x[i], g.y[i], g.z[i]);
    // Z is depth in 1/64 feet. Under 64, less than a foot ahead, nothing is drawn; under 262144,
    // which is 4096 feet, the round gets extra pixels.
    const int64_t Z = v.z >> 4;
    if (Z < 64) {
        return;
    }
    const int X = static_cast<int>((v.x >> 4) * 200 / Z + 160);
    const int Y = static_cast<int>((v.y >> 4) * 200 / Z + view_centre_row);
    const bool near = Z < 262144;
    // A round spent this frame by a hit or the ground is drawn once as a colour-55 puff, and a
    // live one as a tracer.
    if (g.fire_tick[i] == 0) {
        set_color(55);
        draw_point(X + 1, Y + 1);
        if (near) {
            draw_point(X - 1, Y - 1);
            draw_point(X, Y + 1);
            draw_point(X + 1, Y - 1);
            draw_point(X, Y);
        }
    } else {
        set_color(117);
        draw_point(X, Y);
        if (near) {
            set_color(115);
            draw_point(X + 1, Y + 1);
            set_color(119);
            draw_point(X, Y + 1);
        }
    }
}

void update_player_missile(int i)
{
    PlayerMissileSlot& m = player_missile_slots;
    if (m.launch_tick[i] == 0) {
        return;
    }
    // The timeout applies only while target is 0, 2560 ticks after launch.
    if (game_ticks - 2560u > m.launch_tick[i] && m.target[i] == 0) {
        m.launch_tick[i] = 0;
        return;
    }
    const int32_t ox = m.x[i], oy = m.y[i], oz = m.z[i];
    steer_player_missile(i);
    fly_missile(&m.x[i], &m.y[i], &m.z[i], &m.speed[i], m.max_speed[i], 150, m.heading[i], m.pitch[i],
                &projectile_carries.player_missile[i]);
    keep_seeker_eye(&projectile_carries.player_missile[i].eye, m.x[i], m.y[i], m.z[i], m.heading[i], m.pitch[i]);
    // Every active aircraft is tested, not only the target, and both outcomes of a hit empty the
    // slot.
    for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
        AiAircraftRecord& a = ai_aircraft[k];
        if (a.active == 0) {
            continue;
        }
        if (projectile_hits_point(ox, oy, oz, m.x[i], m.y[i], m.z[i], m.pitch[i], m.heading[i], a.x, a.y, a.z) == 0) {
            continue;
        }
        if (hit_succeeds(m.hit_chance[i])) {
            a.damage_state = 3;
            destroy_record(k);
            m.launch_tick[i] = 0;
            m.target[i] = 0;
            play_sound_at_position(a.x, a.y, a.z);
            if (k <= 1) {
                wingman_destroyed(k);
            } else {
                bandit_destroyed(k);
            }
        } else {
            add_explosion(m.x[i], m.y[i], m.z[i]);
            play_sound_at_position(a.x, a.y, a.z);
            a.damage_state = 2;
            m.launch_tick[i] = 0;
            m.target[i] = 0;
            if (k <= 1) {
                (k == 0 ? wingman_0_hit : wingman_1_hit) = 1;
                // A draw over 70 picks the first call, which is 30 of the 100 values.
                request_radio_message(game_rand() % 100 + 1 > 70 ? RADIO_WHOSE_SIDE : RADIO_STOP_SHOOTING);
            }
        }
    }
    if (height_above_terrain(m.x[i], m.y[i], m.z[i]) < 0) {
        const int32_t kind = m.kind[i];
        const int32_t chance = (kind == WEAPON_AIM9M || kind == WEAPON_AIM7M) ? 100 : m.hit_chance[i];
        apply_ground_impact(ox, oy, oz, m.x[i], m.y[i], m.z[i], chance, 1, FIRED_BY_PLAYER);
        m.launch_tick[i] = 0;
        m.target[i] = 0;
    } else {
        draw_missile_at(m.x[i], m.y[i], m.z[i], m.heading[i], m.pitch[i]);
    }
}

void update_rocket(int i)
{
    RocketSlot& r = rocket_slots;
    if (r.fire_tick[i] == 0) {
        return;
    }
    if (game_ticks - 2560u > r.fire_tick[i]) {
        r.fire_tick[i] = 0;
        return;
    }
    const int32_t ox = r.x[i], oy = r.y[i], oz = r.z[i];
    FlyingCarries& c = projectile_carries.rocket[i];
    // Rockets are unguided: speed grows by 150 ft/s each second up to 3000, and they expire 2560
    // ticks after firing.
    int64_t s = int64_t(r.speed[i]) + rate_step(150, &c.speed);
    if (s > 3000) {
        s = 3000;
    }
    r.speed[i] = static_cast<int32_t>(s);
    move_along(&r.x[i], &r.y[i], &r.z[i], s, r.heading[i], r.pitch[i], &c.path);
    if (height_above_terrain(r.x[i], r.y[i], r.z[i]) < 0) {
        apply_ground_impact(ox, oy, oz, r.x[i], r.y[i], r.z[i], 100, 1, FIRED_BY_PLAYER);
        r.fire_tick[i] = 0;
        return;
    }
    draw_rocket_model(r.x[i], r.y[i], r.z[i], cosine_of(r.heading[i]), sine_of(r.heading[i]), cosine_of(r.pitch[i]),
                      sine_of(r.pitch[i]));
}

void draw_sprite(const uint8_t* frame, int X, int Y, int32_t s)
{
    // The frame is scaled to s by s into sprite_work, with the pen half a side left of and below
    // the projected point.
    scale_image(frame, sprite_work, EXPLOSION_FRAME_WIDTH, EXPLOSION_FRAME_HEIGHT, s, s);
    move_to(X - s / 2, Y + s / 2);
    draw_clipped_image(sprite_work, s, s);
}

void update_explosion(int i)
{
    ExplosionSlot& e = explosion_slots;
    if (e.tick[i] == 0) {
        return;
    }
    const uint32_t now = game_ticks;
    // Explosions last 256 ticks, enough for the twelve frames picked by age / 22 + 1.
    if (now - 256u > e.tick[i]) {
        e.tick[i] = 0;
        return;
    }
    draw_explosion_sprite(e.x[i], e.y[i], e.z[i], e.tick[i]);
}

void update_smoke(int i)
{
    SmokeSlot& sm = smoke_slots;
    if (sm.tick[i] == 0) {
        return;
    }
    // No lifetime check here; smoke is drawn while its tick is nonzero.
    draw_smoke_column(sm.x[i], sm.y[i], sm.z[i], sm.tick[i]);
}

}   // namespace

CameraPoint64 camera_point_of(int32_t x, int32_t y, int32_t z)
{
    // The camera offset is taken in 64 bits and dotted with the Q10 right, down and forward rows,
    // giving 1/1024 position units with z as depth. A point 10 feet straight ahead, with forward
    // row (0, 0, 1024), gets z = 10240.
    const int64_t d[3] = {static_cast<int64_t>(x) - view_camera.x, static_cast<int64_t>(y) - view_camera.y,
                          static_cast<int64_t>(z) - view_camera.z};
    const ViewCamera& c = view_camera;
    return CameraPoint64{c.right_q10[0] * d[0] + c.right_q10[1] * d[1] + c.right_q10[2] * d[2],
                         c.down_q10[0] * d[0] + c.down_q10[1] * d[1] + c.down_q10[2] * d[2],
                         c.forward_q10[0] * d[0] + c.forward_q10[1] * d[1] + c.forward_q10[2] * d[2]};
}

void draw_tumbling_bomb(int32_t slot, int32_t x, int32_t y, int32_t z)
{
    const uint32_t now = game_ticks;
    const uint32_t i = static_cast<uint32_t>(slot);
    // Two tumble angles from the game time, each stepping 182 binary-angle units and restarting
    // after 192 steps, with a1 at half the rate. The slot index offsets both, and odd slots swap
    // which angle goes into which pair.
    const int32_t a1 = static_cast<int16_t>(static_cast<uint16_t>((((now >> 1) + 4u * i) % 192u) * 182u));
    const int32_t a2 = static_cast<int16_t>(static_cast<uint16_t>(((now + 8u * i) % 192u) * 182u));
    if ((i & 1) != 0) {
        draw_bomb_model(x, y, z, cosine_of(a1), sine_of(a1), cosine_of(a2), sine_of(a2));
    } else {
        draw_bomb_model(x, y, z, cosine_of(a2), sine_of(a2), cosine_of(a1), sine_of(a1));
    }
}

void draw_decoy(int32_t x, int32_t y, int32_t z, bool chaff)
{
    // Each arm adds or subtracts a view vector table entry to the centre in 1/64 units. Chaff
    // joins six points into five segments, and a flare draws three lines along entries 3, 4 and 5.
    const CameraVertex c = camera_units(x, y, z);
    const ViewVectorTable& v = view_vector_table;
    auto arm = [&](int entry, int sign) {
        return CameraVertex{c.x + sign * v.x[entry], c.y + sign * v.y[entry], c.z + sign * v.z[entry]};
    };
    CameraVertex segment[2];
    if (chaff) {
        const CameraVertex points[6] = {arm(21, 1), arm(21, -1), arm(22, 1), arm(22, -1), arm(23, 1), arm(23, -1)};
        for (int s = 0; s < 5; ++s) {
            segment[0] = points[s];
            segment[1] = points[s + 1];
            draw_line_3d_unclipped(segment, 55, 1);
        }
    } else {
        const int32_t colours[3] = {115, 117, 119};
        for (int axis = 0; axis < 3; ++axis) {
            segment[0] = arm(3 + axis, 1);
            segment[1] = arm(3 + axis, -1);
            draw_line_3d_unclipped(segment, colours[axis], 0);
        }
    }
}

void draw_explosion_sprite(int32_t x, int32_t y, int32_t z, uint32_t tick)
{
    const uint32_t now = game_ticks;
    const CameraPoint64 v = camera_point_of(x, y, z);
    // Shifted to position units. Depth at or below 1, or a centre 400 or more pixels out, is
    // skipped.
    const int64_t Xc = v.x >> 10, Yc = v.y >> 10, Z = v.z >> 10;
    if (Z <= 1) {
        return;
    }
    const int64_t X = Xc * 200 / Z + 160, Y = Yc * 200 / Z + view_centre_row;
    if (X <= -400 || X >= 400 || Y <= -400 || Y >= 400) {
        return;
    }
    // A slot restored from outside can hold a tick in the future: the frame stays in 1..12.
    const int64_t age = static_cast<int64_t>(now) - static_cast<int64_t>(tick);
    const int32_t n = age < 0 ? 1 : static_cast<int32_t>(age / 22 + 1);
    // The side is the projected width of 100 feet: at Z = 1000 it is 20 pixels, and at Z = 100 the
    // 200 is held to 140.
    const int32_t s = clamp_size((Xc + 100) * 200 / Z - Xc * 200 / Z);
    draw_sprite(explosion_frame(n), static_cast<int>(X), static_cast<int>(Y), s);
}

void draw_smoke_column(int32_t x, int32_t y, int32_t z, uint32_t tick)
{
    const int64_t dx = static_cast<int64_t>(x) - view_camera.x, dz = static_cast<int64_t>(z) - view_camera.z;
    if (dx <= -24576 || dx >= 24576 || dz <= -24576 || dz >= 24576) {
        return;
    }
    const uint32_t now = game_ticks;
    // One puff per 128 ticks of age, up to 6; rise cycles 0..63 and lifts the whole column.
    const uint32_t seconds = (now - tick) / 128u + 1u;
    const int32_t count = seconds > 6u ? 6 : static_cast<int32_t>(seconds);
    const int32_t rise = static_cast<int32_t>(((now + tick) & 127u) / 2u);
    CameraVertex p = camera_units(x, y - rise, z);
    for (int32_t k = 1; k <= count; ++k) {
        // Each later puff steps by entry 52 before the tests, so a puff skipped by continue does
        // not shift the ones after it.
        if (k > 1) {
            p.x -= view_vector_table.x[52];
            p.y -= view_vector_table.y[52];
            p.z -= view_vector_table.z[52];
        }
        if (p.z < 64) {
            continue;
        }
        const int64_t X = static_cast<int64_t>(p.x) * 200 / p.z + 160;
        const int64_t Y = static_cast<int64_t>(p.y) * 200 / p.z + view_centre_row;
        if (X <= -400 || X >= 400 || Y <= -400 || Y >= 400) {
            continue;
        }
        const int64_t Xc = p.x;
        // The width is rise + 64k feet, so the first puff at rise 0 is 64 feet wide. The frames
        // are 5 for the first, 7 for the next four and 9..12 by rise for the sixth.
        const int32_t s = clamp_size((Xc + 64 * rise + 4096 * k) * 200 / p.z - Xc * 200 / p.z);
        const int32_t frame = k == 1 ? 5 : (k < 6 ? 7 : 9 + rise / 16);
        draw_sprite(explosion_frame(frame), static_cast<int>(X), static_cast<int>(Y), s);
    }
}

void project_world_point(int32_t x, int32_t y, int32_t z, int32_t radius)
{
    const CameraPoint64 v = camera_point_of(x, y, z);
    projected_x = static_cast<int32_t>(v.x);
    projected_y = static_cast<int32_t>(v.y);
    projected_z = static_cast<int32_t>(v.z);
    projected_inside = projected_needs_clip = 0;
    // The radius is put into the camera point's units. A sphere wholly behind the eye sets neither
    // flag, and one straddling the eye plane only needs clipping.
    const int64_t r_units = static_cast<int64_t>(radius) * 1024;
    if (v.z < -r_units) {
        return;
    }
    if (v.z < r_units) {
        projected_needs_clip = 1;
        return;
    }
    const int64_t sx = v.x * 200 / v.z + 160;
    const int64_t sy = v.y * 200 / v.z + view_centre_row;
    projected_screen_x = static_cast<int32_t>(sx);
    projected_screen_y = static_cast<int32_t>(sy);
    // r is the projected radius in pixels. A point off the screen by more than r is culled;
    // otherwise it is inside only when its whole disc lies within ±2048 pixels.
    const int64_t r = (v.x + r_units) * 200 / v.z + 160 - sx;
    if (sx > r + 319 || sx < -r || sy > r + view_bottom_row || sy < 1 - r) {
        return;
    }
    if (2048 - r > sx && sx > r - 2048 && 2048 - r > sy && sy > r - 2048) {
        projected_inside = 1;
    } else {
        projected_needs_clip = 1;
    }
}

void update_and_draw_projectiles()
{
    // Trail puffs come first, then the SAM, then each slot; gravity is computed once, so every
    // bomb shares this frame's fall.
    draw_trail_puffs();
    update_sam();
    const int32_t fall = gravity_step(frame_ticks, &bomb_carries.gravity);
    for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
        orphaned_player_missile(i);
        if (i < AI_AIRCRAFT_COUNT) {
            update_ai_missile(i);
        }
        update_bomb(i, fall);
        update_decoy(chaff_slots, i, true);
        update_decoy(flare_slots, i, false);
        update_gun_round(i);
        update_player_missile(i);
        update_rocket(i);
        update_explosion(i);
        update_smoke(i);
    }
}
