// A virtual machine in mode 22 with a flat generated world, the palette and the aircraft model
// loaded, the replay's words reset and a ring of snapshots to rebuild the world from; at the end
// the machine stopped and the replay's state and everything the drawing reads reset.
#pragma once

#include <cstring>
#include <filesystem>

#include "core/ai_aircraft.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/interface_bitmaps.h"
#include "core/radar_lock.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "platform/video.h"
#include "render/camera_state.h"
#include "render/polygon_model.h"
#include "render/rasteriser.h"
#include "render/trail_puffs.h"
#include "replay/flight_recorder.h"
#include "replay/replay_camera.h"
#include "replay/replay_player.h"
#include "replay/replay_state.h"
#include "replay/world_rebuild.h"
#include "sound/timer_hook.h"
#include "tests/core/flight_fixture.h"
#include "tests/render/drawing_state.h"
#include "tests/replay/replay_reset.h"

class ReplayWorldTest : public FlightTest {
public:
    void SetUp() override
    {
        FlightTest::SetUp();
        cut_interface_bitmaps();
        write_flat_map();
        load_world_map("ascenery.dat");
        load_palette_file("colors.pal", game_palette);
        std::filesystem::copy_file(QZ_GAME_DIR "/f-18.3dm", "f-18.3dm");
        load_aircraft_model("f-18.3dm");
        reset_replay_globals();
        reset_ai_aircraft();
        reset_weapon_records();
        reset_trail_puff_ring();
        replay_active = 1;
        replay_mode = REPLAY_LOAD;
        playback_state = PLAYBACK_PAUSE;
        view_mode = VIEW_CHASE;
        frame_ticks = 1;
        locked_aircraft = 0;
        set_active_page(1);
        set_draw_page(1);
    }
    void TearDown() override
    {
        reset_replay_globals();
        reset_3d_drawing_state();
        FlightTest::TearDown();
    }

    // Snapshot A in slot 1 at tick 1,000 and B in slot 2 at tick 1,100 (slot 3 closes the
    // range): the player flies north from (100,000, -5,000, 100,000), 1,000 ft from A to B.
    static void two_snapshots()
    {
        for (int s = 1; s <= 3; ++s) {
            FlightSnapshot& n = snapshot_ring[s];
            std::memset(&n, 0, sizeof n);
            n.tick = 900 + 100 * static_cast<uint32_t>(s);
            n.view = VIEW_CHASE;
            n.player_x = 100000;
            n.player_y = -5000;
            n.player_z = 100000 + 1000 * (s - 1);
            n.locked_aircraft = 1;
        }
        first_playable = 1;
        last_playable = 2;
    }
    // A frame of the replay at t: the clock shows the replay time, as the player sets it.
    static int32_t rebuild(uint32_t t)
    {
        game_ticks.store(t);
        return rebuild_world_at_time(t);
    }
    static FlightSnapshot& A() { return snapshot_ring[1]; }
    static FlightSnapshot& B() { return snapshot_ring[2]; }

    // The page drawn on, all colour 0.
    static void clear_draw_page()
    {
        set_active_page(back_page);
        set_clip_rect(0, 319, 0, 239);
        set_color(0);
        draw_filled_rect(0, 319, 0, 239);
    }
    // Pixels of a colour (or of any colour but 0 when colour is -1) in a rectangle of the page.
    static int count_pixels(int x1, int x2, int y1, int y2, int colour = -1)
    {
        int n = 0;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                const int c = video_page_pixel(back_page, x, y);
                n += colour < 0 ? c != 0 : c == colour;
            }
        }
        return n;
    }
    // The free camera at (0, -1000, 0) looking north, level, and the view rows of a replay.
    static void camera_looking_north()
    {
        view_mode = VIEW_REPLAY_FREE_CAMERA;
        free_camera_x = 0;
        free_camera_y = -1000;
        free_camera_z = 0;
        look_pitch = look_yaw = 0;
        set_replay_camera();
        set_clip_rect(0, 319, 1, view_bottom_row);
    }
};
