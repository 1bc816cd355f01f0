/*
 * Rebuilds the flight's live state at a replay time from the two recorded snapshots around it,
 * then draws and voices it through the ordinary renderer and sound slots. rebuild_world_at_time
 * finds the pair with find_snapshot_pair and builds one Interpolation from their ticks. It copies
 * A's trail puffs and B's lock, restores the projectile and effect slots by the slot rule and the
 * aircraft by interpolation, applies a movie's directive and places the camera. It then draws the
 * horizon, stars and world cells and plays the sounds. Every position taken from a snapshot passes
 * through clamp_position, and last_sound_snapshot and last_directive_snapshot keep each pair's
 * sounds and directive to one application.
 */
#include "replay/world_rebuild.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/ai_aircraft.h"
#include "core/ai_flight_model.h"
#include "core/config.h"
#include "core/flight_model.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/sky.h"
#include "render/trail_puffs.h"
#include "render/world_cells.h"
#include "replay/flight_recorder.h"
#include "replay/replay_camera.h"
#include "replay/replay_panel.h"
#include "replay/replay_player.h"
#include "replay/replay_state.h"
#include "sound/slots.h"

namespace {

// A touchdown beyond this many feet from the camera is silent; inside it the volume falls linearly
// from 255, so 4096 feet gives 255 - 127 = 128.
constexpr int32_t TOUCHDOWN_AUDIBLE_FEET = 8192;

// Masking needs RECORDER_SLOTS to be a power of two; were it 64, 65 would become 1 and -1 would
// become 63.
int32_t bounded_slot(int32_t s) { return s & (RECORDER_SLOTS - 1); }

int32_t clamp_position(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, -REPLAY_POSITION_LIMIT, REPLAY_POSITION_LIMIT));
}

// Linear interpolation between the snapshots A (at ta) and B (at tb) at t, the quotient
// truncated toward zero. The product is formed in 128 bits: a difference of two 32-bit values
// times a span of ticks from a file can pass 64 bits; every other result is the 64-bit one.
struct Interpolation {
    int64_t elapsed;   // t - ta
    int64_t span;      // tb - ta, at least 1

    // Example: a 100 and b 300 with ta 10, tb 20 and t 15 give elapsed 5 and span 10, so 100 + 200
    // * 5 / 10 = 200; a difference of -7 over half a span adds -3, not -4.
    int64_t value(int64_t a, int64_t b) const
    {
        return a + static_cast<int64_t>(static_cast<__int128>(b - a) * elapsed / span);
    }
    int32_t position(int32_t a, int32_t b) const { return clamp_position(value(a, b)); }
};

// The slot rule of one projectile or effect slot: an object shows from its start tick at its
// position in B and goes at A's time when B no longer holds it; one replaced between A and B
// goes at A's time. A's tick is only changed in a copy, so the ring stays as recorded.
void restore_slot(const Interpolation& in, uint32_t t, uint32_t tick_a, uint32_t tick_b, const int32_t a[3],
                  const int32_t b[3], uint32_t* tick, int32_t* x, int32_t* y, int32_t* z)
{
    // Nonzero ticks that differ mean the slot held a different object at each snapshot, so the
    // object is treated as new in B.
    if (tick_a != 0 && tick_b != 0 && tick_a != tick_b) {
        tick_a = 0;
    }
    // Example: A empty and B started at tick 120; at t 118 or 120 the slot is cleared, and from
    // 121 on it shows at B's place without moving. An empty B clears the slot at any t.
    if (tick_b == 0 || (tick_a == 0 && t <= tick_b)) {
        *tick = 0;
        return;
    }
    *tick = tick_b;
    *x = tick_a != 0 ? in.position(a[0], b[0]) : clamp_position(b[0]);
    *y = tick_a != 0 ? in.position(a[1], b[1]) : clamp_position(b[1]);
    *z = tick_a != 0 ? in.position(a[2], b[2]) : clamp_position(b[2]);
}

// One of the snapshot's sixteen-slot tables and the live table it restores.
struct SlotTable {
    const uint32_t* tick_a;
    const int32_t *ax, *ay, *az;
    const uint32_t* tick_b;
    const int32_t *bx, *by, *bz;
    uint32_t* tick;
    int32_t *x, *y, *z;
};

void restore_table(const Interpolation& in, uint32_t t, const SlotTable& s, int i)
{
    const int32_t a[3] = {s.ax[i], s.ay[i], s.az[i]};
    const int32_t b[3] = {s.bx[i], s.by[i], s.bz[i]};
    restore_slot(in, t, s.tick_a[i], s.tick_b[i], a, b, &s.tick[i], &s.x[i], &s.y[i], &s.z[i]);
}

