// A virtual machine in mode 22 in a temporary game directory holding the generated palettes,
// pictures, maps and missions, with a host that calls the test back at every wait point, so
// that a test can act at each frame of a flight (press keys, move the clock, end the flight).
#pragma once

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/control_tick.h"
#include "core/damage_flags.h"
#include "core/flight_loop.h"
#include "core/flight_model.h"
#include "core/frame_time.h"
#include "core/joystick_axes.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/system.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "frontend/main_menu.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/little_endian.h"
#include "platform/machine.h"
#include "render/camera_math.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/projection.h"
#include "render/rasteriser.h"
#include "render/world_cells.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"
#include "tests/core/startup_fixture.h"

// A virtual-clock host that hands every pump of host events to the test.
class CallbackHost : public Host {
public:
    std::function<void()> on_pump;
    bool is_virtual() const override { return true; }
    void pump_events() override
    {
        if (on_pump && !pumping_) {
            pumping_ = true;
            on_pump();
            pumping_ = false;
        }
    }
    void present(const uint8_t*, bool, int, int) override {}
    void set_graphics_mode(bool) override {}
    bool wait_for_events(uint64_t) override { return false; }
    void set_audio_source(AudioSource) override {}
    int audio_rate() const override { return 44100; }

private:
    bool pumping_ = false;
};

// The 959 bytes of a mission file, field by field.
struct MissionBytes {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(MISSION_FILE_BYTES, 0);

    void put32(size_t offset, int32_t value) { store_le32(bytes.data(), offset, static_cast<uint32_t>(value)); }
    void put16(size_t offset, int16_t value) { store_le16(bytes.data(), offset, static_cast<uint32_t>(value)); }
    void station(int s, int32_t type, int32_t count)
    {
        put32(55 + 8 * (s - 1), type);
        put32(59 + 8 * (s - 1), count);
    }
    void waypoint(int i, int32_t x, int32_t z, const char* name)
    {
        put32(135 + 4 * i, x);
        put32(255 + 4 * i, z);
        std::memset(&bytes[375 + 9 * i], 0, 9);
        std::memcpy(&bytes[375 + 9 * i], name, std::min<size_t>(8, std::strlen(name)));
    }
    void aircraft(int k, int32_t active, int32_t x, int32_t y, int32_t z, int16_t heading, int32_t speed)
    {
        const size_t base = 769 + 38 * k;
        put32(base, active);
        put32(base + 8, x);
        put32(base + 12, y);
        put32(base + 16, z);
        put16(base + 24, heading);
        put32(base + 34, speed);
    }
};

class FlightTest : public StartupTest {
public:
    // The first cell (x outermost, then z) of the generated world map that holds a code, as
    // the offset of its code byte; -1 when there is none.
    static int32_t generated_cell(uint8_t code)
    {
        static std::vector<char> map;
        if (map.empty()) {
            std::ifstream in(std::string(QZ_GAME_DIR) + "/ascenery.dat", std::ios::binary);
            map.assign(WORLD_MAP_BYTES, 0);
            in.read(map.data(), WORLD_MAP_BYTES);
        }
        for (int cx = 0; cx < MAP_CELLS; ++cx) {
            for (int cz = 0; cz < MAP_CELLS; ++cz) {
                if (static_cast<uint8_t>(map[static_cast<size_t>(cell_code_offset(cx, cz))]) == code) {
                    return cell_code_offset(cx, cz);
                }
            }
        }
        return -1;
    }
    // Home cell of the test missions: an airbase cell 'N' of the generated map.
    static inline const int HOME_CX = generated_cell('N') % 255 / 2;
    static inline const int HOME_CZ = (253 - generated_cell('N') / 255) / 2;

    void SetUp() override
    {
        StartupTest::SetUp();
        std::string copy = std::string("cp '") + QZ_GAME_DIR + "'/*.pal '" + QZ_GAME_DIR + "'/*.pcx '" + QZ_GAME_DIR +
                           "'/*.dat '" + QZ_GAME_DIR + "'/training.[0-9]* '" + QZ_GAME_DIR + "'/combat.[0-9]* '" + QZ_GAME_DIR +
                           "'/*.mis .";
        ASSERT_EQ(std::system(copy.c_str()), 0);
        start_machine();
    }

