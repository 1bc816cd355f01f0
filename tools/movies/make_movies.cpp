// Makes the four movies of the data set, intro.mov, takeoff1.mov, takeoff2.mov and landing.mov,
// by flying scripted flights over the generated world: a scripted pilot moves the controls,
// the game's own flight model flies the aircraft, the computer-flown wingmen fly themselves
// where a movie has them, and the game's flight recorder takes the snapshots. The movie's
// camera shots, the sounds that the game only logs with digital sound and the header are then
// written into the recorded snapshots. Everything runs on the virtual clock, so every run
// writes the same bytes.
//
//   make_movies GAME_DIRECTORY
//
// The generated maps and missions must be there already: the movies are flown at the home
// airbase, the airbase cell where the generated ground-start missions begin, with its runway
// placed as the airbase model lays it out. The flights stay clear of the terrain of both maps,
// since the game plays the take-off and landing movies over the map of the coming flight's
// time of day.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/ai_steering.h"
#include "core/angles.h"
#include "core/flight_model.h"
#include "core/frame_time.h"
#include "core/joystick_axes.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/world_map.h"
#include "platform/little_endian.h"
#include "platform/machine.h"
#include "render/camera_state.h"
#include "render/terrain_height.h"
#include "render/trail_puffs.h"
#include "replay/flight_recorder.h"
#include "replay/recording_files.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"
#include "tools/scripted_flight/scripted_flight.h"

