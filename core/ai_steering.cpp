// The computer-flown aircraft, once a frame after the player's flight model: the fall of a
// shot-down aircraft, target choice, terrain avoidance, steering toward the target or the
// current waypoint, missile launch, the enemy-lock and missile warnings, and the flight model.
#include "core/ai_steering.h"

#include <cmath>
#include <cstdlib>

#include "core/ai_aircraft.h"
#include "core/ai_flight_model.h"
#include "core/angles.h"
#include "core/flight_tables.h"
#include "core/frame_time.h"
#include "core/impacts.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/path_step.h"
#include "core/player_state.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "render/terrain_height.h"
#include "sound/timer_hook.h"

namespace {

constexpr int32_t NEAR_DISTANCE = 184800;   // ft: record 2 this close brings the bandits in
// An aircraft counts as a target for choose_target only above this speed, and the player's
// airspeed is held to the same bar.
constexpr int32_t FLYING_SPEED = 169;       // ft/s
// y grows downward, so heights are negative: y > −100 means lower than 100 ft. It bars launches,
// sets the low flag and keeps the lock flag off a low player.
constexpr int32_t LOW_Y = -100;             // below 100 ft
constexpr int32_t TAKE_OFF_SPEED = 304;     // ft/s
constexpr int32_t TAKE_OFF_PITCH = 910;     // 5°
constexpr int32_t PULL_UP_PITCH = 13650;    // 75°
constexpr int32_t CLIMB_PITCH = 4551;       // 25°
// This is the aim height for ordinary waypoints and the end of a climb: the climb stops once y <
// −22,000, above 22,000 ft.
constexpr int32_t CRUISE_Y = -22000;
constexpr int32_t HOME_Y = -100;
constexpr int32_t TURN_POINT_Y = -2000;
constexpr int32_t TURN_POINT_NORTH = 18240;   // ft north of the waypoint
// A wingman within this many feet of its aim point in both x and z toggles bit 0 of attack_leg.
constexpr int32_t LEG_FLIP_DISTANCE = 1000;
constexpr int32_t PULL_UP_CLEARS = 1000;      // ft above the ground
constexpr int32_t LOCK_BOX = 8192;            // 45°
constexpr int32_t LAUNCH_BOX = 5461;          // 30°
constexpr int32_t FINE_BOX = 910;             // 5°
constexpr int32_t LEVEL_WINGS_LIMIT = 8192;   // 45° of roll
constexpr int32_t WRECK_REST_HEIGHT = 6;

// Keeps the low 32 bits in two's complement, so 2^31 becomes −2^31 instead of being clamped.
int32_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Clamps to the ±256 command range of fly_ai_aircraft.
int32_t command_limit(int32_t v) { return v < -256 ? -256 : (v > 256 ? 256 : v); }

// Straight-line distance in feet, truncated (held to int32).
int32_t distance_between(int64_t dx, int64_t dy, int64_t dz)
{
    // The squares are taken in double because differences near 2^32 would overflow a 64-bit
    // square; the result truncates toward zero and is capped at INT32_MAX.
    const double d = std::sqrt(double(dx) * double(dx) + double(dy) * double(dy) + double(dz) * double(dz));
    return d < 2147483647.0 ? static_cast<int32_t>(d) : 2147483647;
}

bool flying(int k) { return ai_aircraft[k].active != 0 && ai_aircraft[k].speed > FLYING_SPEED; }

// The current waypoint, held to the last one at or past the end of the list.
int current_waypoint_index()
{
    // An empty list or a negative index gives 0. With 5 waypoints and current_waypoint 7, the
    // result is 4.
    if (waypoint_count <= 0 || current_waypoint < 0) {
        return 0;
    }
    return current_waypoint < waypoint_count ? current_waypoint : waypoint_count - 1;
}

// The first character classifies the waypoint; the code tests it for 'F', 'M' and 'H'. With no
// waypoints it still reads entry 0.
char current_waypoint_letter() { return waypoint_name[current_waypoint_index()][0]; }

bool map_byte_at(int32_t offset, uint8_t* out)
{
    // An offset outside the map gives false and leaves *out unchanged.
    if (offset < 0 || offset >= WORLD_MAP_BYTES) {
        return false;
    }
    *out = world_map[offset];
    return true;
}

bool target_cell_is_sam_site()
{
    uint8_t code = 0;
    return map_byte_at(mission_target_cell, &code) && code == 'Y';
}

// For an aircraft with ground missiles: the first object of the mission target cell not yet
// destroyed (kept when all are), and the aim moved onto it when the cell holds objects.
void aim_at_target_object(AiAircraftRecord& a, int32_t* aim_x, int32_t* aim_z)
{
    uint8_t code = 0;
    uint8_t destroyed = 0;
    if (!map_byte_at(mission_target_cell, &code) ||
        !map_byte_at(destroyed_bits_offset(mission_target_cell), &destroyed)) {
        return;
    }
    // Bit k of the destroyed byte belongs to object k, so the count is held to
    // TARGET_OBJECTS_PER_CELL.
    const int32_t count =
        mission_target_object_count < TARGET_OBJECTS_PER_CELL ? mission_target_object_count : TARGET_OBJECTS_PER_CELL;
    for (int32_t k = 0; k < count; ++k) {
        // The lowest clear bit wins: with destroyed = 0b011 and 3 objects, object 2 is chosen. If
        // every bit is set, target_object keeps its earlier value.
        if ((destroyed & (1u << k)) == 0) {
            a.target_object = k;
            break;
        }
    }
    const int32_t type = target_type_of_code(code);
    // Guards the layout lookup, since target_object may hold a value never set by the loop.
    if (type < 0 || type >= TARGET_TYPE_COUNT || a.target_object < 0 || a.target_object >= TARGET_OBJECTS_PER_CELL) {
        return;
    }
    *aim_x += TARGET_OBJECT_LAYOUT[type][a.target_object].x_offset;
    *aim_z += TARGET_OBJECT_LAYOUT[type][a.target_object].z_offset;
}

// A shot-down aircraft pitches down and rolls, exploding, until it meets the ground.
void fall_after_hit(int i, int32_t t)
{
    AiAircraftRecord& a = ai_aircraft[i];
    int32_t pitch = a.pitch - rate_step(1820, &a.carries.turn.pitch);   // 10° a second
    // −16,364 lies just short of −16,384 (straight down), so the nose stops before vertical.
    if (pitch < -16364) {
        pitch = -16364;
    }
    a.pitch = wrap16(pitch);
    // The term is (t × 16,384) >> 7, so 128 ticks make 90°; with t = 8 the roll grows by 1,024
    // units.
    a.roll = wrap16(a.roll + ((int64_t(t) * 16384) >> 7));   // 90° a second
    // The pitch and roll terms are refreshed before the path step uses them; heading is unchanged,
    // so its terms stand.
    a.sin_pitch = sine_of(a.pitch);
    a.cos_pitch = cosine_of(a.pitch);
    a.sin_roll = sine_of(a.roll);
    a.cos_roll = cosine_of(a.roll);

    const FlightTableIndex at = flight_table_index(a.y, a.speed);
    // A nose-down pitch makes sin_pitch negative, so this term is positive and speeds the wreck
    // up.
    const int64_t gravity = (-(int64_t(a.sin_pitch) * 36710)) >> 14;
    const int64_t fine = a.fine_speed + rate_step(((gravity - table_drag(at)) << 8) / 1140, &a.carries.speed);
    // fine_speed is in 1/256 ft/s. A negative result becomes 257, which is speed 1, so the wreck
    // never stops or reverses.
    a.fine_speed = fine < 0 ? 257 : wrap32(fine);
    a.speed = a.fine_speed >> 8;

    // Positions are in 1/16 ft (x = fine_x >> 4), so the speed is handed to the step in 1/16 ft/s.
    step_along_path(&a.fine_x, &a.fine_y, &a.fine_z, a.fine_speed >> 4, a.sin_heading, a.cos_heading, a.sin_pitch,
                    a.cos_pitch, &a.carries.path);
    a.x = a.fine_x >> 4;
    a.y = a.fine_y >> 4;
    a.z = a.fine_z >> 4;

    const uint32_t now = game_ticks.load();
    // The subtraction is unsigned, so an explosion is added only when more than 3 ticks have
    // passed since the last one.
    if (now - 3u > a.hit_tick) {
        a.hit_tick = now;
        add_explosion(a.x, a.y, a.z);
    }

    const int32_t h = height_above_terrain(a.x, a.y, a.z);
    if (h < WRECK_REST_HEIGHT + 1) {
        // y is shifted by h − 6 so the wreck rests 6 ft up; with h = 2, y moves by −4, which is up
        // 4 ft.
        a.y += h - WRECK_REST_HEIGHT;
        // fine_y is rebuilt from y so the fine and whole positions agree.
        a.fine_y = wrap32(int64_t(a.y) * 16);
        a.active = 0;
        play_sound_at_position(a.x, a.y, a.z);
        add_smoke_puff(a.x, a.y, a.z);
        // Together with active = 0, this flag keeps update_ai_aircraft from calling fall_after_hit
        // again, although hit_tick stays set.
        ai_crashed[i] = 1;
    }
}

// Chooses whom this aircraft goes after.
void choose_target(int i, bool near)
{
    AiAircraftRecord& a = ai_aircraft[i];
    // Row i serves wingman i and row i − 3 serves bandit i; each lists the records tried in turn,
    // so wingman 0 tries 3, then 4, then 2.
    static constexpr int WINGMAN_ORDER[2][3] = {{3, 4, 2}, {4, 2, 3}};
    static constexpr int BANDIT_ORDER[2][2] = {{0, 1}, {1, 0}};
    if (i < AI_FIRST_BANDIT) {
        if (near) {
            for (int k : WINGMAN_ORDER[i]) {
                if (flying(k)) {
                    a.target = k;
                    return;
                }
            }
        }
        // A climb in progress is kept. Any other choice, including last frame's pull-up, reverts
        // to the waypoint; look_ahead runs afterwards and may set the pull-up again.
        if (a.target != AI_TARGET_CLIMB) {
            a.target = AI_TARGET_WAYPOINT;
        }
        return;
    }
    if (near) {
        // The first bandit record skips the wingman list and goes straight for the player.
        if (i > AI_FIRST_BANDIT) {
            for (int k : BANDIT_ORDER[i - 3]) {
                if (flying(k)) {
                    a.target = k;
                    return;
                }
            }
        }
        if (airspeed > FLYING_SPEED) {
            a.target = AI_TARGET_PLAYER;
            return;
        }
    }
    // With no bandits near, or the player too slow, the target is patrol, which holds the heading
    // with the nose level.
    a.target = AI_TARGET_PATROL;
}

// The point 8 seconds ahead below the ground starts a pull-up, which lasts until the
// aircraft is more than 1,000 ft above the ground.
void look_ahead(int i)
{
    AiAircraftRecord& a = ai_aircraft[i];
    // This is 8 seconds of flight in feet: at 400 ft/s the reach is 3,200 ft.
    const int64_t reach = int64_t(a.speed) * 8;
    const int64_t ax = (int64_t(a.cos_pitch) * a.sin_heading) >> 14;
    const int64_t az = (int64_t(a.cos_pitch) * a.cos_heading) >> 14;
    const int32_t px = wrap32(a.x + ((reach * ax) >> 14));
    // The vertical component is −sin_pitch because y grows downward. All terms are Q14 and are
    // shifted back by 14.
    const int32_t py = wrap32(a.y + ((reach * -int64_t(a.sin_pitch)) >> 14));
    const int32_t pz = wrap32(a.z + ((reach * az) >> 14));
    if (height_above_terrain(px, py, pz) < 0) {
        ai_pull_up[i] = 1;
    }
    // The latch holds until cleared. While it is set, it overrides choose_target every frame, and
    // clearing it still leaves this frame's target as pull-up.
    if (ai_pull_up[i]) {
        a.target = AI_TARGET_PULL_UP;
        if (height_above_terrain(a.x, a.y, a.z) > PULL_UP_CLEARS) {
            ai_pull_up[i] = 0;
        }
    }
}

struct Steering {
    int32_t desired_heading, desired_pitch;
    // It stays false for the low, patrol, pull-up and climb cases and for an invalid target;
    // try_launch and the leg flip both require it.
    bool aimed;   // an aim point was taken this frame
    int32_t aim_x, aim_y, aim_z;
};

// The heading and pitch the aircraft wants.
Steering desired_attitude(AiAircraftRecord& a)
{
    // The defaults keep the current heading and pitch, so both errors start at zero, and the aim
    // point starts at the aircraft itself.
    Steering s{a.heading, a.pitch, false, a.x, a.y, a.z};
    // Below 100 ft the aircraft only raises its nose 5° once past take-off speed; otherwise it
    // holds its attitude.
    if (a.y > LOW_Y) {
        a.low = 1;
        if (a.speed > TAKE_OFF_SPEED) {
            s.desired_pitch = TAKE_OFF_PITCH;
        }
        return s;
    }
    a.low = 0;
    switch (a.target) {
    case AI_TARGET_PATROL: s.desired_pitch = 0; return s;
    case AI_TARGET_PULL_UP: s.desired_pitch = PULL_UP_PITCH; return s;
    case AI_TARGET_CLIMB:
        // The climb runs only while the current waypoint is 'F', at 25° nose up with the heading
        // held, until the aircraft is above 22,000 ft.
        if (current_waypoint_letter() == 'F') {
            s.desired_pitch = CLIMB_PITCH;
            if (a.y < CRUISE_Y) {
                a.target = AI_TARGET_WAYPOINT;
            }
        } else {
            a.target = AI_TARGET_WAYPOINT;
        }
        return s;
    case AI_TARGET_WAYPOINT: {
        const int w = current_waypoint_index();
        s.aim_x = waypoint_x[w];
        s.aim_z = waypoint_z[w];
        const char letter = waypoint_name[w][0];
        // An 'M' waypoint is aimed at ground level (y = 0).
        if (letter == 'M') {
            s.aim_y = 0;
            if (a.carries_ground_missiles) {
                aim_at_target_object(a, &s.aim_x, &s.aim_z);
            }
        } else if (letter == 'H') {
            s.aim_y = HOME_Y;
        } else {
            s.aim_y = CRUISE_Y;
        }
        // On legs 1 and 3 the aim becomes a turn point 18,240 ft north of the waypoint at 2,000
        // ft.
        if (a.attack_leg == 1 || a.attack_leg == 3) {
            s.aim_y = TURN_POINT_Y;
            s.aim_z = wrap32(int64_t(s.aim_z) + TURN_POINT_NORTH);
        }
        break;
    }
    case AI_TARGET_PLAYER:
        s.aim_x = player_x;
        s.aim_y = player_y;
        s.aim_z = player_z;
        break;
    default:
        // A target outside the record range returns unaimed with the current attitude.
        if (a.target < 0 || a.target >= AI_AIRCRAFT_COUNT) {
            return s;
        }
        s.aim_x = ai_aircraft[a.target].x;
        s.aim_y = ai_aircraft[a.target].y;
        s.aim_z = ai_aircraft[a.target].z;
        break;
    }
    s.aimed = true;
    const int64_t dx = int64_t(s.aim_x) - a.x;
    const int64_t dz = int64_t(s.aim_z) - a.z;
    // The sine goes with x and the cosine with z, so a heading of 0 points along +z.
    s.desired_heading = wrap16(angle_of(wrap32(dx), wrap32(dz)));
    int64_t sh = sine_of(s.desired_heading);
    int64_t ch = cosine_of(s.desired_heading);
    int64_t hd;
    // |dx·sin| + |dz·cos| is the horizontal distance along the new heading. For large offsets the
    // shift is split 4 + 10, keeping the same 2^14 scale. For example, dz = 50,000 with heading 0
    // gives 50,000 × 1,024 >> 10 = 50,000.
    if (dx < -32767 || dx > 32767 || dz < -32767 || dz > 32767) {
        sh >>= 4;
        ch >>= 4;
        hd = (std::llabs(dx * sh) + std::llabs(dz * ch)) >> 10;
    } else {
        hd = (std::llabs(dx * sh) + std::llabs(dz * ch)) >> 14;
    }
    // An aim 1,000 ft above and 1,000 ft away gives angle_of(1000, 1000) = 8,192, which is 45°
    // nose up.
    s.desired_pitch = wrap16(angle_of(wrap32(int64_t(a.y) - s.aim_y), wrap32(hd)));
    return s;
}

// The heading and pitch of what an air-to-air missile is fired at.
void target_attitude(int32_t target, int32_t* heading, int32_t* pitch)
{
    if (target == AI_TARGET_PLAYER) {
        *heading = player_heading;
        *pitch = player_pitch;
    } else {
        *heading = ai_aircraft[target].heading;
        *pitch = ai_aircraft[target].pitch;
    }
}

// Launches a missile at the mission target or at the aircraft's air target.
void try_launch(int i, const Steering& s, int32_t herr, int32_t perr)
{
    AiAircraftRecord& a = ai_aircraft[i];
    // A launch needs an aim point, both errors strictly inside ±30°, no missile of this aircraft
    // already in flight, and a height above 100 ft.
    if (!s.aimed || herr <= -LAUNCH_BOX || herr >= LAUNCH_BOX || perr <= -LAUNCH_BOX || perr >= LAUNCH_BOX ||
        a.missile.launch_tick != 0 || a.y >= LOW_Y) {
        return;
    }
    const int32_t dist = distance_between(int64_t(s.aim_x) - a.x, int64_t(s.aim_y) - a.y, int64_t(s.aim_z) - a.z);
    const bool wingman = i < AI_FIRST_BANDIT;
    // Wingmen are not limited by their missile count; bandits need missiles left.
    const bool may_fire = wingman || ai_missiles_left[i] > 0;
    if (!may_fire) {
        return;
    }
    AiMissileRecord& m = a.missile;
    const bool sam_cell = target_cell_is_sam_site();
    // A SAM-site cell allows 158,400 ft (30 mi); any other cell allows 73,920 ft (14 mi).
    const int32_t ground_max = sam_cell ? 158400 : 73920;
    if (a.target == AI_TARGET_WAYPOINT && a.carries_ground_missiles && current_waypoint_letter() == 'M' &&
        a.attack_leg == 0 && dist > 5280 && dist < ground_max) {
        m.target = AI_TARGET_WAYPOINT;
        m.target_cell = mission_target_cell;
        m.target_object = a.target_object;
        m.min_range = 5280;
        m.max_range = ground_max;
        m.kind = sam_cell ? WEAPON_AGM88A : WEAPON_AGM65F;
        m.max_speed = sam_cell ? 4252 : 2657;
        m.hit_chance = sam_cell ? 90 : 95;
    } else if (a.target >= AI_TARGET_PLAYER && a.target < AI_AIRCRAFT_COUNT && dist > 1320 &&
               dist < (wingman ? 158400 : 132000) && s.aim_y < LOW_Y) {
        int32_t th = 0, tp = 0;
        target_attitude(a.target, &th, &tp);
        const int16_t aspect_h = wrap16(int64_t(th) - (int64_t(a.heading) + herr));
        const int16_t aspect_p = wrap16(int64_t(tp) - (int64_t(a.pitch) + perr));
        // Heading plus error is the line of sight. A target whose heading and pitch are both
        // within ±90° of it is flying away (rear aspect) and gets the short-range AIM-9M;
        // otherwise the AIM-7M is used.
        const bool rear = aspect_h > -16384 && aspect_h < 16384 && aspect_p > -16384 && aspect_p < 16384;
        const bool at_player = a.target == AI_TARGET_PLAYER;
        m.target = a.target;
        m.kind = rear ? WEAPON_AIM9M : WEAPON_AIM7M;
        m.min_range = rear ? 1320 : 5280;
        m.max_range = rear ? 52800 : 158400;
        m.max_speed = 4252;
        m.hit_chance = rear ? (at_player ? 60 : 35) : (at_player ? 50 : 30);
    } else {
        return;
    }
    // The count is spent only after every check has passed.
    --ai_missiles_left[i];
    m.launch_tick = game_ticks.load();
    m.pitch = a.pitch;
    m.heading = a.heading;
    m.speed = a.speed;
    // The missile's path carries are cleared so remainders from an earlier flight do not carry
    // over.
    projectile_carries.ai_missile[i] = FlyingCarries{};
    m.x = a.x;
    m.y = a.y;
    m.z = a.z;
    m.launch_distance = dist;
    m.target_x = s.aim_x;
    m.target_y = s.aim_y;
    m.target_z = s.aim_z;
    m.guided = 1;
}

// The player's warnings of this aircraft's missile, and the wingman's call.
void warn_of_missile(const AiAircraftRecord& a)
{
    const AiMissileRecord& m = a.missile;
    // The flags are zeroed at the start of each update, so each warning lasts only while a guided
    // missile at the player exists; an incoming missile replaces the lock flag.
    if (m.launch_tick != 0 && m.guided && m.target == AI_TARGET_PLAYER) {
        enemy_tracking = 0;
        if (m.kind == WEAPON_AIM9M) {
            heat_missile_inbound = 1;
        } else {
            radar_missile_inbound = 1;
        }
    }
    // Check-six is called once per threat while either wingman is active; it is rearmed at the end
    // of update_ai_aircraft.
    if (heat_missile_inbound && (ai_aircraft[0].active || ai_aircraft[1].active) && check_six_called == 0) {
        check_six_called = 1;
        request_radio_message(RADIO_CHECK_SIX);
    }
}

// Levels the wings and pull toward the desired pitch when close, otherwise roll
// toward the error and pull.
void control_commands(AiAircraftRecord& a, int32_t herr, int32_t perr, int32_t* rc, int32_t* pc)
{
    *rc = 0;
    *pc = 0;
    // Within ±5° on both axes the wings roll level by roll / 8 (a roll of 800 gives −100). The
    // pitch error is pulled only while the roll is inside ±45°.
    if (herr > -FINE_BOX && herr < FINE_BOX && perr > -FINE_BOX && perr < FINE_BOX) {
        *rc = command_limit((-int32_t(a.roll)) >> 3);
        if (a.roll > -LEVEL_WINGS_LIMIT && a.roll < LEVEL_WINGS_LIMIT) {
            *pc = command_limit(perr);
            // Reaching a fine aim at an 'F' waypoint below cruise height starts the climb.
            if (a.target == AI_TARGET_WAYPOINT && a.y > CRUISE_Y && current_waypoint_letter() == 'F') {
                a.target = AI_TARGET_CLIMB;
            }
        }
        return;
    }
    const int32_t angle = angle_of(herr, perr);
    const int32_t u = (sine_of(angle) * 16) >> 14;
    const int32_t v = (-cosine_of(angle) * 16) >> 14;
    // The error direction, scaled to ±16, is rotated into the roll frame, and its sign picks a
    // full roll with half pull (128). A pure right heading error with wings level gives w = 16, so
    // the roll command is 256.
    const int32_t w = (u * a.cos_roll + v * a.sin_roll) >> 14;
    *pc = 128;
    *rc = w < 0 ? -256 : 256;
}

void steer_and_fly(int i)
{
    AiAircraftRecord& a = ai_aircraft[i];
    // This is taken before the step, as fly_ai_aircraft expects.
    const int32_t on_ground = a.y > -6 ? 1 : 0;
    const Steering s = desired_attitude(a);
    const int32_t herr = wrap16(int64_t(s.desired_heading) - a.heading);
    const int32_t perr = wrap16(int64_t(s.desired_pitch) - a.pitch);

    if (i < AI_FIRST_BANDIT && s.aimed && std::llabs(int64_t(s.aim_x) - a.x) < LEG_FLIP_DISTANCE &&
        std::llabs(int64_t(s.aim_z) - a.z) < LEG_FLIP_DISTANCE) {
        a.attack_leg ^= 1;   // 0 <-> 1, 2 <-> 3
    }

    // The lock flag needs the player targeted within ±45° and above 100 ft.
    if (a.target == AI_TARGET_PLAYER && herr > -LOCK_BOX && herr < LOCK_BOX && perr > -LOCK_BOX && perr < LOCK_BOX &&
        player_y < LOW_Y) {
        enemy_tracking = 1;
    }

    // The launch comes before the warning so a missile fired this frame warns the player in the
    // same frame.
    try_launch(i, s, herr, perr);
    warn_of_missile(a);

    int32_t rc = 0, pc = 0;
    control_commands(a, herr, perr, &rc, &pc);
    fly_ai_aircraft(a, rc, pc, on_ground);
}

}   // namespace

