// The four movies of the data set: recordings the game loads, made of real flights whose
// camera shots, sounds and aircraft make sensible movies over both maps, and made the same
// every time.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/world_map.h"
#include "platform/input.h"
#include "render/camera_state.h"
#include "render/terrain_height.h"
#include "replay/flight_recorder.h"
#include "replay/recording_files.h"
#include "sound/slots.h"
#include "tests/core/startup_fixture.h"
#include "tests/replay/replay_fixture.h"

namespace {

class MoviesTest : public ReplayTest {
public:
    void SetUp() override
    {
        ReplayTest::SetUp();
        const std::string copy = std::string("cp '") + QZ_GAME_DIR + "'/*.mov '" + QZ_GAME_DIR + "'/*.dat '" +
                                 QZ_GAME_DIR + "'/*.pal '" + QZ_GAME_DIR + "'/*.pcx '" + QZ_GAME_DIR +
                                 "'/training.[0-9]* '" + QZ_GAME_DIR + "'/combat.[0-9]* '" + QZ_GAME_DIR + "'/*.mis .";
        ASSERT_EQ(std::system(copy.c_str()), 0);
    }

    // The file's snapshots as load_recording leaves them in the ring, and the file's own.
    static std::vector<FlightSnapshot> snapshots_of(const Bytes& file)
    {
        std::vector<FlightSnapshot> out;
        const int32_t n = le32_at(file, 0);
        for (int32_t k = 0; k < n; ++k) {
            FlightSnapshot s;
            decode_snapshot(&file[RECORDING_HEADER_BYTES + static_cast<size_t>(k) * SNAPSHOT_BYTES], s);
            out.push_back(s);
        }
        return out;
    }
};

const char* const MOVIES[] = {"intro.mov", "takeoff1.mov", "takeoff2.mov", "landing.mov"};

}   // namespace