namespace {

using namespace scripted_flight;

constexpr int32_t MOVIE_FRAME_TICKS = 4;   // 32 frames a second
constexpr uint32_t START_TICKS = 38400;    // the game clock at start-up
constexpr double TICKS_PER_SECOND = 128.0;
constexpr int32_t MAX_SNAPSHOTS = MAX_RECORDING_SNAPSHOTS - 1;   // a live ring's longest save
// The radio call comes a second into a movie, after its first snapshot (whose sounds no replay
// plays: they are those started before it).
constexpr int RADIO_FRAME = static_cast<int>(TICKS_PER_SECOND / MOVIE_FRAME_TICKS);

// The runway of the airbase model, in feet from the airbase cell's centre (x east, z north):
// the paved strip runs from x -192 to 0 and z -2,560 to 2,560 at sea level.
constexpr int32_t RUNWAY_CENTRE_X = -96;
constexpr int32_t RUNWAY_HALF_LENGTH = 2560;
constexpr int32_t RUNWAY_START_IN = 260;   // where a take-off begins, from the runway's end
constexpr uint8_t CELL_CODE_AIRBASE_A = 'M';
constexpr uint8_t CELL_CODE_AIRBASE_B = 'N';

constexpr int32_t MIN_CLEARANCE = 250;   // ft above the ground of both maps in the air
constexpr int32_t FREE_CAMERA_MIN_HEIGHT = 6;

uint8_t map_a[WORLD_MAP_BYTES];        // ascenery.dat (times of day 1 to 3)
uint8_t map_b[WORLD_MAP_BYTES];        // pscenery.dat (4 to 6)
uint8_t flight_map[WORLD_MAP_BYTES];   // the map the flight itself flies over

[[noreturn]] void fail(const char* what, const char* detail = "")
{
    std::fprintf(stderr, "make_movies: %s%s\n", what, detail);
    std::exit(1);
}

// The ground's height (ft above sea level) at a point, the higher of the two maps'.
int32_t ground_height(int32_t x, int32_t z)
{
    std::memcpy(world_map, map_a, WORLD_MAP_BYTES);
    const int32_t a = height_above_terrain(x, 0, z);
    std::memcpy(world_map, map_b, WORLD_MAP_BYTES);
    const int32_t b = height_above_terrain(x, 0, z);
    std::memcpy(world_map, flight_map, WORLD_MAP_BYTES);
    return std::max(-a, -b);
}

bool airbase_code(uint8_t code) { return code == CELL_CODE_AIRBASE_A || code == CELL_CODE_AIRBASE_B; }

struct Airbase {
    int32_t cx = -1, cz = -1;
    int32_t centre_x = 0, centre_z = 0;
    int32_t runway_x = 0;                   // the centre line
    int32_t south_end = 0, north_end = 0;   // z of the runway's ends
};

// The home airbase: the airbase cell, the same in both maps, where the first generated
// ground-start mission begins (the free flight, then the training and combat missions); else
// the first airbase cell of the map that both maps share.
Airbase find_home_airbase()
{
    load_world_map("ascenery.dat");
    std::memcpy(map_a, world_map, WORLD_MAP_BYTES);
    load_world_map("pscenery.dat");
    std::memcpy(map_b, world_map, WORLD_MAP_BYTES);
    auto shared_airbase = [](int32_t cx, int32_t cz) {
        if (cx < 0 || cx >= MAP_CELLS || cz < 0 || cz >= MAP_CELLS) {
            return false;
        }
        const int32_t offset = cell_code_offset(cx, cz);
        return airbase_code(map_a[offset]) && map_a[offset] == map_b[offset];
    };
    Airbase base;
    std::vector<std::string> missions = {"freeflig.mis"};
    for (int k = 1; k <= 8; ++k) {
        missions.push_back("training." + std::to_string(k));
    }
    for (int k = 1; k <= 20; ++k) {
        missions.push_back("combat." + std::to_string(k));
    }
    for (const std::string& name : missions) {
        if (load_ground_start(name.c_str()) && shared_airbase(player_x / MAP_CELL_FEET, player_z / MAP_CELL_FEET)) {
            base.cx = player_x / MAP_CELL_FEET;
            base.cz = player_z / MAP_CELL_FEET;
            break;
        }
    }
    for (int32_t cz = 0; cz < MAP_CELLS && base.cx < 0; ++cz) {
        for (int32_t cx = 0; cx < MAP_CELLS && base.cx < 0; ++cx) {
            if (shared_airbase(cx, cz)) {
                base.cx = cx;
                base.cz = cz;
            }
        }
    }
    if (base.cx < 0) {
        fail("no airbase cell that both maps share");
    }
    base.centre_x = base.cx * MAP_CELL_FEET + MAP_CELL_FEET / 2;
    base.centre_z = base.cz * MAP_CELL_FEET + MAP_CELL_FEET / 2;
    base.runway_x = base.centre_x + RUNWAY_CENTRE_X;
    base.south_end = base.centre_z - RUNWAY_HALF_LENGTH;
    base.north_end = base.centre_z + RUNWAY_HALF_LENGTH;
    return base;
}

// --- the flight ---------------------------------------------------------------------------------

void set_position(int32_t x, int32_t y, int32_t z)
{
    player_x = x;
    player_y = y;
    player_z = z;
    player_x_fine = 16 * x;
    player_y_fine = 16 * y;
    player_z_fine = 16 * z;
}

// A generated ground-start mission loaded as the game loads it (world, stores, fuel, the
// computer-flown aircraft), with every computer-flown aircraft grounded, the clock at its
// start-up value and the radio quiet.
void load_movie_world(const char* mission)
{
    reset_ai_aircraft();
    reset_flight_recorder();
    reset_trail_puff_ring();
    reset_radio_messages();
    if (!load_ground_start(mission)) {
        fail("no ground-start mission ", mission);
    }
    std::memcpy(flight_map, world_map, WORLD_MAP_BYTES);
    game_ticks = START_TICKS;
    last_frame_tick = game_ticks;
    frame_ticks = frame_clock_ticks = MOVIE_FRAME_TICKS;
    view_mode = VIEW_CHASE;
    for (AiAircraftRecord& a : ai_aircraft) {
        a.active = 0;
        a.distance = INT32_MAX;   // far away: nobody engages
    }
}

// The player's aircraft standing at one end of the runway, facing along it.
void stand_on_runway(const Airbase& base, bool northbound)
{
    const int32_t y = player_y;   // on the wheels, as the mission put it
    set_position(base.runway_x, y, northbound ? base.south_end + RUNWAY_START_IN : base.north_end - RUNWAY_START_IN);
    player_heading = northbound ? 0 : -32768;
    player_pitch = player_roll = 0;
    recompute_attitude_terms();
    airspeed = airspeed_fine = 0;
    gear_down = brakes_on = on_ground = touchdown_ok = 1;
    flaps_down = 0;
    left_home_cell = 0;
}

// A computer-flown aircraft standing on the runway, `behind` ft behind the player's aircraft
// and `right` ft to its right, facing the same way.
void stand_wingman(int k, int32_t behind, int32_t right)
{
    AiAircraftRecord& a = ai_aircraft[k];
    const int64_t sh = sin_heading, ch = cos_heading;
    a = AiAircraftRecord{};
    a.active = 1;
    a.x = player_x + static_cast<int32_t>((-behind * sh + right * ch) >> 14);
    a.z = player_z + static_cast<int32_t>((-behind * ch - right * sh) >> 14);
    a.y = player_y;
    a.heading = player_heading;
    a.low = 1;
    a.target = AI_TARGET_WAYPOINT;
    a.fine_x = 16 * a.x;
    a.fine_y = 16 * a.y;
    a.fine_z = 16 * a.z;
    a.sin_heading = sine_of(a.heading);
    a.cos_heading = cosine_of(a.heading);
    a.cos_pitch = a.cos_roll = 16384;
    a.missile.kind = 0;
    ai_missiles_left[k] = 0;
}

// A computer-flown aircraft flying in formation: at a fixed place beside and behind the
// player's aircraft in its heading's frame, with its attitude, speed and roll rate.
void keep_formation(int k, int32_t behind, int32_t right)
{
    AiAircraftRecord& a = ai_aircraft[k];
    const int64_t sh = sin_heading, ch = cos_heading;
    a.active = 1;
    a.x = player_x + static_cast<int32_t>((-behind * sh + right * ch) >> 14);
    a.z = player_z + static_cast<int32_t>((-behind * ch - right * sh) >> 14);
    a.y = player_y;
    a.pitch = player_pitch;
    a.roll = player_roll;
    a.heading = player_heading;
    a.roll_rate = roll_rate;
    a.speed = airspeed;
    a.afterburner = afterburner_left;
    a.low = a.y > -100 ? 1 : 0;
    a.sin_heading = sin_heading;
    a.cos_heading = cos_heading;
    a.sin_pitch = sin_pitch;
    a.cos_pitch = cos_pitch;
    a.sin_roll = sin_roll;
    a.cos_roll = cos_roll;
}

// A straight-ahead waypoint for the computer-flown wingmen to climb out toward.
void waypoint_ahead(int32_t distance)
{
    waypoint_count = 1;
    current_waypoint = 0;
    waypoint_x[0] = player_x + static_cast<int32_t>((int64_t(distance) * sin_heading) >> 14);
    waypoint_z[0] = player_z + static_cast<int32_t>((int64_t(distance) * cos_heading) >> 14);
    std::snprintf(waypoint_name[0], sizeof waypoint_name[0], "%s", "NAV");
}

// The recorder started as the flight loop starts it, and the snapshots it takes.
class Recording {
public:
    void start()
    {
        start_flight_recorder();
        if (newest_slot != 0) {
            snapshots.push_back(snapshot_ring[newest_slot]);
        }
    }

