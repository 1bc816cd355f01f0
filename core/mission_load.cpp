/*
 * Builds all the state a flight starts from. prepare_flight clears the per-flight globals and then
 * calls load_mission_and_world. That function reads and checks the mission file, loads the scenery
 * map, and from the map derives the target cell, the SAM sites out of action, the ground threats,
 * the computer aircraft and the player's stores. prepare_flight then builds the weapon lists,
 * seeds the attitude history, clears the projectile slots and the flight-model terms, and puts up
 * the cockpit behind a black palette. The order matters: the map must be loaded before any step
 * reads world_map, and the mission check must pass before any waypoint or station value is used.
 */
#include "core/mission_load.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "cockpit/cockpit_view.h"
#include "cockpit/displays.h"
#include "cockpit/lamps.h"
#include "core/ai_aircraft.h"
#include "core/ai_flight_model.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/damage_flags.h"
#include "core/fatal_error.h"
#include "core/file_faults.h"
#include "core/flight_loop.h"
#include "core/flight_model.h"
#include "core/flight_tables.h"
#include "core/frame_time.h"
#include "core/game_rand.h"
#include "core/instructor.h"
#include "core/instructor_state.h"
#include "core/joystick_axes.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "core/system.h"
#include "core/threat_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "frontend/main_menu.h"
#include "platform/dosfile.h"
#include "platform/kit.h"
#include "render/camera.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/projection.h"
#include "render/terrain_height.h"
#include "render/trail_puffs.h"
#include "render/world_cells.h"
#include "sound/music.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"

// Set from the player's starting x and z once the map is loaded; left_home_cell is cleared
// alongside it.
int32_t home_cell_offset;

// Cell of the first waypoint whose name starts with 'M', or of waypoint 0 when there is none.
int32_t mission_target_cell;
int32_t mission_target_object_count;
// One bit per target object, bit 0 upward; a count of 3 gives 0x07 and a count of 0 gives 0.
uint8_t mission_target_mask;
// 1 clear sky or above the overcast deck, 2 below it (the mission palette sets it).
int32_t sky_state;