// The table of one kind in both snapshots (fields tick_field and prefix_x, _y, _z) and live.
#define SNAPSHOT_TABLE(A, B, tick_field, prefix, live_tick, live)                                                      \
    SlotTable                                                                                                          \
    {                                                                                                                  \
        (A).tick_field, (A).prefix##_x, (A).prefix##_y, (A).prefix##_z, (B).tick_field, (B).prefix##_x,                \
            (B).prefix##_y, (B).prefix##_z, (live).live_tick, (live).x, (live).y, (live).z                             \
    }

// All eight kinds go through one rule slot by slot; rockets, player missiles and the SAM also
// blend pitch and heading the short way, with no wrap flag.
void restore_projectiles(const FlightSnapshot& A, const FlightSnapshot& B, const Interpolation& in, uint32_t t)
{
    const SlotTable tables[] = {
        SNAPSHOT_TABLE(A, B, bomb_tick, bomb, release_tick, bomb_slots),
        SNAPSHOT_TABLE(A, B, gun_tick, gun, fire_tick, gun_round_slots),
        SNAPSHOT_TABLE(A, B, rocket_tick, rocket, fire_tick, rocket_slots),
        SNAPSHOT_TABLE(A, B, missile_tick, missile, launch_tick, player_missile_slots),
        SNAPSHOT_TABLE(A, B, chaff_tick, chaff, tick, chaff_slots),
        SNAPSHOT_TABLE(A, B, flare_tick, flare, tick, flare_slots),
        SNAPSHOT_TABLE(A, B, explosion_tick, explosion, tick, explosion_slots),
        SNAPSHOT_TABLE(A, B, smoke_tick, smoke, tick, smoke_slots),
    };
    const uint32_t ta = A.tick, tb = B.tick;
    for (int i = 0; i < SNAPSHOT_SLOTS; ++i) {
        for (const SlotTable& table : tables) {
            restore_table(in, t, table, i);
        }
        rocket_slots.pitch[i] = interpolate_angle(A.rocket_pitch[i], B.rocket_pitch[i], 0, 0, ta, tb, t);
        rocket_slots.heading[i] = interpolate_angle(A.rocket_heading[i], B.rocket_heading[i], 0, 0, ta, tb, t);
        player_missile_slots.pitch[i] = interpolate_angle(A.missile_pitch[i], B.missile_pitch[i], 0, 0, ta, tb, t);
        player_missile_slots.heading[i] =
            interpolate_angle(A.missile_heading[i], B.missile_heading[i], 0, 0, ta, tb, t);
    }
    const int32_t sam_a[3] = {A.sam_x, A.sam_y, A.sam_z}, sam_b[3] = {B.sam_x, B.sam_y, B.sam_z};
    restore_slot(in, t, A.sam_tick, B.sam_tick, sam_a, sam_b, &sam_missile.launch_tick, &sam_missile.x, &sam_missile.y,
                 &sam_missile.z);
    // The SAM's angles are blended even when the slot rule has just cleared its launch tick.
    sam_missile.pitch = interpolate_angle(A.sam_pitch, B.sam_pitch, 0, 0, ta, tb, t);
    sam_missile.heading = interpolate_angle(A.sam_heading, B.sam_heading, 0, 0, ta, tb, t);
}