    // What a frame's sounds would have left in the log with digital sound.
    void log_sound(int slot) { slot_play_log[slot] = PLAY_ONCE; }

    void take()
    {
        const int32_t before = newest_slot;
        record_flight_snapshot();
        if (newest_slot != before) {
            snapshots.push_back(snapshot_ring[newest_slot]);
        }
    }

    std::vector<FlightSnapshot> snapshots;
};

// One frame of the flight: the pilot's hands, the aircraft, the computer-flown aircraft, the
// recorder. Sounds of the gear, flaps and wheels go into the log as the game plays them.
void fly_one_frame(Recording& rec, const std::function<void()>& pilot, bool wingmen_fly_themselves,
                   const std::function<void()>& formation)
{
    const int32_t gear_before = gear_down, flaps_before = flaps_down, ground_before = on_ground;
    pilot();
    if (gear_down != gear_before) {
        rec.log_sound(SFX_GEAR);
    }
    if (flaps_down != flaps_before) {
        rec.log_sound(SFX_FLAPS);
    }
    frame_ticks = frame_clock_ticks = MOVIE_FRAME_TICKS;
    game_ticks += MOVIE_FRAME_TICKS;
    last_frame_tick = game_ticks;
    update_player_flight_model();
    if (on_ground && !ground_before) {
        rec.log_sound(SFX_TOUCHDOWN);
    }
    if (crashed) {
        fail("a movie flight crashed");
    }
    if (wingmen_fly_themselves) {
        update_ai_aircraft();
    }
    if (formation) {
        formation();
    }
    rec.take();
}

// --- the pilot's techniques -----------------------------------------------------------------------

// The ground under the path ahead (this point and 2, 4 and 8 seconds on), both maps.
int32_t ground_ahead()
{
    int32_t high = ground_height(player_x, player_z);
    for (int s : {2, 4, 8}) {
        const int64_t reach = int64_t(airspeed) * s;
        high = std::max(high, ground_height(player_x + static_cast<int32_t>((reach * sin_heading) >> 14),
                                            player_z + static_cast<int32_t>((reach * cos_heading) >> 14)));
    }
    return high;
}

// A path angle toward a height above sea level, never below MIN_CLEARANCE over the ground ahead.
double path_for_height(double target)
{
    return path_for_altitude(std::max(target, double(ground_ahead() + MIN_CLEARANCE)));
}

double heading_units(double degrees) { return degrees * UNITS_PER_DEGREE; }

// The take-off roll, rotation at 300 ft/s and the climb-out at `climb_degrees`; the gear comes
// up at 60 ft. Full afterburner until `burner_until` ft/s.
void take_off(double climb_degrees, double burner_until, double heading, double bank_limit_degrees)
{
    brakes_on = 0;
    if (on_ground || altitude() < 60) {
        set_engines(100, 100);
        steer(airspeed >= 300 ? climb_degrees * UNITS_PER_DEGREE : 0, 0);
        if (airspeed < 300) {
            pitch_command = 0;
        }
        return;
    }
    gear_down = 0;
    set_engines(100, airspeed < burner_until ? 100 : 0);
    const double bank =
        std::clamp(bank_toward(heading), -heading_units(bank_limit_degrees), heading_units(bank_limit_degrees));
    steer(climb_degrees * UNITS_PER_DEGREE, altitude() > 600 ? bank : 0);
}

// An approach along the runway's centre line on a 3° glide path to an aim point, with gear and
// flaps down, a flare at the end and the brakes on the ground.
void approach(const Airbase& base, bool northbound, double aim_z)
{
    if (on_ground) {
        set_engines(0, 0);
        brakes_on = 1;
        pitch_command = roll_command = 0;
        return;
    }
    const double sign = northbound ? 1 : -1;
    const double distance = std::max((aim_z - player_z) * sign, 0.0);
    const double off_line = player_x - base.runway_x;
    const double toward = northbound ? 0 : -32768;
    const double correction = std::clamp(off_line * 2.0, -heading_units(30), heading_units(30));
    const double heading = toward - sign * correction;
    gear_down = 1;
    flaps_down = 1;
    hold_speed(290);
    const double glide = distance * std::tan(3.0 * M_PI / 180.0) + 6;
    double path = std::clamp(path_for_altitude(glide) - heading_units(3), -heading_units(6), 0.0);
    if (altitude() < 40) {
        path = -heading_units(1);   // the flare
    }
    const double max_bank = heading_units(altitude() < 300 ? 5 : 20);
    steer(path, std::clamp(bank_toward(heading), -max_bank, max_bank));
}

// --- the movie file -------------------------------------------------------------------------------

// A camera shot: from `from_s` seconds after the movie's first snapshot on, the view and its
// look angles and free-camera position.
struct Shot {
    double from_s;
    int32_t view;
    int16_t look_pitch = 0, look_yaw = 0;
    int32_t x = 0, y = 0, z = 0;
};

struct Movie {
    const char* file;
    int32_t time_of_day, weather;
    uint8_t haze;
};

// Writes snapshots [first, first + count) as the movie: each snapshot carries the shot that
// governs the time from the snapshot before it; then checks the file as the game loads it.
void write_movie(const Movie& m, const std::vector<FlightSnapshot>& taken, size_t first, size_t count,
                 const std::vector<Shot>& shots)
{
    if (count < 3 || count > static_cast<size_t>(MAX_SNAPSHOTS) || first + count > taken.size()) {
        fail("a movie's snapshots do not fit: ", m.file);
    }
    std::vector<FlightSnapshot> out(taken.begin() + static_cast<std::ptrdiff_t>(first),
                                    taken.begin() + static_cast<std::ptrdiff_t>(first + count));
    const uint32_t t0 = out[0].tick;
    for (size_t k = 0; k < out.size(); ++k) {
        FlightSnapshot& s = out[k];
        const double start_s = k == 0 ? 0 : (out[k - 1].tick - t0) / TICKS_PER_SECOND;
        const Shot* shot = &shots.front();
        for (const Shot& candidate : shots) {
            if (candidate.from_s <= start_s) {
                shot = &candidate;
            }
        }
        s.view = shot->view;
        s.look_pitch = shot->look_pitch;
        s.look_yaw = shot->look_yaw;
        s.camera_x = shot->x;
        s.camera_y = shot->y;
        s.camera_z = shot->z;
        // In the air the aircraft stays clear of both maps' ground.
        if (s.player_x < 0 || s.player_z < 0 || s.player_x >= MAP_CELLS * MAP_CELL_FEET ||
            s.player_z >= MAP_CELLS * MAP_CELL_FEET || -s.player_y < ground_height(s.player_x, s.player_z)) {
            fail("a movie flight leaves the map or goes below the ground: ", m.file);
        }
        if (shot->view == VIEW_REPLAY_FREE_CAMERA &&
            -shot->y < ground_height(shot->x, shot->z) + FREE_CAMERA_MIN_HEIGHT) {
            fail("a free camera stands below the ground: ", m.file);
        }
    }

    const std::string temporary = std::string(m.file) + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr) {
        fail("cannot create ", temporary.c_str());
    }
    uint8_t header[RECORDING_HEADER_BYTES];
    store_le32(header, 0, static_cast<uint32_t>(out.size()));
    store_le32(header, 4, static_cast<uint32_t>(m.time_of_day));
    store_le32(header, 8, static_cast<uint32_t>(m.weather));
    header[12] = m.haze;
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    static uint8_t bytes[SNAPSHOT_BYTES];
    for (const FlightSnapshot& s : out) {
        encode_snapshot(s, bytes);
        ok = ok && std::fwrite(bytes, 1, SNAPSHOT_BYTES, f) == SNAPSHOT_BYTES;
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), m.file) != 0) {
        fail("cannot write ", m.file);
    }
    int32_t first_slot = 0, last_slot = 0;
    if (load_recording(m.file, &first_slot, &last_slot) == 0) {
        fail("the game refuses the movie ", m.file);
    }
    std::printf("%s: %zu snapshots, %.1f s\n", m.file, out.size(),
                (out[out.size() - 3].tick - out[0].tick) / TICKS_PER_SECOND);
}