void update_ai_aircraft()
{
    const int32_t t = frame_ticks;
    enemy_tracking = radar_missile_inbound = heat_missile_inbound = 0;
    // Record 2's distance here is the one stored on an earlier pass through the loop below, so
    // `near` reflects the previous frame; it is decided once and shared by every aircraft's target
    // choice.
    const bool near = ai_aircraft[2].distance < NEAR_DISTANCE;
    if (near && ai_aircraft[0].active && ai_aircraft[0].y < LOW_Y &&
        (ai_aircraft[2].active || ai_aircraft[3].active || ai_aircraft[4].active)) {
        request_radio_message(RADIO_COMPANY);
    }

    for (int i = 0; i < AI_AIRCRAFT_COUNT; ++i) {
        AiAircraftRecord& a = ai_aircraft[i];
        // A hit record falls until it crashes and skips targeting and steering.
        if (a.hit_tick != 0 && ai_crashed[i] == 0) {
            fall_after_hit(i, t);
            continue;
        }
        if (a.active == 0) {
            // An inactive record's missile is unguided, so it raises no warnings.
            a.missile.guided = 0;
            continue;
        }
        choose_target(i, near);
        // look_ahead runs after choose_target so a pull-up overrides any target; the distance is
        // stored before steering.
        look_ahead(i);
        a.distance = distance_between(int64_t(a.x) - player_x, int64_t(a.y) - player_y, int64_t(a.z) - player_z);
        steer_and_fly(i);
    }

    // check_six_called is rearmed only in a frame with no lock and no missile warning.
    if (enemy_tracking == 0 && radar_missile_inbound == 0 && heat_missile_inbound == 0) {
        check_six_called = 0;
    }
}