// Places are interpolated, while the gear, afterburner, active and low switches take A's value, so
// they change only once the replay passes B.
void restore_aircraft(const FlightSnapshot& A, const FlightSnapshot& B, const Interpolation& in, uint32_t t)
{
    const uint32_t ta = A.tick, tb = B.tick;
    gear_down = A.gear;
    afterburner_left = A.afterburner;
    player_x = in.position(A.player_x, B.player_x);
    player_y = in.position(A.player_y, B.player_y);
    player_z = in.position(A.player_z, B.player_z);
    // Pitch is a plain integer blend with no wrap handling, roll follows B's recorded wrap flag,
    // and heading takes the short way. recompute_attitude_terms runs only after all three are set.
    player_pitch = static_cast<int16_t>(in.value(A.player_pitch, B.player_pitch));
    player_roll = interpolate_angle(A.player_roll, B.player_roll, B.player_roll_wrapped, 1, ta, tb, t);
    player_heading = interpolate_angle(A.player_heading, B.player_heading, 0, 0, ta, tb, t);
    recompute_attitude_terms();

    for (int k = 0; k < SNAPSHOT_AIRCRAFT; ++k) {
        const SnapshotAircraft& a = A.aircraft[k];
        const SnapshotAircraft& b = B.aircraft[k];
        AiAircraftRecord& r = ai_aircraft[k];
        r.active = a.active;
        r.low = a.low;
        r.afterburner = a.afterburner;
        r.x = in.position(a.x, b.x);
        r.y = in.position(a.y, b.y);
        r.z = in.position(a.z, b.z);
        r.pitch = static_cast<int16_t>(in.value(a.pitch, b.pitch));
        r.roll = interpolate_angle(a.roll, b.roll, b.roll_wrapped, 1, ta, tb, t);
        r.heading = interpolate_angle(a.heading, b.heading, 0, 0, ta, tb, t);
        AiMissileRecord& m = r.missile;
        // The missile's place is interpolated first; restore_slot then overwrites it or, when it
        // clears the launch tick, leaves the interpolated place in m.
        m.x = in.position(a.missile_x, b.missile_x);
        m.y = in.position(a.missile_y, b.missile_y);
        m.z = in.position(a.missile_z, b.missile_z);
        m.pitch = interpolate_angle(a.missile_pitch, b.missile_pitch, 0, 0, ta, tb, t);
        m.heading = interpolate_angle(a.missile_heading, b.missile_heading, 0, 0, ta, tb, t);
        const int32_t ma[3] = {a.missile_x, a.missile_y, a.missile_z};
        const int32_t mb[3] = {b.missile_x, b.missile_y, b.missile_z};
        restore_slot(in, t, a.missile_tick, b.missile_tick, ma, mb, &m.launch_tick, &m.x, &m.y, &m.z);
        recompute_ai_attitude_terms(r);
    }
}

// A movie's camera directive, as the replay reaches the snapshot before the one carrying it.
void apply_directive(int32_t a, int32_t b)
{
    // Only movies take directives, and each B only once, so the later frames of the same interval
    // do not reset the camera.
    if (replay_mode != REPLAY_MOVIE || b == last_directive_snapshot) {
        return;
    }
    last_directive_snapshot = b;
    const FlightSnapshot& B = snapshot_ring[b];
    view_mode = B.view;
    look_pitch = B.look_pitch;
    look_yaw = B.look_yaw;
    free_camera_x = clamp_position(B.camera_x);
    free_camera_y = clamp_position(B.camera_y);
    free_camera_z = clamp_position(B.camera_z);
    // The tower camera is placed again only when the view changes between A and B or at the first
    // playable pair, not in every interval that the tower view stays on.
    if ((B.view != snapshot_ring[a].view || a == first_playable) && view_mode == VIEW_TOWER) {
        place_tower_camera();
    }
}

bool sounds_now(int slot) { return get_slot_status(slot) != 0; }

// A loop that follows a condition: started when it should sound and does not, stopped when it
// should not and does.
void keep_loop(int slot, bool on)
{
    if (on && !sounds_now(slot)) {
        play_sound_slot(slot, PLAY_LOOP, 0, 255);
    } else if (!on && sounds_now(slot)) {
        stop_sound_slot(slot);
    }
}

void play_touchdown()
{
    const ViewCamera& c = view_camera;
    // The offset from the view camera to the player's aircraft is formed in 64 bits so that
    // differences of two coordinates cannot overflow; the square root is taken in double.
    const int64_t d[3] = {int64_t(player_x) - c.x, int64_t(player_y) - c.y, int64_t(player_z) - c.z};
    const double squared = double(d[0]) * double(d[0]) + double(d[1]) * double(d[1]) + double(d[2]) * double(d[2]);
    const int64_t distance = static_cast<int64_t>(std::sqrt(squared));
    if (distance >= TOUCHDOWN_AUDIBLE_FEET) {
        return;
    }
    // The offset's projection on the camera's right vector, scaled down by 2^14. Example: distance
    // 1000 and lateral 500 give pan 500 * 127 / 1000 = 63 and volume 255 - 31 = 224.
    const int64_t lateral = (d[0] * c.right[0] + d[1] * c.right[1] + d[2] * c.right[2]) >> 14;
    const int32_t volume = static_cast<int32_t>(255 - 255 * distance / TOUCHDOWN_AUDIBLE_FEET);
    // The camera on the aircraft itself hears it in the middle.
    const int32_t pan =
        distance == 0 ? 0 : static_cast<int32_t>(std::clamp<int64_t>(lateral * 127 / distance, -127, 127));
    play_sound_slot(SFX_TOUCHDOWN, PLAY_ONCE, pan, volume);
}