// The free camera at a point (at least 6 ft above the ground of both maps), looking at
// another.
Shot free_camera_looking(double from_s, int32_t x, int32_t y, int32_t z, int32_t look_x, int32_t look_y, int32_t look_z)
{
    Shot s{from_s, VIEW_REPLAY_FREE_CAMERA};
    s.x = x;
    s.z = z;
    s.y = std::min(y, -(ground_height(x, z) + FREE_CAMERA_MIN_HEIGHT));
    const int32_t dx = look_x - x, dz = look_z - z;
    const int32_t horizontal = static_cast<int32_t>(std::hypot(double(dx), double(dz)));
    s.look_yaw = static_cast<int16_t>(angle_of(dx, dz));
    s.look_pitch = static_cast<int16_t>(angle_of(s.y - look_y, horizontal));   // up is positive
    return s;
}

// The snapshot closest to a time after the first one.
size_t snapshot_at(const std::vector<FlightSnapshot>& taken, size_t first, double seconds)
{
    const uint32_t want = taken[first].tick + static_cast<uint32_t>(seconds * TICKS_PER_SECOND);
    size_t k = first;
    while (k + 1 < taken.size() && taken[k + 1].tick <= want) {
        ++k;
    }
    return k;
}

// --- the four movies --------------------------------------------------------------------------------

