// replay_frame: draws a recording or movie at a replay time from a replay camera into a PNG
// file, as the replay shows it: the 3-D view above the panel, or a movie's view between its
// black bands. Runs headless in the game directory (the current directory), which holds the
// recording.
//
//   replay_frame RECORDING TIME VIEW OUT.png [movie] [ARGS]
//     TIME  seconds after the first playable snapshot (12.5), or a tick with a leading '#'
//     VIEW  chase front right left tower orbit from to look free cockpit, or a view number
//     look: ARGS = look pitch and yaw (binary angles); free: x y z pitch yaw (feet, angles)
//     movie: the movie's layout, and the view its directives choose (VIEW is ignored)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/frame_time.h"
#include "core/interface_bitmaps.h"
#include "core/player_state.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/png_writer.h"
#include "platform/video.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/polygon_model.h"
#include "render/rasteriser.h"
#include "replay/flight_recorder.h"
#include "replay/recording_files.h"
#include "replay/replay_camera.h"
#include "replay/replay_panel.h"
#include "replay/replay_player.h"
#include "replay/replay_state.h"
#include "replay/world_rebuild.h"
#include "sound/timer_hook.h"

namespace {

struct ViewName {
    const char* name;
    int32_t view;
    int32_t button;   // the panel button lit for it
};
const ViewName VIEWS[] = {
    {"chase", VIEW_CHASE, PANEL_BUTTON_CHASE},
    {"front", VIEW_FRONT, PANEL_BUTTON_FRONT},
    {"right", VIEW_SIDE_A, PANEL_BUTTON_SIDE_A},
    {"left", VIEW_SIDE_B, PANEL_BUTTON_SIDE_B},
    {"tower", VIEW_TOWER, PANEL_BUTTON_TOWER},
    {"orbit", VIEW_ORBIT, PANEL_BUTTON_ORBIT},
    {"from", VIEW_FROM_TARGET, PANEL_BUTTON_FROM_TARGET},
    {"to", VIEW_TO_TARGET, PANEL_BUTTON_TO_TARGET},
    {"look", VIEW_REPLAY_LOOK_AROUND, PANEL_BUTTON_LOOK_AROUND},
    {"free", VIEW_REPLAY_FREE_CAMERA, PANEL_BUTTON_FREE_CAMERA},
    {"cockpit", VIEW_COCKPIT, -1},
};

int usage()
{
    std::fprintf(stderr,
                 "usage: replay_frame RECORDING TIME VIEW OUT.png [movie] [look: PITCH YAW | free: X Y Z PITCH YAW]\n"
                 "  TIME: seconds after the first playable snapshot, or #TICK\n"
                 "  VIEW: chase front right left tower orbit from to look free cockpit, or a number\n");
    return 2;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        return usage();
    }
    std::vector<std::string> extra(argv + 5, argv + argc);
    const bool movie = !extra.empty() && extra[0] == "movie";
    if (movie) {
        extra.erase(extra.begin());
    }
    int32_t view = -100;
    for (const ViewName& v : VIEWS) {
        if (std::strcmp(argv[3], v.name) == 0) {
            view = v.view;
        }
    }
    if (view == -100) {
        char* end = nullptr;
        view = static_cast<int32_t>(std::strtol(argv[3], &end, 10));
        if (end == argv[3] || *end != '\0') {
            return usage();
        }
    }

    machine_start_virtual_for_tests();
    reset_config_defaults();   // the scenery settings a fresh installation replays with
    set_video_mode(22);
    init_polygon_filler();
    set_clip_rect(0, 319, 0, 239);
    cut_interface_bitmaps();
    load_aircraft_model("f-18.3dm");