// The sounds recorded in B, which started between A and B.
void play_recorded_sounds(const FlightSnapshot& B)
{
    // The log is indexed by sound slot: nonzero means the sound started between A and B, and
    // PLAY_LOOP marks a loop that was running.
    const int32_t* log = B.sound_log;
    // The tower, eject and free-camera views silence the engine and afterburner loops.
    const bool heard_engine =
        view_mode != VIEW_TOWER && view_mode != VIEW_EJECT && view_mode != VIEW_REPLAY_FREE_CAMERA;
    // The afterburner follows the recording only, never the state of the flight around it.
    keep_loop(SFX_AFTERBURNER, afterburner_left != 0 && heard_engine);
    engine_pitch_target = B.engine_pitch;
    keep_loop(SFX_ENGINE, engine_sound_on != 0 && heard_engine);
    // Each explosion sound at the place of its own explosion, bounded like every recorded place.
    if (log[SFX_EXPLOSION_1] != 0) {
        play_sound_at_position(clamp_position(B.explosion_a_x), clamp_position(B.explosion_a_y),
                               clamp_position(B.explosion_a_z));
    }
    if (log[SFX_EXPLOSION_2] != 0) {
        play_sound_at_position(clamp_position(B.explosion_b_x), clamp_position(B.explosion_b_y),
                               clamp_position(B.explosion_b_z));
    }
    // Missile, flap and gear sounds and the recorded loops are heard only in the views listed
    // here; any other view stops every looping slot. Hits, touchdowns and radio calls are heard in
    // all views.
    switch (view_mode) {
    case VIEW_TO_TARGET:
    case VIEW_CHASE:
    case VIEW_FRONT:
    case VIEW_SIDE_A:
    case VIEW_SIDE_B:
    case VIEW_ORBIT:
    case VIEW_REPLAY_LOOK_AROUND:
        for (int slot : {SFX_MISSILE_1, SFX_MISSILE_2, SFX_FLAPS, SFX_GEAR}) {
            if (log[slot] != 0) {
                play_sound_slot(slot, PLAY_ONCE, 0, 255);
            }
        }
        for (int slot : LOOPING_SLOTS) {
            const bool looping = get_slot_status(slot) == PLAY_LOOP;
            if (log[slot] == PLAY_LOOP && !looping) {
                play_sound_slot(slot, PLAY_LOOP, 0, 255);
            } else if (log[slot] != PLAY_LOOP && looping) {
                stop_sound_slot(slot);
            }
        }
        break;
    default: stop_looping_slots(); break;
    }
    if (log[SFX_HIT] != 0) {
        play_sound_slot(SFX_HIT, PLAY_ONCE, 0, 255);
    }
    if (log[SFX_TOUCHDOWN] != 0) {
        play_touchdown();
    }
    // Only the lines the radio has a clip for.
    if (log[SFX_RADIO_CLIP] != 0 && radio_clip_name(B.radio_id) != nullptr) {
        request_radio_message(B.radio_id);
    }
}

// While the backquote key is held: the free camera's place and look, right-aligned at the top.
void show_camera_readout()
{
    if (key_down_table[SCAN_BACKQUOTE] == 0) {
        return;
    }
    char text[80];
    std::snprintf(text, sizeof text, "%ld,%ld,%ld P:%d,Y:%d", static_cast<long>(free_camera_x),
                  static_cast<long>(free_camera_y), static_cast<long>(free_camera_z), look_pitch, look_yaw);
    set_clip_rect(0, 319, 0, 239);
    draw_text_box_right(0, 319, 1, 5, text);
}

}   // namespace

void play_replay_sounds(int32_t a, int32_t b)
{
    // Outside play, every slot is silenced each frame and last_sound_snapshot takes A, so resuming
    // inside the same interval does not repeat B's sounds; they wait for the next interval.
    if (playback_state != PLAYBACK_PLAY) {
        last_sound_snapshot = a;
        stop_all_slots();
        return;
    }
    if (a != last_sound_snapshot) {
        last_sound_snapshot = a;
        play_recorded_sounds(snapshot_ring[b]);
    }
    update_radio_messages();
}

// Walks at most RECORDER_SLOTS slots from first_playable and stops after last_playable. Example:
// ticks 100, 110, 120 with t 115 give the slot of 110; t 99 gives -1.
int32_t find_snapshot_pair(uint32_t t)
{
    const int32_t first = bounded_slot(first_playable), last = bounded_slot(last_playable);
    for (int32_t s = first, n = 0; n < RECORDER_SLOTS; s = bounded_slot(s + 1), ++n) {
        if (snapshot_ring[s].tick <= t && t < snapshot_ring[bounded_slot(s + 1)].tick) {
            return s;
        }
        if (s == last) {
            break;
        }
    }
    return -1;
}

