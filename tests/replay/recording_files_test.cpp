// Recording files: what a save writes and from which slots, what a load accepts and where it
// puts the snapshots, saves that must not lose a recording, and the list of .REC files.
#include <sys/stat.h>

#include <filesystem>

#include "core/mission_file.h"
#include "platform/dosfile.h"
#include "replay/flight_recorder.h"
#include "replay/recording_files.h"
#include "sound/timer_hook.h"
#include "tests/core/startup_fixture.h"
#include "tests/platform/save_faults.h"
#include "tests/replay/replay_fixture.h"

namespace {

class RecordingFilesTest : public ReplayTest {};

int32_t marker_of(const FlightSnapshot& s) { return s.player_x; }

}   // namespace

TEST_F(RecordingFilesTest, ASaveWritesTheHeaderAndTheSlotsInRingOrder)
{
    fill_ring();
    time_of_day = 5;
    weather = 2;
    haze = 40;
    struct Case {
        int32_t first, last;
        std::vector<int32_t> slots;
    };
    const Case cases[] = {
        {120, 5, {120, 121, 122, 123, 124, 125, 126, 127, 0, 1, 2, 3, 4, 5}},
        {7, 7, {7}},
        {1, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(save_recording("test.rec", c.first, c.last), 1) << c.first;
        const Bytes file = read_bytes("test.rec");
        const size_t n = c.slots.size();
        ASSERT_EQ(file.size(), RECORDING_HEADER_BYTES + n * SNAPSHOT_BYTES) << c.first;
        EXPECT_EQ(le32_at(file, 0), static_cast<int32_t>(n));
        EXPECT_EQ(le32_at(file, 4), 5);
        EXPECT_EQ(le32_at(file, 8), 2);
        EXPECT_EQ(file[12], 40);   // one byte: the first snapshot starts at byte 13
        for (size_t k = 0; k < n; ++k) {
            EXPECT_EQ(file_tick(file, static_cast<int32_t>(k)), 5000u + static_cast<uint32_t>(c.slots[k])) << k;
        }
    }
    EXPECT_TRUE(temporary_files_of("test.rec").empty());
    // The saved name is current in the refreshed list.
    ASSERT_EQ(recording_count, 1);
    EXPECT_STREQ(recording_list[0], "TEST.REC");
    EXPECT_EQ(recording_list_index, 0);
}

TEST_F(RecordingFilesTest, ALoadPutsTheFileFromSlotOneOnAndPlaysAllButTheLastTwo)
{
    fill_ring();
    ring_wrapped = 1;
    write_bytes("long.rec", recording(127, 6, 2, 40));
    int32_t first = -1, last = -1;
    ASSERT_EQ(load_recording("LONG.REC", &first, &last), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 125);
    for (int32_t k = 0; k <= 125; ++k) {
        ASSERT_EQ(marker_of(snapshot_ring[k + 1]), 1000 + k) << k;
    }
    EXPECT_EQ(snapshot_ring[1].aircraft[4].hit_tick, 3000u);
    EXPECT_EQ(marker_of(snapshot_ring[0]), 0);       // untouched
    EXPECT_EQ(marker_of(snapshot_ring[127]), 127);   // the file's last snapshot has no slot
    EXPECT_EQ(time_of_day, 6);
    EXPECT_EQ(weather, 2);
    EXPECT_EQ(haze, 40);
    EXPECT_EQ(ring_wrapped, 0);   // a later live save starts at slot 1
}

TEST_F(RecordingFilesTest, AFileThatIsNotASoundRecordingLoadsNothing)
{
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes short_file = recording(5);
    short_file.pop_back();
    Bytes equal_ticks = header(3);
    append(equal_ticks, marked_snapshot(100, 1));
    append(equal_ticks, marked_snapshot(200, 2));
    append(equal_ticks, marked_snapshot(200, 3));
    Bytes falling_end = header(4);
    append(falling_end, marked_snapshot(100, 1));
    append(falling_end, marked_snapshot(200, 2));
    append(falling_end, marked_snapshot(300, 3));
    append(falling_end, marked_snapshot(50, 4));
    Bytes too_many = recording(128);
    too_many[0] = 129;
    const Case cases[] = {
        {"two snapshots", recording(2)},    {"a count of 129", too_many},
        {"a negative count", header(-1)},   {"one byte short", short_file},
        {"only a header", header(3)},       {"no header", Bytes(5, 0)},
        {"time of day 0", recording(3, 0)}, {"time of day 7", recording(3, 7)},
        {"haze 0", recording(3, 2, 2, 0)},  {"haze 64", recording(3, 2, 2, 64)},
        {"two equal ticks", equal_ticks},   {"a tick that falls at the end", falling_end},
    };
    for (const Case& c : cases) {
        fill_ring();
        time_of_day = 3;
        weather = 1;
        haze = 1;
        write_bytes("bad.rec", c.file);
        int32_t first = 77, last = 77;
        EXPECT_EQ(load_recording("bad.rec", &first, &last), 0) << c.what;
        EXPECT_EQ(first, 77) << c.what;
        for (int32_t s = 0; s < RECORDER_SLOTS; ++s) {
            ASSERT_EQ(marker_of(snapshot_ring[s]), s) << c.what;
        }
        EXPECT_EQ(time_of_day, 3) << c.what;
        EXPECT_EQ(weather, 1) << c.what;
        EXPECT_EQ(haze, 1) << c.what;
    }
    int32_t first = 0, last = 0;
    EXPECT_EQ(load_recording("missing.rec", &first, &last), 0);
    // check_recording names a file that would not load and its problem in one line.
    struct Told {
        const char* name;
        Bytes file;
        const char* line;
    };
    const Told told[] = {
        {"missing.rec", {}, "missing.rec: No such file or directory\n"},
        {"two.rec", recording(2), "two.rec: not a recording: its snapshot count 2 is not 3 to 128\n"},
        {"short.rec", short_file, "short.rec: its snapshots end early (4 of 5)\n"},
        {"ticks.rec", equal_ticks, "ticks.rec: its snapshot times do not increase\n"},
        {"cut.rec", Bytes(5, 0), "cut.rec: not a recording: it ends inside its header\n"},
    };
    for (const Told& t : told) {
        if (!t.file.empty()) {
            write_bytes(t.name, t.file);
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(check_recording(t.name), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), t.line);
    }
    // Any weather is a sky (every value but 1 overcast): a movie patched for a mission of weather
    // 3 loads.
    write_bytes("weather3.rec", recording(3, 2, 3));
    testing::internal::CaptureStderr();
    EXPECT_EQ(check_recording("weather3.rec"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(load_recording("weather3.rec", &first, &last), 1);
    EXPECT_EQ(weather, 3);
    // The smallest and the largest sound recordings load.
    write_bytes("three.rec", recording(3));
    EXPECT_EQ(load_recording("three.rec", &first, &last), 1);
    EXPECT_EQ(last, 1);
    write_bytes("full.rec", recording(128));
    EXPECT_EQ(load_recording("full.rec", &first, &last), 1);
    EXPECT_EQ(last, 126);
}

TEST_F(RecordingFilesTest, ARecordingOpensReadOnly)
{
    write_bytes("ro.rec", recording(4));
    ASSERT_EQ(chmod("ro.rec", 0444), 0);
    int32_t first = 0, last = 0;
    EXPECT_EQ(load_recording("ro.rec", &first, &last), 1);
    EXPECT_EQ(last, 2);
}

TEST_F(RecordingFilesTest, TheLiveRingIsSavedOnlyWithThreeSnapshotsOfThisFlight)
{
    struct Case {
        int32_t newest, wrapped;
        int32_t count;   // 0: nothing saved
        uint32_t first_tick;
    };
    const Case cases[] = {
        {0, 0, 0, 0},   // no snapshot yet: the slots hold zeros or an older flight
        {1, 0, 0, 0},        {2, 0, 0, 0},
        {3, 0, 0, 0},        {4, 0, 3, 5001},     // slots 1..3, the newest is never saved
        {127, 0, 126, 5001}, {0, 1, 127, 5001},   // wrapped: from the oldest slot, 1, to 127
        {5, 1, 127, 5006},
    };
    for (const Case& c : cases) {
        fill_ring();
        dos_remove("previous.rec");
        newest_slot = c.newest;
        ring_wrapped = c.wrapped;
        first_playable = 1;
        EXPECT_EQ(save_live_recording("previous.rec"), c.count != 0 ? 1 : 0) << c.newest;
        if (c.count == 0) {
            EXPECT_FALSE(dos_file_exists("previous.rec")) << c.newest;
            continue;
        }
        const Bytes file = read_bytes("previous.rec");
        ASSERT_EQ(le32_at(file, 0), c.count) << c.newest;
        EXPECT_EQ(file_tick(file, 0), c.first_tick) << c.newest;
        const int32_t newest_tick = 5000 + c.newest;
        EXPECT_EQ(file_tick(file, c.count - 1), static_cast<uint32_t>(newest_tick == 5000 ? 5127 : newest_tick - 1))
            << c.newest;
        EXPECT_EQ(last_playable, c.newest == 0 ? 127 : c.newest - 1);
    }
}

TEST_F(RecordingFilesTest, SavingALoadedRecordingKeepsEverySnapshotAndTheSameNameRewritesNothing)
{
    const Bytes original = recording(10);
    write_bytes("ALPHA.REC", original);
    int32_t first = 0, last = 0;
    ASSERT_EQ(load_recording("ALPHA.REC", &first, &last), 1);
    ASSERT_EQ(last, 8);

    // Under a new name: all ten snapshots, byte for byte.
    ASSERT_EQ(save_recording("BRAVO.REC", first, last), 1);
    EXPECT_EQ(read_bytes("BRAVO.REC"), original);

    // Under its own name (in any case): the file is left as it is.
    Bytes marked = original;
    marked.push_back(0x55);
    write_bytes("ALPHA.REC", marked);
    ASSERT_EQ(load_recording("BRAVO.REC", &first, &last), 1);
    EXPECT_EQ(save_recording("bravo.rec", first, last), 1);
    EXPECT_EQ(read_bytes("BRAVO.REC"), original);
    write_bytes("BRAVO.REC", marked);
    EXPECT_EQ(save_recording("BRAVO.REC", first, last), 1);
    EXPECT_EQ(read_bytes("BRAVO.REC"), marked);

    // Once the recorder has taken a snapshot, the ring is a flight again: the range is saved.
    game_ticks.store(last_snapshot_tick + 100);
    record_flight_snapshot();
    ASSERT_EQ(save_recording("BRAVO.REC", 1, 8), 1);
    EXPECT_EQ(le32_at(read_bytes("BRAVO.REC"), 0), 8);
}

// A save that cannot be made leaves the file there as it was: a read-only recording (its
// mode too), a directory of the name, a temporary file that cannot be made, a range outside
// the ring. The list position stays.
TEST_F(RecordingFilesTest, AFailedSaveKeepsTheOldFileAndTheListPosition)
{
    fill_ring();
    write_bytes("ALPHA.REC", recording(4));
    write_bytes("KEEP.REC", recording(5));
    list_recordings();
    find_recording_in_list("KEEP.REC");
    ASSERT_EQ(recording_list_index, 1);
    auto mode_of = [](const char* name) {
        struct stat st {};
        return ::stat(name, &st) == 0 ? st.st_mode & 07777 : 0u;
    };

    ASSERT_EQ(chmod("KEEP.REC", 0444), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_recording("KEEP.REC", 1, 3), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "KEEP.REC: Permission denied; the recording is not saved\n");
    EXPECT_EQ(read_bytes("KEEP.REC"), recording(5));
    EXPECT_EQ(mode_of("KEEP.REC"), 0444u);
    EXPECT_EQ(recording_list_index, 1);
    ASSERT_EQ(chmod("KEEP.REC", 0644), 0);

    {
        SavesFail full_disk;
        EXPECT_EQ(save_recording("KEEP.REC", 1, 3), 0);
    }
    EXPECT_EQ(read_bytes("KEEP.REC"), recording(5));

    ASSERT_EQ(mkdir("GONE.REC", 0755), 0);
    EXPECT_EQ(save_recording("GONE.REC", 1, 3), 0);
    EXPECT_TRUE(std::filesystem::is_directory("GONE.REC"));
    EXPECT_TRUE(temporary_files_of("GONE.REC").empty());

    // Ranges outside the ring save nothing.
    EXPECT_EQ(save_recording("KEEP.REC", 1, 128), 0);
    EXPECT_EQ(save_recording("KEEP.REC", -1, 3), 0);
    EXPECT_EQ(read_bytes("KEEP.REC"), recording(5));
    EXPECT_EQ(recording_list_index, 1);
}

TEST_F(RecordingFilesTest, TheListHoldsTheRecFilesAndLoadNextWalksItRoundTheEnd)
{
    write_bytes("DELTA.REC", recording(5));
    write_bytes("ALPHA.REC", recording(3));
    write_bytes("bravo.rec", recording(4));
    write_bytes("LONGERNAME.REC", recording(3));   // not 8.3
    write_bytes("OTHER.MOV", recording(3));
    ASSERT_EQ(mkdir("DIR.REC", 0755), 0);
    list_recordings();
    ASSERT_EQ(recording_count, 3);
    EXPECT_STREQ(recording_list[0], "ALPHA.REC");
    EXPECT_STREQ(recording_list[1], "BRAVO.REC");
    EXPECT_STREQ(recording_list[2], "DELTA.REC");

    // A constant name, any case; no match leaves the index.
    find_recording_in_list("bravo.REC");
    EXPECT_EQ(recording_list_index, 1);
    find_recording_in_list("NONE.REC");
    EXPECT_EQ(recording_list_index, 1);

    std::strcpy(recording_file_name, "BRAVO.REC");
    int32_t first = 0, last = 0;
    ASSERT_EQ(load_next_recording(&first, &last), 1);
    EXPECT_STREQ(recording_file_name, "DELTA.REC");
    EXPECT_STREQ(recording_base_name, "DELTA");
    EXPECT_EQ(last, 3);
    ASSERT_EQ(load_next_recording(&first, &last), 1);
    EXPECT_STREQ(recording_file_name, "ALPHA.REC");
    EXPECT_EQ(last, 1);
    // A file that is not in the list (a movie): the one after the index is loaded.
    std::strcpy(recording_file_name, "INTRO.MOV");
    ASSERT_EQ(load_next_recording(&first, &last), 1);
    EXPECT_STREQ(recording_file_name, "BRAVO.REC");

    // A recording that does not load is passed over, press after press: from BRAVO the next
    // that loads is ALPHA, and from ALPHA BRAVO.
    write_bytes("DELTA.REC", recording(2));
    for (const char* expected : {"ALPHA.REC", "BRAVO.REC", "ALPHA.REC"}) {
        ASSERT_EQ(load_next_recording(&first, &last), 1) << expected;
        EXPECT_STREQ(recording_file_name, expected);
    }
    // When none loads, the names and the ring stay as they were.
    write_bytes("ALPHA.REC", recording(2));
    write_bytes("bravo.rec", recording(200));
    std::strcpy(recording_file_name, "BRAVO.REC");
    fill_ring();
    EXPECT_EQ(load_next_recording(&first, &last), 0);
    EXPECT_STREQ(recording_file_name, "BRAVO.REC");
    EXPECT_EQ(marker_of(snapshot_ring[1]), 1);
}

TEST_F(RecordingFilesTest, AnEmptyListLoadsNothingAndAFullOneStopsAtAHundred)
{
    std::strcpy(recording_file_name, "X.REC");
    int32_t first = 5, last = 6;
    EXPECT_EQ(load_next_recording(&first, &last), 0);
    EXPECT_EQ(first, 5);
    EXPECT_STREQ(recording_file_name, "X.REC");
    for (int i = 0; i < 101; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "R%03d.REC", i);
        write_bytes(name, Bytes(1, 0));
    }
    list_recordings();
    EXPECT_EQ(recording_count, RECORDING_LIST_SIZE);
    EXPECT_STREQ(recording_list[99], "R099.REC");
}
