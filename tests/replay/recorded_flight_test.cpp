// A generated mission flown in-process: the flight loop records it, the live ring is saved
// as a recording, loaded back snapshot for snapshot, and listed by rec_list.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "frontend/main_menu.h"
#include "replay/flight_recorder.h"
#include "replay/recording_files.h"
#include "sound/timer_hook.h"
#include "tests/core/flight_fixture.h"
#include "tests/core/startup_fixture.h"
#include "tests/render/drawing_state.h"
#include "tests/replay/replay_reset.h"

namespace {

// Fixture that clears the replay globals on both sides of each test, so a ring or recording from
// an earlier test cannot leak in or out; teardown also resets the 3D drawing state before the base
// flight teardown.
class RecordedFlightTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        reset_replay_globals();
    }
    void TearDown() override
    {
        reset_replay_globals();
        reset_3d_drawing_state();
        FlightTest::TearDown();
    }
};

// At 8 ticks a frame, FRAMES gives 2080 ticks of flight.
constexpr uint32_t TICKS_PER_FRAME = 8;
constexpr int FRAMES = 260;

}   // namespace

TEST_F(RecordedFlightTest, AFlownMissionIsSavedAndLoadedBackSnapshotForSnapshot)
{
    reset_flight_recorder();
    reset_recording_files();
    std::snprintf(mission_file_name, sizeof mission_file_name, "%s", "combat.2");
    prepare_flight();
    // Each frame advances the game clock by 8 ticks, and frame 260 raises end_flight; the limit of
    // FRAMES + 10 leaves room past that frame.
    fly(
        [&](int frame) {
            game_ticks.fetch_add(TICKS_PER_FRAME);
            if (frame == FRAMES) {
                end_flight = 1;
            }
        },
        FRAMES + 10);
    // An unwrapped ring means slots 1 .. newest_slot hold only this flight, in order.
    ASSERT_EQ(ring_wrapped, 0);
    ASSERT_GE(newest_slot, 25);   // 260 frames of 8 ticks: a snapshot every 9 frames

    // What the save must hold: slots 1 .. newest - 1, the newest is never saved.
    const int32_t count = newest_slot - 1;
    // flown[k] is slot k + 1, so flown holds newest_slot - 1 snapshots; for example, newest 29
    // gives 28 snapshots from slots 1..28.
    std::vector<FlightSnapshot> flown(snapshot_ring + 1, snapshot_ring + newest_slot);
    bool moved = false, others = false;
    // Ticks must rise by at least 65 between neighbours, and something must move: the player, or
    // any active aircraft relative to the first snapshot's aircraft 0.
    for (int32_t k = 1; k < count; ++k) {
        ASSERT_GE(flown[k].tick - flown[k - 1].tick, 65u) << k;
        moved = moved || flown[k].player_z != flown[0].player_z || flown[k].player_x != flown[0].player_x;
        for (const SnapshotAircraft& a : flown[k].aircraft) {
            others = others || (a.active != 0 && a.x != flown[0].aircraft[0].x);
        }
    }
    EXPECT_TRUE(moved || others);

    // The file is the header plus one record per saved snapshot, with time_of_day read back as the
    // 32-bit value at byte 4.
    ASSERT_EQ(save_live_recording("FLIGHT.REC"), 1);
    const std::vector<uint8_t> file = read_bytes("FLIGHT.REC");
    ASSERT_EQ(file.size(), RECORDING_HEADER_BYTES + static_cast<size_t>(count) * SNAPSHOT_BYTES);
    EXPECT_EQ(le32_at(file, 4), time_of_day);

    // Zeroing the ring makes every compared slot depend on the load; the lower-case name must
    // still find the upper-case file.
    std::memset(snapshot_ring, 0, sizeof snapshot_ring);
    int32_t first = 0, last = 0;
    ASSERT_EQ(load_recording("flight.rec", &first, &last), 1);
    EXPECT_EQ(first, 1);
    // The first count - 1 snapshots refill slots 1 onward and count - 2 is the last playable slot;
    // the file's final snapshot goes to ring_file_last_snapshot.
    EXPECT_EQ(last, count - 2);
    for (int32_t k = 0; k < count - 1; ++k) {
        ASSERT_EQ(std::memcmp(&snapshot_ring[k + 1], &flown[static_cast<size_t>(k)], sizeof(FlightSnapshot)), 0) << k;
    }
    EXPECT_EQ(std::memcmp(&ring_file_last_snapshot, &flown.back(), sizeof(FlightSnapshot)), 0);

#ifdef REC_LIST_EXE
    // The listing tool prints the header and a line for every snapshot.
    const std::string command = std::string("'") + REC_LIST_EXE + "' FLIGHT.REC > listing.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<uint8_t> listing = read_bytes("listing.txt");
    const std::string text(listing.begin(), listing.end());
    EXPECT_NE(text.find(std::to_string(count) + " snapshots"), std::string::npos) << text;
    size_t lines = 0;
    for (char c : text) {
        lines += c == '\n';
    }
    // One line per snapshot plus two more, with the first tick printed right-aligned in ten
    // columns.
    EXPECT_EQ(lines, static_cast<size_t>(count) + 2);
    char first_line[64];
    std::snprintf(first_line, sizeof first_line, "%10u", flown[0].tick);
    EXPECT_NE(text.find(first_line), std::string::npos);
#endif
#ifdef REPLAY_FRAME_EXE
    // A replay frame of it, from behind the aircraft, as a picture.
    std::filesystem::copy_file(QZ_GAME_DIR "/f-18.3dm", "f-18.3dm");
    const std::string frame = std::string("'") + REPLAY_FRAME_EXE + "' FLIGHT.REC 2.5 chase frame.png > frame.txt";
    ASSERT_EQ(std::system(frame.c_str()), 0);
    const std::vector<uint8_t> png = read_bytes("frame.png");
    ASSERT_GT(png.size(), 1000u);
    // Byte 1 of a PNG signature is 'P'.
    EXPECT_EQ(png[1], 'P');
#endif
}