int16_t interpolate_angle(int16_t a0, int16_t a1, int32_t wrapped, int32_t use_wrap_flag, uint32_t t0, uint32_t t1,
                          uint32_t t)
{
    // The angles are widened so that one side can be lifted by 65536 past ±32768. Example with no
    // flag: a 30000 and b -30000 make b 35536; halfway is 32768, which the 16-bit cast turns into
    // -32768.
    int64_t a = a0, b = a1;
    if (use_wrap_flag == 0) {
        if (a > 16384 && b < -16384) {
            b += 65536;
        } else if (b > 16384 && a < -16384) {
            a += 65536;
        }
    } else if (wrapped != 0) {
        if (a > b) {
            b += 65536;
        } else {
            a += 65536;
        }
    }
    // Equal ticks take a span of 1 so that no division by zero occurs.
    const int64_t span = t1 == t0 ? 1 : int64_t(t1) - int64_t(t0);
    const int64_t v = a + (b - a) * (int64_t(t) - int64_t(t0)) / span;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v)));
}

int32_t rebuild_world_at_time(uint32_t t)
{
    const int32_t a = find_snapshot_pair(t);
    if (a < 0) {
        return 0;
    }
    const int32_t b = bounded_slot(a + 1);
    const FlightSnapshot& A = snapshot_ring[a];
    const FlightSnapshot& B = snapshot_ring[b];
    // The pair search makes elapsed at least 0 and less than span, so the blend stays between A
    // and B.
    const Interpolation in{int64_t(t) - int64_t(A.tick), B.tick == A.tick ? 1 : int64_t(B.tick) - int64_t(A.tick)};

    // Trail puffs are not interpolated: A's birth ticks, colours and clamped places are taken
    // whole.
    std::memcpy(trail_puff_ring.birth_tick, A.puff_tick, sizeof A.puff_tick);
    std::memcpy(trail_puff_ring.colour, A.puff_colour, sizeof A.puff_colour);
    for (int i = 0; i < SNAPSHOT_PUFFS; ++i) {
        trail_puff_ring.x[i] = clamp_position(A.puff_x[i]);
        trail_puff_ring.y[i] = clamp_position(A.puff_y[i]);
        trail_puff_ring.z[i] = clamp_position(A.puff_z[i]);
    }
    // A lock on no aircraft of the five is no lock.
    locked_aircraft = B.locked_aircraft >= 0 && B.locked_aircraft < AI_AIRCRAFT_COUNT ? B.locked_aircraft : -1;
    restore_projectiles(A, B, in, t);
    restore_aircraft(A, B, in, t);
    apply_directive(a, b);
    // The camera is placed after the world is restored and the directive applied, and before the
    // view is drawn and play_touchdown reads view_camera.
    set_replay_camera();

    set_clip_rect(0, 319, 1, view_bottom_row);
    draw_horizon();
    if (not_midday != 0) {
        draw_star_field();
    }
    render_world_cells();

    play_replay_sounds(a, b);
    show_camera_readout();
    return 1;
}

void set_scenery_and_palette_for_settings()
{
    load_world_map(time_of_day >= 1 && time_of_day <= 3 ? "ascenery.dat" : "pscenery.dat");
    load_palette_file("colors.pal", game_palette);
    choose_sky_colour_sets();
    // The darkening works on work_palette, a copy of the freshly loaded palette, and the result is
    // copied back to game_palette.
    std::memcpy(work_palette, game_palette, PALETTE_BYTES);
    // The replay's own darkening, deeper than a flight's at the same time of day.
    int darkening = 0;
    // Example: time_of_day 2 darkens indices 1 to 109 and 120 to 239 by 27 and the top 16 by 8. A
    // value of 3 leaves every range as loaded. An unlisted value such as 0 darkens nothing but
    // still sets not_midday and fades the top 16 by 8.
    switch (time_of_day) {
    case 1:
    case 5: darkening = 36; break;
    case 2:
    case 4: darkening = 27; break;
    case 6: darkening = 45; break;
    default: break;
    }
    time_of_day_darkening = static_cast<uint8_t>(darkening);
    not_midday = time_of_day != 3 ? 1 : 0;
    fade_palette_range(1, 109, 0, 0, 0, darkening);
    fade_palette_range(120, 239, 0, 0, 0, darkening);
    if (time_of_day != 3) {
        fade_palette_range(240, 255, 0, 0, 0, 8);
    }
    std::memcpy(game_palette, work_palette, PALETTE_BYTES);
    darken_sky_colour_sets(darkening);
    sky_palette_dirty = 1;
}