// Seconds from a movie's first snapshot to a moment of its flight (a game_ticks value).
double seconds_after(const FlightSnapshot& first, uint32_t tick)
{
    return (double(tick) - first.tick) / TICKS_PER_SECOND;
}

size_t ring_length(const Recording& rec) { return std::min(rec.snapshots.size(), static_cast<size_t>(MAX_SNAPSHOTS)); }

// A single aircraft takes off northbound, lifts off, raises the gear and climbs away in a
// gentle right turn.
void make_takeoff1(const Airbase& base)
{
    load_movie_world("training.1");
    stand_on_runway(base, true);
    Recording rec;
    rec.start();
    uint32_t lift_off = 0;
    const int frames = static_cast<int>(60 * TICKS_PER_SECOND / MOVIE_FRAME_TICKS);
    for (int f = 0; f < frames; ++f) {
        if (f == RADIO_FRAME) {
            request_radio_message(RADIO_TAKEOFF_CLEARANCE);
        }
        fly_one_frame(
            rec, [&] { take_off(12, 520, heading_units(35), 25); }, false, nullptr);
        if (lift_off == 0 && !on_ground) {
            lift_off = game_ticks;
        }
    }
    const FlightSnapshot& t0 = rec.snapshots.front();
    const double lift_s = seconds_after(t0, lift_off);
    const std::vector<Shot> shots = {
        {0, VIEW_SIDE_B},           // the aircraft on the runway from its left
        {5, VIEW_CHASE},            // the roll
        {lift_s - 4, VIEW_TOWER},   // past the camera at lift-off
        {lift_s + 6, VIEW_SIDE_A}, {lift_s + 14, VIEW_FRONT}, {lift_s + 22, VIEW_CHASE},   // climbing away
    };
    write_movie({"takeoff1.mov", 3, 1, 1}, rec.snapshots, 0, ring_length(rec), shots);
}