TEST_F(MoviesTest, EveryMovieLoadsAndMakesASensibleMovieOverBothMaps)
{
    std::vector<uint8_t> map_a(WORLD_MAP_BYTES), map_b(WORLD_MAP_BYTES);
    load_world_map("ascenery.dat");
    map_a.assign(world_map, world_map + WORLD_MAP_BYTES);
    load_world_map("pscenery.dat");
    map_b.assign(world_map, world_map + WORLD_MAP_BYTES);
    auto ground = [&](int32_t x, int32_t z) {
        std::copy(map_a.begin(), map_a.end(), world_map);
        const int32_t a = -height_above_terrain(x, 0, z);
        std::copy(map_b.begin(), map_b.end(), world_map);
        return std::max(a, -height_above_terrain(x, 0, z));
    };
    const std::set<int32_t> usable_views = {VIEW_TOWER,
                                            VIEW_ORBIT,
                                            VIEW_CHASE,
                                            VIEW_FRONT,
                                            VIEW_SIDE_A,
                                            VIEW_SIDE_B,
                                            VIEW_TO_TARGET,
                                            VIEW_FROM_TARGET,
                                            VIEW_REPLAY_LOOK_AROUND,
                                            VIEW_REPLAY_FREE_CAMERA};

    for (const char* name : MOVIES) {
        SCOPED_TRACE(name);
        int32_t first = 0, last = 0;
        ASSERT_EQ(load_recording(name, &first, &last), 1);
        const Bytes file = read_bytes(name);
        const std::vector<FlightSnapshot> s = snapshots_of(file);
        ASSERT_LE(s.size(), 127u);
        // Long enough for both fades: 256 ticks in, 256 out.
        EXPECT_GE(s[s.size() - 3].tick - s[0].tick, 512u);

        std::set<int32_t> views;
        bool radio = false;
        for (size_t k = 1; k < s.size(); ++k) {
            const FlightSnapshot& a = s[k - 1];
            const FlightSnapshot& b = s[k];
            ASSERT_TRUE(usable_views.count(b.view)) << k << " view " << b.view;
            views.insert(b.view);
            radio = radio || (b.sound_log[SFX_RADIO_CLIP] == 1 && b.radio_id >= 1 && b.radio_id <= 19);
            // Inside the map and never below the ground of either map.
            ASSERT_TRUE(b.player_x >= 0 && b.player_x < MAP_CELLS * MAP_CELL_FEET && b.player_z >= 0 &&
                        b.player_z < MAP_CELLS * MAP_CELL_FEET)
                << k;
            ASSERT_GE(-b.player_y, ground(b.player_x, b.player_z)) << k;
            if (b.view == VIEW_REPLAY_FREE_CAMERA) {
                ASSERT_GE(-b.camera_y, ground(b.camera_x, b.camera_z) + 6) << k;
            }
            // The roll-wrapped flag is set exactly where the roll crossed +-32,768, and headings
            // turn less than a quarter turn between snapshots, so the replay turns them the way
            // they flew.
            const int32_t roll_step = int32_t(b.player_roll) - a.player_roll;
            EXPECT_EQ(b.player_roll_wrapped != 0, roll_step > 32768 || roll_step < -32768) << k;
            const int32_t turn = int16_t(uint16_t(int32_t(b.player_heading) - a.player_heading));
            EXPECT_LT(std::abs(turn), 16384) << k;
            EXPECT_GT(b.engine_pitch, 60000) << k;   // a running engine's playback step
            for (uint32_t t : b.explosion_tick) {
                EXPECT_EQ(t, 0u);
            }
        }
        EXPECT_GE(views.size(), 4u) << "camera shots";
        EXPECT_TRUE(radio || std::string(name) == "intro.mov") << "a radio call";
    }

    // The take-off movies: takeoff2, played when the mission's first wingman flies, shows
    // wingman 0 taking off too; takeoff1 flies alone. Both start on the runway and end in the
    // air with the gear up, the landing the other way round.
    const auto takeoff1 = snapshots_of(read_bytes("takeoff1.mov"));
    const auto takeoff2 = snapshots_of(read_bytes("takeoff2.mov"));
    const auto landing = snapshots_of(read_bytes("landing.mov"));
    for (const FlightSnapshot& s : takeoff1) {
        for (const SnapshotAircraft& a : s.aircraft) {
            EXPECT_EQ(a.active, 0);
        }
    }
    EXPECT_EQ(takeoff2.front().aircraft[0].active, 1);
    EXPECT_GT(takeoff2.front().aircraft[0].y, -7);
    EXPECT_LT(takeoff2.back().aircraft[0].y, -500);
    for (const auto* movie : {&takeoff1, &takeoff2}) {
        EXPECT_EQ(movie->front().player_y, -6);
        EXPECT_EQ(movie->front().gear, 1);
        EXPECT_LT(movie->back().player_y, -1000);
        EXPECT_EQ(movie->back().gear, 0);
    }
    EXPECT_LT(landing.front().player_y, -500);
    EXPECT_EQ(landing.back().player_y, -6);
    bool touchdown = false;
    for (const FlightSnapshot& s : landing) {
        touchdown = touchdown || s.sound_log[SFX_TOUCHDOWN] == PLAY_ONCE;
    }
    EXPECT_TRUE(touchdown);
    // The intro's flight of three rolls over the runway: the roll wraps.
    const auto intro = snapshots_of(read_bytes("intro.mov"));
    int wraps = 0, wingmen = 0;
    for (const FlightSnapshot& s : intro) {
        wraps += s.player_roll_wrapped;
        wingmen += s.aircraft[0].active + s.aircraft[1].active;
    }
    EXPECT_GE(wraps, 1);
    EXPECT_EQ(wingmen, 2 * static_cast<int>(intro.size()));
}

#ifdef MAKE_MOVIES_EXE
TEST_F(MoviesTest, TheMovieMakerWritesTheSameBytesEveryRun)
{
    for (const char* name : MOVIES) {
        ASSERT_EQ(std::remove(name), 0) << name;
    }
    const std::string command = std::string("'") + MAKE_MOVIES_EXE + "' . > made.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : MOVIES) {
        const Bytes made = read_bytes(name);
        EXPECT_FALSE(made.empty()) << name;
        EXPECT_TRUE(made == read_bytes(std::string(QZ_GAME_DIR) + "/" + name)) << name;
    }
}
#endif
