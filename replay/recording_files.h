// Recording files: a 13-byte header (snapshot count N, time of day, weather, haze) and N
// snapshots in time order. Recordings (.REC) are written by the program; movies (.MOV) are
// only read. The list of the .REC files of the game directory, and the name of the recording
// being replayed.
#pragma once

#include <cstdint>

// The movie header: snapshot count, time of day, weather (int32 each) and the haze amount.
constexpr int RECORDING_HEADER_BYTES = 13;
constexpr int RECORDING_LIST_SIZE = 100;
constexpr int RECORDING_NAME_BYTES = 13;   // an 8.3 name and its terminating zero
constexpr int RECORDING_BASE_NAME_CHARS = 8;
constexpr int32_t MIN_RECORDING_SNAPSHOTS = 3;
constexpr int32_t MAX_RECORDING_SNAPSHOTS = 128;
// The fewest snapshots of a flight the live ring must hold before it can be saved.
constexpr int32_t MIN_LIVE_SNAPSHOTS = 3;

extern char recording_list[RECORDING_LIST_SIZE][RECORDING_NAME_BYTES];
extern int32_t recording_count;
extern int32_t recording_list_index;
extern char recording_file_name[RECORDING_NAME_BYTES];   // base name + ".REC" or ".MOV"
extern char recording_base_name[RECORDING_NAME_BYTES];
// What the replay panel's name box and the in-flight menu show after a save that failed.
constexpr const char* SAVE_FAILED_TEXT = "SAVE FAILED";
// Set when the last save from the replay panel failed: the name box shows an error in place
// of the name until a save or a load succeeds.
extern int32_t recording_save_failed;
// 1 when the last save of the live ring (save_live_recording) failed.
extern int32_t live_save_failed;

// Writes slots first..last of the ring (in ring order, wrapping past 127) as a recording under
// the name: into a temporary file first, every write checked and flushed to disk, then renamed
// over the target; a target that is not a writable regular file is never replaced.
// When the range is the playable range of a loaded file that the ring still holds, the file's
// own N snapshots are written, and nothing at all when the name is that file's own. On success
// refreshes the list and makes the name current in it; a file saved while another copy of the
// game runs in the game directory says so in one line (tell_of_a_save_beside_another_copy).
// 1 saved, 0 failed (the old file stays, and one line on the error output names the file and
// the reason).
int32_t save_recording(const char* name, int32_t first, int32_t last);
// Checks a recording and only then loads it: its snapshots from slot 1 on, its environment
// into time_of_day, weather and haze; first = 1, last = N - 2, ring_wrapped = 0. A file that
// cannot be opened, has N outside 3..128, is shorter than N snapshots, holds an environment out
// of range or ticks that do not increase loads nothing: 0.
int32_t load_recording(const char* name, int32_t* first, int32_t* last);
// 1 when load_recording would load the file (it is only read and checked).
int32_t recording_is_loadable(const char* name);
// The same, and for a file that would not load one line on the error output that names it as
// it is on disk (a missing one in lower case) and its problem ("previous.rec: No such file or
// directory").
int32_t check_recording(const char* name);
// 1 when the live ring holds at least MIN_LIVE_SNAPSHOTS of this flight, enough to be saved.
int32_t live_recording_ready();
// The live ring as a recording: last = the newest slot - 1, first = the oldest slot once the
// ring has wrapped, else first_playable (first_playable and last_playable are set to them).
// 0 without a save when the ring holds fewer than MIN_LIVE_SNAPSHOTS of this flight.
int32_t save_live_recording(const char* name);

// The .REC files of the game directory (8.3 names in upper case, regular files, at most 100).
void list_recordings();
// recording_list_index := the first entry equal to the name, case ignored; unchanged when none.
void find_recording_in_list(const char* name);
// Loads the recording after the current one in the list (wrapping to the first) and makes it
// current; recordings that do not load are passed over. 0 when the list is empty or none of
// its recordings loads (names unchanged).
int32_t load_next_recording(int32_t* first, int32_t* last);

// The list, the names and the error flag cleared (tests).
void reset_recording_files();