// The leader and both wingmen take off southbound, the wingmen flown by the game's own
// computer pilots from their places behind the leader.
void make_takeoff2(const Airbase& base)
{
    load_movie_world("combat.2");
    stand_on_runway(base, false);
    stand_wingman(0, 320, -40);
    stand_wingman(1, 640, 40);
    waypoint_ahead(120000);
    locked_aircraft = 0;   // the to-target view looks back at wingman 0
    Recording rec;
    rec.start();
    uint32_t lift_off = 0, wingman_up = 0;
    const int frames = static_cast<int>(60 * TICKS_PER_SECOND / MOVIE_FRAME_TICKS);
    for (int f = 0; f < frames; ++f) {
        if (f == RADIO_FRAME) {
            request_radio_message(RADIO_TAKEOFF_CLEARANCE);
        }
        fly_one_frame(
            rec, [&] { take_off(10, 480, -32768, 0); }, true, nullptr);
        if (lift_off == 0 && !on_ground) {
            lift_off = game_ticks;
        }
        if (wingman_up == 0 && ai_aircraft[0].y < -60) {
            wingman_up = game_ticks;
        }
    }
    if (wingman_up == 0) {
        fail("wingman 0 did not take off");
    }
    const FlightSnapshot& t0 = rec.snapshots.front();
    const double lift_s = seconds_after(t0, lift_off);
    const double wingman_s = seconds_after(t0, wingman_up);
    const std::vector<Shot> shots = {
        {0, VIEW_FRONT},   // the flight lined up on the runway
        {6, VIEW_SIDE_A},
        {lift_s - 4, VIEW_TOWER},                                // the leader lifts off past the camera
        {std::max(lift_s + 5, wingman_s + 1), VIEW_TO_TARGET},   // over the leader's shoulder at wingman 0
        {wingman_s + 14, VIEW_CHASE},
    };
    write_movie({"takeoff2.mov", 3, 1, 1}, rec.snapshots, 0, ring_length(rec), shots);
}