    if (load_recording(argv[1], &first_playable, &last_playable) == 0) {
        std::fprintf(stderr, "replay_frame: %s is not a recording that loads\n", argv[1]);
        return 1;
    }
    std::snprintf(recording_file_name, sizeof recording_file_name, "%s", argv[1]);
    for (char* c = recording_file_name; *c != '\0'; ++c) {
        *c = static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
    }
    const uint32_t first_tick = snapshot_ring[first_playable].tick;
    const uint32_t last_tick = snapshot_ring[last_playable].tick;
    uint32_t t = first_tick;
    if (argv[2][0] == '#') {
        t = static_cast<uint32_t>(std::strtoul(argv[2] + 1, nullptr, 10));
    } else {
        t = first_tick + static_cast<uint32_t>(std::strtod(argv[2], nullptr) * 128.0);
    }
    t = t < first_tick ? first_tick : (t > last_tick ? last_tick : t);

    replay_active = 1;
    replay_mode = movie ? REPLAY_MOVIE : REPLAY_LOAD;
    playback_state = PLAYBACK_PAUSE;
    last_sound_snapshot = last_directive_snapshot = -1;
    frame_ticks = 0;   // the orbits stand where they are put
    blackout_level = 0;
    set_scenery_and_palette_for_settings();
    set_up_replay_pages();
    set_color(0);
    draw_filled_rect(0, 319, 0, 239);
    // A first pass restores the aircraft, from which the panel's buttons set up their cameras.
    view_mode = VIEW_CHASE;
    game_ticks.store(t);   // the clock shows the replay time, as in the replay itself
    rebuild_world_at_time(t);
    if (!movie) {
        view_mode = view;
        if (view == VIEW_TOWER) {
            place_tower_camera();
        } else if (view == VIEW_ORBIT) {
            orbit_angle = static_cast<int16_t>(player_heading + 16384);
        } else if (view == VIEW_REPLAY_LOOK_AROUND && extra.size() >= 2) {
            look_pitch = static_cast<int16_t>(std::atoi(extra[0].c_str()));
            look_yaw = static_cast<int16_t>(std::atoi(extra[1].c_str()));
        } else if (view == VIEW_REPLAY_FREE_CAMERA) {
            free_camera_x = player_x;
            free_camera_y = player_y;
            free_camera_z = player_z - 65;
            if (extra.size() >= 5) {
                free_camera_x = std::atoi(extra[0].c_str());
                free_camera_y = std::atoi(extra[1].c_str());
                free_camera_z = std::atoi(extra[2].c_str());
                look_pitch = static_cast<int16_t>(std::atoi(extra[3].c_str()));
                look_yaw = static_cast<int16_t>(std::atoi(extra[4].c_str()));
            }
        }
    }
    last_directive_snapshot = -1;
    if (movie) {
        // A movie takes its directives in order, as it plays: a tower shot places its tower
        // where the shot begins, not at the time drawn.
        for (int32_t s = first_playable; s != last_playable && snapshot_ring[(s + 1) % RECORDER_SLOTS].tick <= t;
             s = (s + 1) % RECORDER_SLOTS) {
            game_ticks.store(snapshot_ring[s].tick);
            rebuild_world_at_time(snapshot_ring[s].tick);
        }
        game_ticks.store(t);
    }
    set_color(0);
    draw_filled_rect(0, 319, 0, 239);
    rebuild_world_at_time(t);
    update_sky_palette();
    set_clip_rect(0, 319, 0, 239);
    if (movie) {
        set_color(0);
        draw_filled_rect(0, 319, 0, 30);
        draw_filled_rect(0, 319, 210, 239);
    } else {
        draw_replay_panel_boxes(t, first_tick, last_tick);
        show_panel_button_pressed(PANEL_BUTTON_EXIT);
        show_panel_button_pressed(PANEL_BUTTON_PAUSE);
        for (const ViewName& v : VIEWS) {
            if (v.view == view_mode && v.button >= 0) {
                show_panel_button_pressed(v.button);
            }
        }
    }

    std::printf("%s: tick %u (%.2f s of %.2f), view %d, player %d %d %d\n", argv[1], t, (t - first_tick) / 128.0,
                (last_tick - first_tick) / 128.0, view_mode, player_x, player_y, player_z);
    video.visual_page = 1;
    std::vector<uint8_t> rgb(320 * 240 * 3);
    video_render_rgb(rgb.data());
    if (!write_png_rgb(argv[4], rgb.data(), 320, 240)) {
        std::fprintf(stderr, "replay_frame: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