    // The machine lets go of the callback host before the host goes with the fixture; the
    // flight's state is left as a test finds it.
    void TearDown() override
    {
        host_.on_pump = nullptr;
        machine_stop();
        reset_flight_state();
        StartupTest::TearDown();
    }

    // The state a flight test starts from: the start-up state, no music, the options off, and
    // the drawing, camera, flight, aircraft, damage, weapons, controls and frame time at rest.
    static void reset_flight_state()
    {
        reset_startup_state();
        midi_volume = 0;   // no music in the tests
        mod_volume = 0;
        no_damage = unlimited_stores = 0;
        beginner_mode = instructor_on = 0;
        reset_rasteriser_state();
        reset_camera_state();
        reset_projection_state();
        reset_world_cells_state();
        reset_palette_effects_state();
        reset_flight_shared_state();
        reset_player_aircraft_state();
        clear_system_damage();
        reset_weapon_records();
        reset_attitude_scratch();
        reset_controls();
        reset_frame_time();
    }

    // A fresh machine with the callback host, in mode 22 with the polygon filler ready.
    void start_machine()
    {
        machine_start(&host_);
        reset_flight_state();
        set_video_mode(22);
        init_polygon_filler();
        set_active_page(0);
        set_draw_page(0);
        game_ticks.store(START_GAME_TICKS);
    }

    // A ground start on the home runway with one ordinary waypoint and the home waypoint.
    static MissionBytes runway_mission()
    {
        MissionBytes m;
        m.put32(0, 3);
        m.put32(4, 1);
        m.bytes[8] = 1;
        m.put32(9, cell_centre(HOME_CX) - 96);
        m.put32(17, cell_centre(HOME_CZ) - 2300);
        m.put32(31, 1);   // brakes
        m.put32(35, 1);   // gear
        m.put32(39, 1);   // on the ground
        m.put32(51, 10000);
        m.put32(127, 2);
        m.waypoint(0, cell_centre(HOME_CX), cell_centre(HOME_CZ + 4), "NORTH");
        m.waypoint(1, cell_centre(HOME_CX), cell_centre(HOME_CZ), "HOME");
        return m;
    }

    static int32_t cell_centre(int cell) { return MAP_CELL_FEET * cell + MAP_CELL_FEET / 2; }

    // A map of plain terrain cells (code 3) at sea level, with the given cells set, as
    // ascenery.dat and pscenery.dat.
    static void write_flat_map(const std::vector<std::pair<int32_t, uint8_t>>& cells = {})
    {
        std::vector<uint8_t> map(WORLD_MAP_BYTES, 0);
        for (int cz = 0; cz < MAP_CELLS; ++cz) {
            for (int cx = 0; cx < MAP_CELLS; ++cx) {
                map[cell_code_offset(cx, cz)] = 3;
            }
        }
        for (const auto& [offset, code] : cells) {
            map[offset] = code;
        }
        write_bytes("ascenery.dat", map);
        write_bytes("pscenery.dat", map);
    }

    void use_mission(const MissionBytes& m, const char* name = "test.mis")
    {
        write_bytes(name, m.bytes);
        std::snprintf(mission_file_name, sizeof mission_file_name, "%s", name);
    }

    // Runs a whole flight; at the page flip of frame n (0 for the flip of the start) each_frame
    // is called with n. The flight ends after max_frames frames at the latest.
    void fly(const std::function<void(int)>& each_frame, int max_frames = 200)
    {
        // Frames are counted by the page flips the host sees: the start flips once, then
        // every frame flips right after its radio update.
        int seen = -1;
        int flips = 0;
        int page = get_visual_page();
        frames_flown = 0;
        host_.on_pump = [&]() {
            if (get_visual_page() != page) {
                page = get_visual_page();
                ++flips;
                frames_flown = flips > 0 ? flips - 1 : 0;
            }
            const int frame = frames_flown;
            if (frame != seen) {
                seen = frame;
                if (frame >= max_frames) {
                    key_down_table.set(0x1D, 1);
                    key_down_table.set(0x2E, 1);
                }
                each_frame(frame);
            }
        };
        fly_mission();
        host_.on_pump = nullptr;
    }

    CallbackHost host_;
    int frames_flown = 0;   // frames begun in the last fly()
};