// A northbound approach on the glide path, touchdown and roll-out to a stop.
void make_landing(const Airbase& base)
{
    load_movie_world("training.1");
    const double aim_z = base.south_end + 1000;
    const double start_distance = 13500;
    const double height = start_distance * std::tan(3.0 * M_PI / 180.0) + 6;
    set_position(base.runway_x, -static_cast<int32_t>(height), static_cast<int32_t>(aim_z - start_distance));
    player_heading = 0;
    player_pitch = static_cast<int16_t>(heading_units(1));
    player_roll = 0;
    recompute_attitude_terms();
    airspeed = 300;
    airspeed_fine = 300 * 256;
    gear_down = flaps_down = 1;
    brakes_on = on_ground = 0;
    touchdown_ok = 1;
    left_home_cell = 1;
    set_engines(40, 0);
    Recording rec;
    rec.start();
    uint32_t touchdown = 0;
    int stopped_frames = 0;
    const int limit = static_cast<int>(90 * TICKS_PER_SECOND / MOVIE_FRAME_TICKS);
    for (int f = 0; f < limit && stopped_frames < static_cast<int>(4 * TICKS_PER_SECOND / MOVIE_FRAME_TICKS); ++f) {
        if (f == RADIO_FRAME) {
            request_radio_message(RADIO_LANDING_CLEARANCE);
        }
        fly_one_frame(
            rec, [&] { approach(base, true, aim_z); }, false, nullptr);
        if (touchdown == 0 && on_ground) {
            touchdown = game_ticks;
        }
        if (on_ground && airspeed == 0) {
            ++stopped_frames;
        }
    }
    if (!on_ground || airspeed != 0) {
        fail("the landing flight did not come to a stop");
    }
    const size_t count = ring_length(rec);
    const size_t first = rec.snapshots.size() - count;
    const FlightSnapshot& t0 = rec.snapshots[first];
    const double touch_s = seconds_after(t0, touchdown);
    const std::vector<Shot> shots = {
        {0, VIEW_CHASE},   // on the glide path, the runway ahead
        {touch_s - 28, VIEW_SIDE_A},
        {touch_s - 20, VIEW_FRONT},
        {touch_s - 8, VIEW_TOWER},    // over the threshold, past the camera
        {touch_s + 3, VIEW_SIDE_B},   // the roll-out
        {touch_s + 10, VIEW_CHASE},
    };
    write_movie({"landing.mov", 3, 1, 1}, rec.snapshots, first, count, shots);
}