namespace {

// Compared with world_map bytes to find SAM sites and radar sites.
constexpr int32_t CELL_CODE_SAM_SITE = 'Y';
constexpr int32_t CELL_CODE_RADAR_SITE = 'O';
constexpr int32_t CELL_CODE_SITE_RBRACKET = ']';
constexpr int32_t START_HEIGHT_FEET = 6;      // the aircraft rests 6 ft above the ground
constexpr int32_t LAST_WAYPOINT_SHIFT = 96;   // onto the runway's centre line
constexpr int32_t SCAN_CELLS = MAP_CELLS;     // cells 0..126 on each axis

// The air-to-ground types in the order of the weapon-category key.
constexpr int32_t AG_WEAPON_ORDER[MAX_AG_WEAPONS] = {WEAPON_AGM65F,       WEAPON_MK82,        WEAPON_MK83,  WEAPON_MK84,
                                                     WEAPON_M151_ROCKETS, WEAPON_MK5_ROCKETS, WEAPON_AGM88A};

// Fixed-point product that wraps in 32 bits (a file may hold values that overflow).
int32_t wrap_mul(int32_t a, int32_t b)
{
    // Multiplying as unsigned wraps modulo 2^32 instead of overflowing a signed int, so
    // wrap_mul(0x10000000, 16) gives 0.
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t wrap_add(int32_t a, int32_t b)
{
    // Adds with the same modulo-2^32 wrap as wrap_mul.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

bool is_code_byte_inside_map(int32_t offset)
{
    // Offsets off the map are refused first, so a caller that gets true can index world_map.
    if (offset < 0 || offset >= WORLD_MAP_BYTES) {
        return false;
    }
    // Only offsets whose row (offset / WORLD_MAP_SIDE) and column (offset % WORLD_MAP_SIDE) are
    // both odd pass. Offset WORLD_MAP_SIDE + 1 passes; offsets 1 and WORLD_MAP_SIDE fail.
    return (offset / WORLD_MAP_SIDE) % 2 == 1 && (offset % WORLD_MAP_SIDE) % 2 == 1;
}

// The engine sound's playback step for the present throttle, speed and pitch demand.
int32_t engine_pitch_for_state()
{
    // 64-bit so the products cannot overflow. Throttle 0 gives 75776 and throttle 100 gives 75776
    // + 49152 = 124928.
    int64_t pitch = int64_t(throttle_left) * 49152 / 100 + 75776;
    if (airspeed >= 304) {
        // From 304 ft/s the step rises linearly: at 2344 ft/s it adds (2344 − 303) × 75776 / 2041
        // = 75776.
        pitch += (int64_t(airspeed) - 303) * 75776 / 2041;
    }
    // Shifting right by 8 divides by 256 (rounding down), so a pitch command of 256 adds 20480.
    pitch += (int64_t(pitch_command) * 20480) >> 8;
    return static_cast<int32_t>(pitch);
}

void play_flight_music()
{
    if (music_is_mod != 0 && mod_volume != 0) {
        // An empty MOD playlist leaves nothing to play, so the music stops.
        if (mod_playlist_count <= 0) {
            stop_mod_music();
            return;
        }
        // Each flight moves to the next track; an index out of range, including one past the end,
        // restarts at 0.
        ++mod_playlist_index;
        if (mod_playlist_index < 0 || mod_playlist_index >= mod_playlist_count) {
            mod_playlist_index = 0;
        }
        play_mod_music(mod_playlist[mod_playlist_index]);
    } else if (music_is_mod == 0 && midi_volume != 0) {
        ++xmi_playlist_index;
        if (xmi_playlist_index < 0 || xmi_playlist_index >= XMI_PLAYLIST_SIZE) {
            xmi_playlist_index = 0;
        }
        // The menu songs are never played in flight.
        if (dos_same_name(xmi_playlist[xmi_playlist_index], "SAILING.XMI")) {
            // A menu song is stepped over. The bound check before the second name test keeps the
            // read inside the playlist.
            ++xmi_playlist_index;
        }
        if (xmi_playlist_index < XMI_PLAYLIST_SIZE && dos_same_name(xmi_playlist[xmi_playlist_index], "ENFORCER.XMI")) {
            ++xmi_playlist_index;
        }
        // Stepping over may run past the last entry, which wraps to the first.
        if (xmi_playlist_index >= XMI_PLAYLIST_SIZE) {
            xmi_playlist_index = 0;
        }
        play_xmi_music(xmi_playlist[xmi_playlist_index]);
    } else {
        // With the chosen kind of music muted, both players are stopped.
        stop_mod_music();
        stop_xmi_music();
    }
}

void set_up_mission_target()
{
    // Waypoint 0 is the default when no name starts with 'M'.
    int first = 0;
    for (int i = 0; i < waypoint_count; ++i) {
        if (waypoint_name[i][0] == 'M') {
            first = i;
            break;
        }
    }
    mission_target_cell = cell_offset_of(waypoint_x[first], waypoint_z[first]);
    int32_t code = -1;
    // A cell off the map gets code −1 and is never read from world_map.
    if (mission_target_cell >= 0 && mission_target_cell < WORLD_MAP_BYTES) {
        code = world_map[mission_target_cell];
    }
    // A cell that is not an object cell has no objects to destroy.
    mission_target_object_count = target_object_count(target_type_of_code(code));
    mission_target_mask = static_cast<uint8_t>((1u << mission_target_object_count) - 1);
}

// Cells in the map's scan order: x cells 0..126 outermost, z cells from 126 down to 0.
template <typename Visit>
void scan_map_cells(Visit visit)
{
    // The lists filled during a scan are capped, so this order decides which sites get in when
    // there are more than fit.
    for (int32_t cx = 0; cx < SCAN_CELLS; ++cx) {
        for (int32_t cz = SCAN_CELLS - 1; cz >= 0; --cz) {
            visit(cell_code_offset(cx, cz));
        }
    }
}

// The SAM site that a mission is flown against, when it is one; -1 otherwise.
int32_t target_sam_site()
{
    // Only checks that an 'M' waypoint exists; the cell itself comes from set_up_mission_target,
    // which must run first.
    for (int i = 0; i < waypoint_count; ++i) {
        if (waypoint_name[i][0] == 'M') {
            const bool sam_site =
                is_code_byte_inside_map(mission_target_cell) && world_map[mission_target_cell] == CELL_CODE_SAM_SITE;
            return sam_site ? mission_target_cell : -1;
        }
    }
    return -1;
}

// A site out of action counts as destroyed, so the mission's own target is never among them:
// its flight would be won before the player did anything (beginner mode and the instructor put
// every other SAM site out of action).
void set_up_inactive_sam_sites()
{
    const int32_t target = target_sam_site();
    // In beginner or instructor mode, the file's list is replaced by every SAM site on the map
    // except the target, up to MAX_INACTIVE_SAM_SITES.
    if (beginner_mode != 0 || instructor_on != 0) {
        inactive_sam_count = 0;
        scan_map_cells([target](int32_t offset) {
            if (world_map[offset] == CELL_CODE_SAM_SITE && offset != target &&
                inactive_sam_count < MAX_INACTIVE_SAM_SITES) {
                inactive_sam_sites[inactive_sam_count++] = offset;
            }
        });
    }
    // Otherwise the file's list, already filtered by keep_valid_inactive_sam_sites, is compacted
    // in place without the target.
    int kept = 0;
    for (int i = 0; i < inactive_sam_count; ++i) {
        if (inactive_sam_sites[i] != target) {
            inactive_sam_sites[kept++] = inactive_sam_sites[i];
        }
    }
    inactive_sam_count = kept;
    // Setting each site's destroyed byte to 1 makes find_ground_threats skip it, since that
    // function tests bit 0.
    for (int i = 0; i < inactive_sam_count; ++i) {
        world_map[destroyed_bits_offset(inactive_sam_sites[i])] = 1;
    }
}

void find_ground_threats()
{
    // The list is rebuilt from scratch each flight, and the SAM missile starts inactive.
    ground_threat_count = 0;
    sam_missile.active = 0;
    sam_missile.launch_tick = 0;
    scan_map_cells([](int32_t offset) {
        const int32_t code = world_map[offset];
        const bool intact = (world_map[destroyed_bits_offset(offset)] & 1) == 0;
        int32_t kind = -1;
        if (code == CELL_CODE_SAM_SITE) {
            kind = THREAT_SAM_SITE;
        } else if (code == CELL_CODE_RADAR_SITE || code == CELL_CODE_SITE_RBRACKET) {
            kind = THREAT_RADAR_SITE;
        }
        // Cells that are neither SAM nor radar, cells already destroyed, and any past
        // MAX_GROUND_THREATS are dropped silently.
        if (kind < 0 || !intact || ground_threat_count >= MAX_GROUND_THREATS) {
            return;
        }
        GroundThreat& threat = ground_threats[ground_threat_count++];
        // Converts the map offset back into world x and z for the threat.
        map_offset_to_xz(offset, &threat.x, &threat.z);
        threat.kind = kind;
        threat.dx = threat.dz = 0;
    });
}

void set_up_ai_aircraft()
{
    // Every record is reset, active or not, so nothing carries over from an earlier flight.
    for (int i = 0; i < AI_AIRCRAFT_COUNT; ++i) {
        AiAircraftRecord& a = ai_aircraft[i];
        a.attack_leg = 0;
        a.target_object = 0;
        a.lateral_accel = a.vertical_accel = 0;
        a.lateral_accel_smoothed = a.vertical_accel_smoothed = 0;
        a.roll_rate = a.roll_rate_command = 0;
        a.yaw_term_a = a.yaw_term_b = 0;
        a.vertical_path_term = 0;
        a.carries = AiCarries{};
        a.missile.launch_tick = 0;
        a.missile.guided = 0;
        a.hit_tick = 0;
        ai_crashed[i] = 0;
        ai_pull_up[i] = 0;
        ai_missiles_left[i] = AI_MISSILES_AT_START;
        a.carries_ground_missiles = 1;
        // Inactive aircraft keep the reset values but get no position setup.
        if (a.active == 0) {
            // Far away, so that whether the bandits engage never depends on an earlier flight.
            a.distance = 2147483647;
            continue;
        }
        // Negative y is up, so a y of 0 in the file puts the aircraft 6 ft up, the same as the
        // player's start.
        if (a.y == 0) {
            a.y = -START_HEIGHT_FEET;
        }
        // Computed in double so squaring map-sized distances cannot overflow; the result is
        // clamped to INT32_MAX.
        const double dx = double(a.x) - player_x, dy = double(a.y) - player_y, dz = double(a.z) - player_z;
        const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        a.distance = distance < 2147483647.0 ? static_cast<int32_t>(distance) : 2147483647;
        // Fine values are fixed point, speed × 256 and positions × 16, which the flight model
        // integrates.
        a.fine_speed = wrap_mul(a.speed, 256);
        a.fine_x = wrap_mul(a.x, 16);
        a.fine_y = wrap_mul(a.y, 16);
        a.fine_z = wrap_mul(a.z, 16);
        recompute_ai_attitude_terms(a);
    }
    // hit_tick and damage_state are cleared for every record, inactive ones included.
    for (AiAircraftRecord& a : ai_aircraft) {
        a.hit_tick = 0;
        a.damage_state = 0;
    }
}

void set_up_player_state()
{
    // The file holds one throttle, and the right engine copies it.
    throttle_right = throttle_left;
    afterburner_left = afterburner_right = 0;
    touchdown_ok = on_ground;
    airspeed_fine = wrap_mul(airspeed, 256);
    if (on_ground != 0) {
        vertical_speed = 0;
    } else {
        // airspeed_fine >> 4 is airspeed × 16, then multiplied by the Q14 sine of the pitch.
        // Airspeed 400 with a sine of 8192 gives 6400 → 3200 → (3200 × 6144) >> 14 = 1200.
        const int64_t along = (int64_t(airspeed_fine >> 4) * sine_of(player_pitch)) >> 14;
        vertical_speed = static_cast<int32_t>((along * 6144) >> 14);
    }
    load_factor = 10;
}

void set_up_stores()
{
    // Station 0 is always the gun with a full load; the file's entry for it is not used.
    selected_station = 0;
    station_weapon_type[0] = WEAPON_M61_GUN;
    station_count[0] = GUN_ROUNDS_AT_START;
    chaff_count = flare_count = DECOYS_AT_START;
    tank_select = 0;
    // External fuel is loaded only when the tank station holds a tank.
    if (station_weapon_type[EXT_TANK_STATION] == WEAPON_EXT_FUEL_TANK) {
        external_fuel = EXT_TANK_FUEL_LB;
    } else {
        external_fuel = 0;
    }
    // 16.16 fixed point; mission_fields_fault limits internal_fuel so its product fits in 32 bits.
    external_fuel_fine = wrap_mul(external_fuel, 65536);
    internal_fuel_fine = wrap_mul(internal_fuel, 65536);
    uint32_t weight = 0;
    // Stores weight sums stations from 1, so the gun adds nothing; each station adds its count ×
    // the unit weight of its type.
    for (int s = 1; s < STATION_COUNT; ++s) {
        weight += static_cast<uint32_t>(station_count[s]) *
                  static_cast<uint32_t>(WEAPON_TYPES[station_weapon_type[s]].unit_weight);
    }
    stores_weight = static_cast<int32_t>(weight);
}

void set_up_attitude_and_flows()
{
    hydraulic_pressure = 100;
    recompute_attitude_terms();
    // Forces the map markers, moving map and engine display to redraw on the first frame.
    map_markers_redraw = moving_map_redraw = engine_display_dirty = 1;
    player_x_fine = wrap_mul(player_x, 16);
    player_y_fine = wrap_mul(player_y, 16);
    player_z_fine = wrap_mul(player_z, 16);
    // Throttle and afterburner are 0..100, so flow is up to 203 + 236; throttle 50 with no
    // afterburner gives 10150 / 100 = 101.
    fuel_flow_left = wrap_mul(203, throttle_left) / 100 + wrap_mul(236, afterburner_left) / 100;
    fuel_flow_right = wrap_mul(203, throttle_right) / 100 + wrap_mul(236, afterburner_right) / 100;
}

void clear_lamps_and_threat_flags()
{
    clear_caution_lamp_inputs();
    radar_missile_inbound = heat_missile_inbound = enemy_tracking = 0;
    sam_site_near = sam_in_flight = sam_site_hit = 0;
    lamp_cache = LampCache{};
}

}   // namespace

void read_mission_file()
{
    // Static, so fmemopen can read it for as long as the stream stays open.
    static uint8_t bytes[MISSION_FILE_BYTES];
    size_t unsaved_size = 0;
    // An unsaved mission of that name in memory takes priority over the file on disk, but only
    // when it is at least a whole file long.
    if (const uint8_t* unsaved = unsaved_mission_bytes(mission_file_name, &unsaved_size);
        unsaved != nullptr && unsaved_size >= sizeof bytes) {
        std::memcpy(bytes, unsaved, sizeof bytes);
    } else {
        read_file_of_size(mission_file_name, bytes, sizeof bytes, "mission file");
    }
    // Opens the buffer as a stdio stream so read_mission_fields reads memory and disk files the
    // same way.
    std::FILE* file = ::fmemopen(bytes, sizeof bytes, "rb");
    if (file == nullptr) {
        fatal_file_error(mission_file_name, errno);
    }
    read_mission_fields(file, false);
    std::fclose(file);
    // Flags are set to 0 or 1 before the range check; they themselves are never refused.
    set_mission_flags_to_one();
    // A failed check is fatal, so every later step can rely on the checked ranges.
    if (const char* fault = mission_fields_fault()) {
        fatal_file_fault(mission_file_name, fault);
    }
}

namespace {

// For prepare_flight: the per-flight state that does not come from the file.
void reset_flight_state()
{
    polygon_fill_style = FILL_SOLID;
    reset_mission_score();
    missile_camera_slot = -1;
    reset_trail_puff_ring();
    moving_map_pan_x = moving_map_pan_z = moving_map_pan_ticks = 0;
    check_six_called = 0;
    // These stage flags start at 1 each flight, while the other flags here start at 0.
    takeoff_roll = waypoint_intro_pending = ground_attack_stage = air_combat_stage = 1;
    targeting_box_shown = over_600_box_shown = weapon_key_pressed = 0;
    bandit_shot_down = 0;
    ils_mode = 0;
    ejected = 0;
    wingman_shot_down = 0;
    ddi_viewport_active = 0;
    target_in_range = launch_ready = target_in_cone = target_locked = 0;
    target_object = target_type = 0;
    target_x = target_y = target_z = 0;
    // −1 marks no slot.
    seeker_missile_slot = -1;
    weapon_category = WEAPON_CATEGORY_AIR;
    radar_range_nm = 80;
}

// The lists the weapon-category keys step through.
void build_weapon_lists()
{
    lock_class = LOCK_CLASS_AIR;
    aa_weapon_list[0] = WEAPON_M61_GUN;
    aa_weapon_list[1] = WEAPON_AIM9M;
    aa_weapon_list[2] = WEAPON_AIM7M;
    aa_weapon_count = 3;
    aa_weapon_index = 0;
    ag_weapon_count = 0;
    ag_weapon_index = 0;
    // Each air-to-ground type that any station from 1 up holds is added once, in AG_WEAPON_ORDER.
    // A load of two Mk 84 stations and one AGM-65F gives [AGM65F, MK84] with count 2, so the list
    // never exceeds MAX_AG_WEAPONS.
    for (int32_t type : AG_WEAPON_ORDER) {
        for (int s = 1; s < STATION_COUNT; ++s) {
            if (station_weapon_type[s] == type) {
                ag_weapon_list[ag_weapon_count++] = type;
                break;
            }
        }
    }
}

void clear_slot_tables()
{
    // A zero tick marks a slot as free.
    for (int slot = 0; slot < PROJECTILE_SLOTS; ++slot) {
        rocket_slots.fire_tick[slot] = 0;
        bomb_slots.release_tick[slot] = 0;
        smoke_slots.tick[slot] = 0;
        explosion_slots.tick[slot] = 0;
        player_missile_slots.launch_tick[slot] = 0;
        gun_round_slots.fire_tick[slot] = 0;
        flare_slots.tick[slot] = 0;
        chaff_slots.tick[slot] = 0;
        player_missile_slots.target[slot] = 0;
    }
}

void clear_flight_model_terms()
{
    roll_rate = lift_excess_smoothed = side_force_smoothed = rudder_yaw = 0;
    roll_rate_target = yaw_target = side_force_target = lift_excess_target = 0;
    player_carries = PlayerCarries{};
    bomb_carries = BombCarries{};
    projectile_carries = ProjectileCarries{};
    launch_side_offset = 13;
    overspeed = out_of_control = crashed = screen_shake = 0;
    clear_system_damage();
    aircraft_lost_tick = 0;
}

// The cockpit picture on its page and on both drawing pages' panel rows, and
// a black screen to fade in from.
void put_up_cockpit()
{
    // The cockpit picture is shown with both the active and the hidden page set to the cockpit
    // page.
    set_active_page(COCKPIT_PAGE);
    set_hidden_page(COCKPIT_PAGE);
    show_picture_file("cockpit.pcx", 1);
    cockpit_palette_kind = COCKPIT_PALETTE_COCKPIT;
    frame_time_reset = 0;
    back_page = 1;
    frame_ticks = frame_clock_ticks = 1;
    view_mode = VIEW_COCKPIT;
    cockpit_panel_shown = 1;
    set_up_view_camera();

    // Copies the panel rows 125..239, columns 0..319, from the hidden page onto drawing page 1 and
    // then page 0, so both buffers start with the panel.
    set_active_page(1);
    restore_rect_from_hidden(0, 319, 125, 239);
    set_active_page(0);
    // Only the work copy is faded and loaded into the DAC; game_palette stays intact for the
    // fade-in.
    std::memcpy(work_palette, game_palette, PALETTE_BYTES);
    fade_palette_range(0, 255, 0, 0, 0, 63);
    // The DAC load is done with the retrace wait on, and the player's setting is restored
    // afterwards.
    set_retrace_wait(1);
    set_dac_range(0, 256, work_palette);
    set_retrace_wait(wait_for_retrace);
    restore_rect_from_hidden(0, 319, 125, 239);
}

}   // namespace

namespace {

// The ranges in which the flight code is sound for what a mission file holds.
constexpr int32_t MAP_FEET = MAP_CELLS * MAP_CELL_FEET;           // x and z: 0 .. this − 1
constexpr int32_t HIGHEST_Y = -(FLIGHT_TABLE_BANDS * 1000 - 1);   // the tables' top band
constexpr int32_t FASTEST = FLIGHT_TABLE_COLUMNS * 10 - 1;        // ft/s, the last column
constexpr int32_t MOST_INTERNAL_FUEL = INT32_MAX >> 16;           // lb: 16.16 fits 32 bits
constexpr int32_t MOST_ROUNDS = 999;                              // three count digits

struct FieldRange {
    const char* what;
    int32_t value;
    int32_t low, high;
};

// Both bounds are inclusive.
bool outside(const FieldRange& f) { return f.value < f.low || f.value > f.high; }

// Shared buffer: each first_fault that finds a fault overwrites it, so a returned text lasts only
// until the next one.
char fault_text[96];

// The first field of a list outside its range, as "<prefix>the <what> is not <low> to <high>".
const char* first_fault(const char* prefix, std::initializer_list<FieldRange> fields)
{
    // Fields are tested in list order, and only the first one outside its range is reported.
    for (const FieldRange& f : fields) {
        if (outside(f)) {
            std::snprintf(fault_text, sizeof fault_text, "%sthe %s is not %d to %d", prefix, f.what,
                          static_cast<int>(f.low), static_cast<int>(f.high));
            return fault_text;
        }
    }
    return nullptr;
}

}   // namespace

const char* mission_fields_fault()
{
    // waypoint_count is checked here, before the waypoint loop and the current-waypoint test rely
    // on it.
    if (const char* fault =
            first_fault("", {{"time of day", time_of_day, 1, 6},
                             {"haze", haze, 1, 3},
                             {"player's x", player_x, 0, MAP_FEET - 1},
                             {"player's y", player_y, HIGHEST_Y, 0},
                             {"player's z", player_z, 0, MAP_FEET - 1},
                             {"airspeed", airspeed, 0, FASTEST},
                             {"throttle", throttle_left, 0, 100},
                             {"internal fuel", internal_fuel, 0, MOST_INTERNAL_FUEL},
                             {"number of waypoints", waypoint_count, 1, MAX_WAYPOINTS},
                             {"number of inactive SAM sites", inactive_sam_count, 0, MAX_INACTIVE_SAM_SITES}})) {
        return fault;
    }
    if (current_waypoint < 0 || current_waypoint >= waypoint_count) {
        return "the current waypoint is not one of the waypoints";
    }
    // Station 0 is not checked because set_up_stores overwrites it with the gun.
    for (int s = 1; s < STATION_COUNT; ++s) {
        if (station_weapon_type[s] < 0 || station_weapon_type[s] >= WEAPON_TYPE_COUNT) {
            return "a station holds an unknown weapon type";
        }
        if (const char* fault = first_fault("", {{"count of a station", station_count[s], 0, MOST_ROUNDS}})) {
            return fault;
        }
    }
    for (int i = 0; i < waypoint_count; ++i) {
        if (const char* fault = first_fault("", {{"x of a waypoint", waypoint_x[i], 0, MAP_FEET - 1},
                                                 {"z of a waypoint", waypoint_z[i], 0, MAP_FEET - 1}})) {
            return fault;
        }
    }
    for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
        const AiAircraftRecord& a = ai_aircraft[k];
        char prefix[24];
        // The text names the aircraft by index, as in "aircraft 2: the x is not 0 to …".
        std::snprintf(prefix, sizeof prefix, "aircraft %d: ", k);
        if (const char* fault = first_fault(prefix, {{"x", a.x, 0, MAP_FEET - 1},
                                                     {"y", a.y, HIGHEST_Y, 0},
                                                     {"z", a.z, 0, MAP_FEET - 1},
                                                     {"throttle", a.throttle, 0, 100},
                                                     {"afterburner", a.afterburner, 0, 100},
                                                     {"speed", a.speed, 0, FASTEST}})) {
            return fault;
        }
    }
    return nullptr;
}

void set_mission_flags_to_one()
{
    for (int32_t* flag : {&flaps_down, &brakes_on, &gear_down, &on_ground}) {
        *flag = *flag != 0 ? 1 : 0;
    }
    for (AiAircraftRecord& a : ai_aircraft) {
        a.active = a.active != 0 ? 1 : 0;
        a.low = a.low != 0 ? 1 : 0;
    }
}

void keep_valid_inactive_sam_sites()
{
    int kept = 0;
    // Both bounds keep the loop inside the array, whatever count the file gave.
    for (int i = 0; i < inactive_sam_count && i < MAX_INACTIVE_SAM_SITES; ++i) {
        const int32_t offset = inactive_sam_sites[i];
        if (is_code_byte_inside_map(offset) && world_map[offset] == CELL_CODE_SAM_SITE) {
            inactive_sam_sites[kept++] = offset;
        }
    }
    inactive_sam_count = kept;
}

void load_mission_and_world()
{
    // Reseeds the game's random numbers from the tick count each flight.
    game_srand(game_ticks.load());
    read_mission_file();

    apply_sound_levels();
    play_flight_music();
    if (engine_sound_on != 0) {
        play_sound_slot(SFX_ENGINE, PLAY_LOOP, 0, 0);
        // Target and current pitch start equal, so the engine sound does not glide at start.
        engine_pitch_target = engine_pitch = engine_pitch_for_state();
        set_slot_volume_pan(SFX_ENGINE, 0, 255);
    }

    // Times of day 1..3 load one scenery file and 4..6 the other.
    load_world_map(time_of_day <= 3 ? "ascenery.dat" : "pscenery.dat");
    home_cell_offset = cell_offset_of(player_x, player_z);
    left_home_cell = 0;
    // waypoint_count is at least 1 after the check, so the last index is valid; its x moves 96 ft
    // lower.
    waypoint_x[waypoint_count - 1] = wrap_add(waypoint_x[waypoint_count - 1], -LAST_WAYPOINT_SHIFT);
    // Must follow the map load: the target, the SAM site list and the threat scan all read
    // world_map, in this order.
    set_up_mission_target();
    keep_valid_inactive_sam_sites();
    set_up_inactive_sam_sites();
    find_ground_threats();

    right_ddi_page = DDI_PAGE_RADAR;
    left_ddi_page = DDI_PAGE_NAVIGATION;

    // y decreases upward, so subtracting 6 raises the player 6 ft.
    player_y = wrap_add(player_y, -START_HEIGHT_FEET);
    height_above_ground = height_above_terrain(player_x, player_y, player_z) - START_HEIGHT_FEET;

    set_up_ai_aircraft();
    set_up_player_state();
    set_up_stores();
    set_up_attitude_and_flows();
    set_up_mission_palette();
    clear_lamps_and_threat_flags();
}

void prepare_flight()
{
    reset_radio_messages();
    load_instructor_voice_path();
    reset_flight_state();

    // Must come before build_weapon_lists, which reads the stations the mission loaded.
    load_mission_and_world();

    build_weapon_lists();

    // The history starts with one entry holding the starting attitude and time.
    attitude_history = AttitudeHistory{};
    attitude_history.pitch[0] = player_pitch;
    attitude_history.heading[0] = player_heading;
    attitude_history.tick[0] = game_ticks.load();
    attitude_history.newest = 1;

    clear_slot_tables();
    clear_flight_model_terms();
    // Set up after the flight state so the first camera sees the loaded position.
    put_up_cockpit();

    draw_warning_lights();
    update_stores_selection();
    draw_ddi_page_frame(DDI_RIGHT);
    draw_ddi_page_frame(DDI_LEFT);
}
