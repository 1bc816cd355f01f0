// Pictures of the 3-D view of a generated world: render_scene [OUTPUT_DIR [GAME_DIR]].
// Each scene is drawn as the flight loop draws a frame (camera, sky, stars, cells, sky
// palette) and written as OUTPUT_DIR/<name>.png; every scene is drawn twice more to check
// that the same inputs give the same picture. The aircraft scenes add the player's F/A-18 in
// the outside views, wingmen, bandits near and far, and smoke trails (drawn over the frame).
// Exit status 1 when anything fails.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/config.h"
#include "core/player_state.h"
#include "platform/kit.h"
#include "platform/png_writer.h"
#include "render/camera_state.h"
#include "render/trail_puffs.h"
#include "sound/timer_hook.h"
#include "tools/render3d/scene.h"

namespace {

constexpr int32_t CELL = 8192;

// Places of the generated world, looked up on its map: a cell's centre (the first cell of a
// code, scanning x, then z), or for the hills the south-west corner of a flat cell with high
// ground to its north-east.
struct Places {
    int32_t hills_x, hills_z;
    int32_t town_x, town_z;
    int32_t home_x, home_z;
    int32_t crossing_x, crossing_z;
    int32_t rivers_x, rivers_z;
    int32_t fields_x, fields_z;
    int32_t pad_x, pad_z;
    int32_t radar_x, radar_z, compound_x, compound_z, bridge_x, bridge_z;
    int32_t stacks_x, stacks_z, site_v_x, site_v_z, trailer_x, trailer_z;
};

bool find_places(Places* p)
{
    uint8_t map[255 * 255];
    std::FILE* file = std::fopen("ascenery.dat", "rb");
    const bool read = file != nullptr && std::fread(map, 1, sizeof map, file) == sizeof map;
    if (file != nullptr) {
        std::fclose(file);
    }
    if (!read) {
        return false;
    }
    auto code = [&](int cx, int cz) { return map[64516 + 2 * cx - 510 * cz]; };
    auto height = [&](int i, int j) { return map[255 * (254 - 2 * j) + 2 * i] & 7; };
    bool found = true;
    auto centre_of = [&](uint8_t wanted, int32_t* x, int32_t* z) {
        for (int cx = 0; cx < 127; ++cx) {
            for (int cz = 0; cz < 127; ++cz) {
                if (code(cx, cz) == wanted) {
                    *x = cx * CELL + CELL / 2;
                    *z = cz * CELL + CELL / 2;
                    return;
                }
            }
        }
        found = false;
    };
    centre_of('W', &p->town_x, &p->town_z);
    p->town_x -= CELL / 2;
    p->town_z -= CELL / 2;
    centre_of('N', &p->home_x, &p->home_z);
    centre_of('2', &p->crossing_x, &p->crossing_z);
    centre_of('D', &p->rivers_x, &p->rivers_z);
    centre_of('*', &p->fields_x, &p->fields_z);
    p->fields_x += 4096;
    p->fields_z -= 6000;
    centre_of(']', &p->pad_x, &p->pad_z);
    centre_of('O', &p->radar_x, &p->radar_z);
    centre_of('T', &p->compound_x, &p->compound_z);
    centre_of('?', &p->bridge_x, &p->bridge_z);
    centre_of('P', &p->stacks_x, &p->stacks_z);
    centre_of('V', &p->site_v_x, &p->site_v_z);
    centre_of('Z', &p->trailer_x, &p->trailer_z);
    // The hills: the first flat corner with ground of 6 levels or more within six cells to its
    // north-east.
    for (int i = 0; i + 6 < 128; ++i) {
        for (int j = 0; j + 6 < 128; ++j) {
            int top = 0;
            for (int di = 1; di <= 6; ++di) {
                for (int dj = 1; dj <= 6; ++dj) {
                    top = std::max(top, height(i + di, j + dj));
                }
            }
            if (height(i, j) == 0 && top >= 6) {
                p->hills_x = i * CELL;
                p->hills_z = j * CELL;
                return found;
            }
        }
    }
    return false;
}

std::vector<Scene> scenes(const Places& p)
{
    const int32_t HILLS_X = p.hills_x, HILLS_Z = p.hills_z, HOME_X = p.home_x, HOME_Z = p.home_z;
    const int32_t CROSSING_X = p.crossing_x, CROSSING_Z = p.crossing_z, FIELDS_X = p.fields_x, FIELDS_Z = p.fields_z;
    return {
        // name, time, weather, haze, view, panel, x, y, z, heading, pitch, roll, detail, range, shading, blackout
        {"noon_clear_cockpit_panel", 3, 1, 1, VIEW_COCKPIT, 1, HILLS_X, -2500, HILLS_Z, 8192, -1200, 0, 3, 25, 1, 0},
        {"noon_clear_chase", 3, 1, 1, VIEW_CHASE, 0, HILLS_X, -2500, HILLS_Z, 8192, 0, 0, 3, 25, 1, 0},
        {"noon_clear_cockpit_banked", 3, 1, 2, VIEW_COCKPIT, 1, HILLS_X + 40000, -6000, HILLS_Z + 30000, 12000, -2500,
         5000, 3, 25, 1, 0},
        {"noon_clear_flat_near", 3, 1, 1, VIEW_COCKPIT, 0, HILLS_X, -700, HILLS_Z, 9000, -1500, 0, 3, 10, 0, 0},
        {"noon_overcast_cockpit", 3, 2, 2, VIEW_COCKPIT, 0, HILLS_X, -2500, HILLS_Z, 8192, -800, 0, 3, 25, 1, 0},
        {"noon_overcast_above_deck_orbit", 3, 2, 2, VIEW_ORBIT, 0, HILLS_X, -11000, HILLS_Z, 8192, -2000, 0, 3, 25, 1,
         0},
        {"dusk_clear_side", 5, 1, 2, VIEW_SIDE_A, 0, p.town_x, -1500, p.town_z, -4216, 0, 0, 3, 20, 1, 0},
        {"night_clear_cockpit", 6, 1, 1, VIEW_COCKPIT, 0, HILLS_X, -3000, HILLS_Z, -21220, 5000, 0, 3, 25, 1, 0},
        {"dawn_overcast_tower", 1, 2, 3, VIEW_TOWER, 0, HILLS_X, -250, HILLS_Z, 8192, 0, 0, 3, 25, 1, 0},
        {"dawn_clear_rear_detail2", 1, 1, 1, VIEW_REAR, 1, HILLS_X + 30000, -4000, HILLS_Z + 30000, -24000, 0, 0, 2, 15,
         1, 0},
        {"noon_clear_detail1_redout", 3, 1, 1, VIEW_RIGHT, 0, HILLS_X, -2500, HILLS_Z, 0, 0, 0, 1, 25, 1, -40},
        // Single sites of the showcase, low and close.
        {"noon_radar_site", 3, 1, 1, VIEW_COCKPIT, 0, p.radar_x + 300, -250, p.radar_z - 1800, -2000, -1200, 0, 3, 5, 1,
         0},
        {"night_compound_site", 6, 1, 1, VIEW_COCKPIT, 0, p.compound_x - 600, -300, p.compound_z - 1200, -1000, -2000,
         0, 3, 5, 1, 0},
        {"noon_truss_bridge", 3, 1, 1, VIEW_COCKPIT, 0, p.bridge_x + 600, -200, p.bridge_z - 900, -8000, -1500, 0, 3, 5,
         1, 0},
        {"noon_smokestacks", 3, 1, 1, VIEW_COCKPIT, 0, p.stacks_x - 380, -300, p.stacks_z - 700, -1000, -1200, 0, 3, 5,
         1, 0},
        {"night_site_v", 6, 1, 1, VIEW_COCKPIT, 0, p.site_v_x + 800, -300, p.site_v_z + 3000, 0, -3000, 0, 3, 5, 1, 0},
        {"noon_vehicle_with_trailer", 3, 1, 1, VIEW_COCKPIT, 0, p.trailer_x + 60, -30, p.trailer_z - 80, -4000, -2000,
         0, 3, 5, 1, 0},
        // Open country: the airbase, roads with traffic, rivers, fields, trees, clouds, the pad.
        {"scenery_airbase_noon", 3, 1, 1, VIEW_COCKPIT, 0, HOME_X + 3000, -1200, HOME_Z - 5000, -5600, -2000, 0, 3, 10,
         1, 0},
        {"scenery_airbase_night", 6, 1, 1, VIEW_COCKPIT, 0, HOME_X + 3000, -1200, HOME_Z - 5000, -5600, -2000, 0, 3, 10,
         1, 0},
        {"scenery_airbase_from_above", 3, 1, 1, VIEW_COCKPIT, 0, HOME_X, -4500, HOME_Z, 0, -16384, 0, 3, 5, 1, 0},
        {"scenery_hangars_low", 3, 1, 1, VIEW_COCKPIT, 0, HOME_X - 1250, -70, HOME_Z - 1250, -12000, -1200, 0, 3, 10, 1,
         0},
        {"scenery_tower_low", 3, 1, 1, VIEW_COCKPIT, 0, HOME_X + 384 + 170, -50, HOME_Z + 256 - 200, -6000, 0, 0, 3, 10,
         1, 0},
        {"scenery_diagonal_hangars", 3, 1, 1, VIEW_COCKPIT, 0, HOME_X - 1380 + 300, -150, HOME_Z - 600 - 300, -8192,
         -1800, 0, 3, 10, 1, 0},
        {"scenery_roads_noon", 3, 1, 1, VIEW_COCKPIT, 0, CROSSING_X, -22000, CROSSING_Z - 6000, 0, -12000, 0, 3, 10, 1,
         0},
        // Traffic at game tick 0: the vehicles stand at the ends of their cells, here two on the
        // south edge of the crossing's cell.
        {"scenery_road_traffic_noon", 3, 1, 1, VIEW_COCKPIT, 0, CROSSING_X - 70, -25, CROSSING_Z - 4096 - 160, 1500,
         -600, 0, 3, 10, 1, 0},
        {"scenery_road_traffic_night", 6, 1, 1, VIEW_COCKPIT, 0, CROSSING_X - 70, -25, CROSSING_Z - 4096 - 160, 1500,
         -600, 0, 3, 10, 1, 0},
        {"scenery_rivers", 3, 1, 1, VIEW_COCKPIT, 0, p.rivers_x, -22000, p.rivers_z - 6000, 0, -12000, 0, 3, 10, 1, 0},
        {"scenery_fields_trees", 3, 1, 1, VIEW_COCKPIT, 0, FIELDS_X, -600, FIELDS_Z + 3500, -3000, -2600, 0, 3, 10, 1,
         0},
        {"scenery_fields", 3, 1, 1, VIEW_COCKPIT, 0, FIELDS_X + 3 * CELL, -1500, FIELDS_Z + 2500, 0, -3000, 0, 3, 10, 1,
         0},
        {"scenery_clouds_below", 3, 1, 1, VIEW_COCKPIT, 0, FIELDS_X, -5000, FIELDS_Z, 0, 1800, 0, 3, 10, 1, 0},
        {"scenery_clouds_above", 3, 1, 1, VIEW_COCKPIT, 0, FIELDS_X, -12000, FIELDS_Z - 4000, 0, -3500, 0, 3, 10, 1, 0},
        {"scenery_marked_pad", 3, 1, 1, VIEW_COCKPIT, 0, p.pad_x - 500, -350, p.pad_z - 1000, 4500, -3000, 0, 3, 10, 1,
         0},
        {"scenery_eject", 3, 1, 1, VIEW_EJECT, 0, HOME_X + 2000, -900, HOME_Z - 3000, 0, 0, 0, 3, 10, 1, 0},
    };
}

// A scene with aircraft: the player's gear and afterburner, the aircraft detail, the orbit
// angle, and the aircraft around the player: none (0), wingmen, bandits and trails (1), or
// three bandits close ahead (2).
struct AircraftScene {
    Scene scene;
    int32_t gear;
    int32_t afterburner;
    int32_t detail;
    int32_t orbit;
    int32_t traffic;
};

std::vector<AircraftScene> aircraft_scenes(const Places& p)
{
    const int32_t HILLS_X = p.hills_x, HILLS_Z = p.hills_z;
    return {
        {{"aircraft_chase", 3, 1, 1, VIEW_CHASE, 0, HILLS_X, -2500, HILLS_Z, 8192, 0, 0, 3, 25, 1, 0}, 0, 100, 3, 0, 1},
        {{"aircraft_chase_banked_detail2", 3, 1, 1, VIEW_CHASE, 0, HILLS_X, -2500, HILLS_Z, 8192, 1500, -6000, 3, 25, 1,
          0},
         0,
         100,
         2,
         0,
         1},
        {{"aircraft_chase_detail1", 3, 1, 1, VIEW_CHASE, 0, HILLS_X, -2500, HILLS_Z, 8192, 1500, -6000, 3, 25, 1, 0},
         0,
         0,
         1,
         0,
         1},
        {{"aircraft_orbit_front_quarter", 3, 1, 1, VIEW_ORBIT, 0, HILLS_X, -2500, HILLS_Z, 8192, 0, 0, 3, 25, 1, 0},
         1,
         0,
         3,
         8192 + 3000,
         0},
        {{"aircraft_orbit_from_below", 3, 1, 1, VIEW_ORBIT, 0, HILLS_X, -2500, HILLS_Z, 8192, 0, 9000, 3, 25, 1, 0},
         1,
         100,
         3,
         -8192 - 4000,
         0},
        {{"aircraft_front", 5, 1, 2, VIEW_FRONT, 0, HILLS_X, -2500, HILLS_Z, 8192, 0, 0, 3, 25, 1, 0}, 0, 100, 3, 0, 0},
        {{"aircraft_side_gear", 3, 1, 1, VIEW_SIDE_A, 0, HILLS_X, -1500, HILLS_Z, 8192, -900, 0, 3, 25, 1, 0},
         1,
         0,
         3,
         0,
         0},
        {{"aircraft_side_b_afterburner", 3, 1, 1, VIEW_SIDE_B, 0, HILLS_X, -1500, HILLS_Z, 8192, 2000, 0, 3, 25, 1, 0},
         0,
         100,
         3,
         0,
         0},
        {{"aircraft_tower", 3, 1, 1, VIEW_TOWER, 0, HILLS_X, -250, HILLS_Z, 8192, 2500, 0, 3, 25, 1, 0},
         1,
         100,
         3,
         0,
         0},
        {{"aircraft_cockpit_bandits", 3, 1, 1, VIEW_COCKPIT, 0, HILLS_X, -2500, HILLS_Z, 8192, 0, 0, 3, 25, 1, 0},
         0,
         0,
         3,
         0,
         1},
        {{"aircraft_bandits_close", 3, 1, 1, VIEW_COCKPIT, 0, HILLS_X, -2500, HILLS_Z, 8192, 0, 0, 3, 25, 1, 0},
         0,
         0,
         3,
         0,
         2},
    };
}

// A record placed relative to the player: right, up and ahead in feet along the player's
// heading, with its own heading offset, pitch and roll.
void place_aircraft(int k, const Scene& s, int32_t right, int32_t up, int32_t ahead, int32_t heading_offset,
                    int32_t pitch, int32_t roll, int32_t afterburner, int32_t damaged)
{
    AiAircraftRecord& a = ai_aircraft[k];
    a = AiAircraftRecord{};
    const int32_t sh = sine_of(s.heading), ch = cosine_of(s.heading);
    a.active = 1;
    a.x = s.x + ((right * ch + ahead * sh) >> 14);
    a.z = s.z + ((ahead * ch - right * sh) >> 14);
    a.y = s.y - up;
    a.low = a.y > -100 ? 1 : 0;
    a.afterburner = afterburner;
    a.damage_state = damaged;
    a.heading = static_cast<int16_t>(s.heading + heading_offset);
    a.pitch = static_cast<int16_t>(pitch);
    a.roll = static_cast<int16_t>(roll);
    a.sin_heading = sine_of(a.heading);
    a.cos_heading = cosine_of(a.heading);
    a.sin_pitch = sine_of(a.pitch);
    a.cos_pitch = cosine_of(a.pitch);
    a.sin_roll = sine_of(a.roll);
    a.cos_roll = cosine_of(a.roll);
}

// Two wingmen beside and behind the player, three bandits ahead (near, at a mile and as a far
// point), a smoke trail behind the damaged bandit and a missile trail curving past.
void set_up_traffic(const AircraftScene& as)
{
    const Scene& s = as.scene;
    for (AiAircraftRecord& a : ai_aircraft) a = AiAircraftRecord{};
    reset_trail_puff_ring();
    if (!as.traffic) {
        return;
    }
    if (as.traffic == 2) {
        // Crossing with the gear down and the afterburner lit, head-on, and from below.
        place_aircraft(2, s, 25, 12, 140, 16384 + 4000, 0, 2500, 100, 0);
        ai_aircraft[2].low = 1;
        place_aircraft(3, s, -70, -5, 230, 32768 - 2500, -800, 0, 0, 0);
        place_aircraft(4, s, 60, 45, 330, -9000, 0, 30000, 100, 0);
        return;
    }
    place_aircraft(0, s, 160, 15, 180, 0, 0, 0, 0, 0);
    place_aircraft(1, s, -330, -40, 420, 0, 0, -3000, 100, 0);
    place_aircraft(2, s, 180, 90, 700, 16384 + 2000, 0, 5400, 100, 1);
    place_aircraft(3, s, -600, 250, 2600, 32768 - 3000, 1200, 0, 0, 0);
    place_aircraft(4, s, 2500, 800, 20000, 0, 0, 0, 0, 0);
    game_ticks = 200000;
    scenery_detail = 3;
    const AiAircraftRecord& b = ai_aircraft[2];
    for (int i = 0; i < 60; ++i) {
        // Behind the bandit along its heading, one puff every 40 ft, the older ones farther back.
        const int32_t back = 40 * (i + 1);
        add_aircraft_trail_puff(b.x - ((back * b.sin_heading) >> 14), b.y + i / 4,
                                b.z - ((back * b.cos_heading) >> 14));
        trail_puff_ring.birth_tick[trail_puff_ring.next_index == 0 ? 511 : trail_puff_ring.next_index - 1] =
            game_ticks - 20 * static_cast<uint32_t>(i);
    }
    const int32_t sh = sine_of(s.heading), ch = cosine_of(s.heading);
    for (int i = 0; i < 80; ++i) {
        // A missile trail from low on the left, curving up and away ahead.
        const int32_t right = -400 + 6 * i, ahead = 300 + 25 * i, up = -150 + (i * i) / 20;
        add_missile_trail_puff(s.x + ((right * ch + ahead * sh) >> 14), s.y - up,
                               s.z + ((ahead * ch - right * sh) >> 14));
    }
}

bool render_picture(const std::string& out, const char* name, void (*draw)(const void*), const void* what)
{
    std::vector<uint8_t> first(320 * 240 * 3), again(320 * 240 * 3);
    draw(what);   // the first frame settles the sky state
    draw(what);
    scene_picture(first.data());
    draw(what);
    scene_picture(again.data());
    const bool same = first == again;
    const std::string path = out + "/" + name + ".png";
    const bool written = write_png_rgb(path.c_str(), first.data(), 320, 240);
    std::printf("%-34s %s%s\n", name, written ? path.c_str() : "NOT WRITTEN",
                same ? "" : "  (differs when drawn again)");
    return written && same;
}

void draw_plain_scene(const void* what) { draw_scene_frame(*static_cast<const Scene*>(what)); }

void draw_aircraft_scene(const void* what)
{
    const AircraftScene& as = *static_cast<const AircraftScene*>(what);
    set_up_traffic(as);
    gear_down = as.gear;
    afterburner_left = afterburner_right = as.afterburner;
    aircraft_detail = as.detail;
    orbit_angle = static_cast<int16_t>(as.orbit);
    draw_scene_frame(as.scene);
    set_clip_rect(0, 319, 1, view_bottom_row);
    draw_trail_puffs();
    set_clip_rect(0, 319, 0, 239);
}

}   // namespace

int main(int argc, char** argv)
{
    const std::string out_dir = argc > 1 ? argv[1] : ".";
    const std::string game_dir = argc > 2 ? argv[2] : QZ_GAME_DIR;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) {
        return 1;
    }
    const std::string out = out_dir.empty() || out_dir[0] == '/' ? out_dir : std::string(cwd) + "/" + out_dir;
    if (!start_scene_machine(game_dir)) {
        std::fprintf(stderr, "render_scene: cannot enter %s\n", game_dir.c_str());
        return 1;
    }
    Places places{};
    if (!find_places(&places)) {
        std::fprintf(stderr, "render_scene: the world map lacks a place the scenes need\n");
        return 1;
    }
    int failures = 0;
    for (const Scene& scene : scenes(places)) {
        failures += render_picture(out, scene.name, draw_plain_scene, &scene) ? 0 : 1;
    }
    for (const AircraftScene& scene : aircraft_scenes(places)) {
        failures += render_picture(out, scene.scene.name, draw_aircraft_scene, &scene) ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