// The intro: a flight of three in a low pass along the home airbase's runway, rolling over it,
// then a climbing turn away on afterburner; shown from the front, chase, tower, side,
// look-around and orbit cameras and from a free camera beside the flight's path.
void make_intro(const Airbase& base)
{
    load_movie_world("training.1");
    const double pass_height = 350;
    const double start_z = base.south_end - 12500;
    set_position(base.runway_x, -static_cast<int32_t>(pass_height + 100), static_cast<int32_t>(start_z));
    player_heading = 0;
    player_pitch = player_roll = 0;
    recompute_attitude_terms();
    airspeed = 560;
    airspeed_fine = 560 * 256;
    gear_down = flaps_down = brakes_on = on_ground = 0;
    left_home_cell = 1;
    auto formation = [] {
        keep_formation(0, 90, -70);
        keep_formation(1, 90, 70);
    };
    formation();
    Recording rec;
    rec.start();

    enum Stage { RUN_IN, ROLL, PULL_UP, AWAY };
    Stage stage = RUN_IN;
    double rolled = 0;
    int16_t last_roll = 0;
    uint32_t roll_tick = 0, pull_tick = 0;
    const double roll_from_z = base.south_end + 900;
    auto pilot = [&] {
        switch (stage) {
        case RUN_IN:
            hold_speed(560);
            steer(path_for_height(pass_height), bank_toward(0));
            if (player_z >= roll_from_z) {
                stage = ROLL;
                roll_tick = game_ticks;
                last_roll = player_roll;
            }
            break;
        case ROLL:
            // A full aileron roll, holding the height.
            hold_speed(560);
            steer(path_for_height(pass_height), 0);
            roll_command = 256;
            rolled += wrap_units(player_roll - last_roll);
            last_roll = player_roll;
            if (rolled >= 65536 - heading_units(30)) {
                stage = PULL_UP;
                pull_tick = game_ticks;
            }
            break;
        case PULL_UP:
            set_engines(100, 100);
            steer(heading_units(25), 0);
            if (player_pitch > heading_units(18)) {
                stage = AWAY;
            }
            break;
        case AWAY:
            set_engines(100, 100);
            steer(heading_units(18), -heading_units(50));
            break;
        }
    };
    const int frames = static_cast<int>(70 * TICKS_PER_SECOND / MOVIE_FRAME_TICKS);
    for (int f = 0; f < frames; ++f) {
        fly_one_frame(rec, pilot, false, formation);
    }
    if (pull_tick == 0) {
        fail("the intro flight did not finish its roll");
    }
    const FlightSnapshot& t0 = rec.snapshots.front();
    const double roll_s = seconds_after(t0, roll_tick);
    const double pull_s = seconds_after(t0, pull_tick);
    // The free camera waits beside the flight's path a few seconds ahead, looking back along
    // it, so that the flight comes at it and passes close by.
    const double free_from = pull_s + 17;
    const FlightSnapshot& from = rec.snapshots[snapshot_at(rec.snapshots, 0, free_from)];
    const FlightSnapshot& ahead = rec.snapshots[snapshot_at(rec.snapshots, 0, free_from + 3)];
    const int32_t across_x = static_cast<int32_t>((int64_t(cosine_of(ahead.player_heading)) * 90) >> 14);
    const int32_t across_z = static_cast<int32_t>((int64_t(-sine_of(ahead.player_heading)) * 90) >> 14);
    const std::vector<Shot> shots = {
        {0, VIEW_FRONT},             // the flight low over the country
        {roll_s - 15, VIEW_CHASE},   // toward the airbase
        {roll_s - 6, VIEW_TOWER},    // the flight rushes past
        {roll_s - 1, VIEW_SIDE_A},   // the roll over the runway
        {pull_s + 2, VIEW_REPLAY_LOOK_AROUND, -2000, static_cast<int16_t>(heading_units(140))},
        {pull_s + 8, VIEW_ORBIT},
        free_camera_looking(free_from, ahead.player_x + across_x, ahead.player_y - 40, ahead.player_z + across_z,
                            from.player_x, from.player_y, from.player_z),
        {free_from + 4, VIEW_CHASE},
    };
    write_movie({"intro.mov", 3, 1, 1}, rec.snapshots, 0, ring_length(rec), shots);
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_movies GAME_DIRECTORY\n");
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        fail("cannot enter the game directory ", argv[1]);
    }
    machine_start_virtual_for_tests();
    reset_camera_state();
    reset_flight_shared_state();
    const Airbase base = find_home_airbase();
    std::printf("home airbase: cell (%d, %d)\n", base.cx, base.cz);
    make_intro(base);
    make_takeoff1(base);
    make_takeoff2(base);
    make_landing(base);
    return 0;
}
