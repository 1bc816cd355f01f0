#include "replay/recording_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/file_faults.h"
#include "core/mission_file.h"
#include "platform/dosfile.h"
#include "platform/little_endian.h"
#include "replay/flight_recorder.h"

char recording_list[RECORDING_LIST_SIZE][RECORDING_NAME_BYTES];
int32_t recording_count;
int32_t recording_list_index;
char recording_file_name[RECORDING_NAME_BYTES];
char recording_base_name[RECORDING_NAME_BYTES];
int32_t recording_save_failed;
int32_t live_save_failed;

namespace {

constexpr int32_t MAX_TIME_OF_DAY = 6;
constexpr int32_t MAX_HAZE = 63;

// The name of the file whose snapshots the ring holds while ring_file_snapshots is set.
char ring_file_name[RECORDING_NAME_BYTES];

// Work space of a load: the whole file is checked before the ring is touched.
FlightSnapshot load_staging[MAX_RECORDING_SNAPSHOTS];
uint8_t snapshot_bytes[SNAPSHOT_BYTES];

// A name into a 13-byte field, cut to 12 characters.
void copy_name(char* out, const char* name)
{
    size_t n = 0;
    for (; n + 1 < RECORDING_NAME_BYTES && name[n] != '\0'; ++n) {
        out[n] = name[n];
    }
    out[n] = '\0';
}

// The bytes of a recording file of the ring's slots first..last (or of the loaded file whole).
uint8_t recording_bytes[RECORDING_HEADER_BYTES + MAX_RECORDING_SNAPSHOTS * SNAPSHOT_BYTES];

// The recording of slots first..last (or, whole_file, the loaded file's own snapshots) into
// recording_bytes; its length.
size_t encode_recording(int32_t first, int32_t last, bool whole_file)
{
    const int32_t count = whole_file ? ring_file_snapshots : last - first + 1;
    uint8_t* out = recording_bytes;
    store_le32(out, 0, static_cast<uint32_t>(count));
    store_le32(out, 4, static_cast<uint32_t>(time_of_day));
    store_le32(out, 8, static_cast<uint32_t>(weather));
    out[12] = haze;
    out += RECORDING_HEADER_BYTES;
    // A loaded file goes out whole: its snapshots 0..N-2 from slots 1..N-1, then its last.
    const int32_t last_slot = whole_file ? last + 1 : last;
    for (int32_t i = first; i <= last_slot; ++i, out += SNAPSHOT_BYTES) {
        encode_snapshot(snapshot_ring[i & (RECORDER_SLOTS - 1)], out);
    }
    if (whole_file) {
        encode_snapshot(ring_file_last_snapshot, out);
        out += SNAPSHOT_BYTES;
    }
    return static_cast<size_t>(out - recording_bytes);
}

struct RecordingHeader {
    int32_t count;   // 0: not a sound recording
    int32_t time_of_day, weather;
    uint8_t haze;
    char fault[96];   // why it is not, when count is 0
};

// The file's header and snapshots into the staging area.
RecordingHeader read_and_check(const char* name)
{
    RecordingHeader h{};
    std::FILE* file = dos_open(name, DOS_READ);
    if (file == nullptr) {
        std::snprintf(h.fault, sizeof h.fault, "%s", dos_error_text(errno));
        return h;
    }
    uint8_t header[RECORDING_HEADER_BYTES];
    int32_t count = 0;
    if (std::fread(header, 1, sizeof header, file) != sizeof header) {
        std::snprintf(h.fault, sizeof h.fault, "not a recording: it ends inside its header");
    } else {
        count = load_le_s32(header, 0);
        h.time_of_day = load_le_s32(header, 4);
        h.weather = load_le_s32(header, 8);
        h.haze = header[12];
        // Any weather is a sky: every value but 1 is overcast.
        if (count < MIN_RECORDING_SNAPSHOTS || count > MAX_RECORDING_SNAPSHOTS) {
            std::snprintf(h.fault, sizeof h.fault, "not a recording: its snapshot count %ld is not %d to %d",
                          static_cast<long>(count), MIN_RECORDING_SNAPSHOTS, MAX_RECORDING_SNAPSHOTS);
            count = 0;
        } else if (h.time_of_day < 1 || h.time_of_day > MAX_TIME_OF_DAY || h.haze < 1 || h.haze > MAX_HAZE) {
            std::snprintf(h.fault, sizeof h.fault, "not a recording: its time of day %ld or haze %d is out of range",
                          static_cast<long>(h.time_of_day), h.haze);
            count = 0;
        }
    }
    for (int32_t k = 0; k < count; ++k) {
        if (std::fread(snapshot_bytes, 1, SNAPSHOT_BYTES, file) != SNAPSHOT_BYTES) {
            std::snprintf(h.fault, sizeof h.fault, "its snapshots end early (%ld of %ld)", static_cast<long>(k),
                          static_cast<long>(count));
            count = 0;
            break;
        }
        decode_snapshot(snapshot_bytes, load_staging[k]);
        // The replay finds the snapshot pair of a time by its ticks: they must increase.
        if (k > 0 && load_staging[k].tick <= load_staging[k - 1].tick) {
            std::snprintf(h.fault, sizeof h.fault, "its snapshot times do not increase");
            count = 0;
            break;
        }
    }
    std::fclose(file);
    h.count = count;
    return h;
}

}   // namespace

int32_t save_recording(const char* name, int32_t first, int32_t last)
{
    if (name == nullptr || first < 0 || first >= RECORDER_SLOTS || last < 0 || last >= RECORDER_SLOTS) {
        return 0;
    }
    if (last < first) {
        last += RECORDER_SLOTS;
    }
    const bool whole_file =
        ring_file_snapshots >= MIN_RECORDING_SNAPSHOTS && first == 1 && last == ring_file_snapshots - 2;
    // The loaded file under its own name already holds exactly these snapshots.
    const bool unchanged = whole_file && dos_same_name(name, ring_file_name);
    if (!unchanged) {
        const size_t size = encode_recording(first, last, whole_file);
        const bool shared = another_copy_runs_here();
        bool directory_refused = false;
        const int error = dos_replace_file(name, recording_bytes, size, &directory_refused);
        if (error != 0) {
            report_failed_save(name, error, directory_refused, "the recording is not saved");
            return 0;
        }
        if (shared) {
            tell_of_a_save_beside_another_copy(name);
        }
        if (whole_file) {
            copy_name(ring_file_name, name);
        }
    }
    recording_save_failed = 0;
    list_recordings();
    find_recording_in_list(name);
    return 1;
}

int32_t load_recording(const char* name, int32_t* first, int32_t* last)
{
    if (name == nullptr) {
        return 0;
    }
    const RecordingHeader h = read_and_check(name);
    if (h.count == 0) {
        return 0;
    }
    for (int32_t k = 0; k < h.count - 1; ++k) {
        snapshot_ring[k + 1] = load_staging[k];
    }
    ring_file_last_snapshot = load_staging[h.count - 1];
    ring_file_snapshots = h.count;
    copy_name(ring_file_name, name);
    // The slots after the loaded ones hold older snapshots: a later save of the live ring must
    // start at slot 1, not after the newest slot.
    ring_wrapped = 0;
    time_of_day = h.time_of_day;
    weather = h.weather;
    haze = h.haze;
    *first = 1;
    *last = h.count - 2;
    recording_save_failed = 0;
    return 1;
}

int32_t recording_is_loadable(const char* name) { return name != nullptr && read_and_check(name).count != 0 ? 1 : 0; }

int32_t check_recording(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    const RecordingHeader h = read_and_check(name);
    if (h.count == 0) {
        // Named as it is on disk; one that is missing as the game writes recordings and movies,
        // in lower case.
        char shown[RECORDING_NAME_BYTES + 64];
        if (!dos_file_exists(name) || !dos_resolve(name, shown, sizeof shown)) {
            copy_name(shown, name);
            for (char* c = shown; *c != '\0'; ++c) {
                *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            }
        }
        std::fprintf(stderr, "%s: %s\n", shown, h.fault);
        return 0;
    }
    return 1;
}

int32_t live_recording_ready()
{
    return ring_wrapped != 0 || newest_slot - first_playable >= MIN_LIVE_SNAPSHOTS ? 1 : 0;
}

int32_t save_live_recording(const char* name)
{
    if (live_recording_ready() == 0) {
        return 0;
    }
    last_playable = newest_slot == 0 ? RECORDER_SLOTS - 1 : newest_slot - 1;
    if (ring_wrapped != 0) {
        first_playable = (newest_slot + 1) & (RECORDER_SLOTS - 1);
    }
    live_save_failed = save_recording(name, first_playable, last_playable) == 0 ? 1 : 0;
    return 1 - live_save_failed;
}

void list_recordings()
{
    recording_count = 0;
    DosFindData found;
    for (int more = dos_find_first("*.REC", &found); more == 0 && recording_count < RECORDING_LIST_SIZE;
         more = dos_find_next(&found)) {
        copy_name(recording_list[recording_count], found.name);
        ++recording_count;
    }
}

void find_recording_in_list(const char* name)
{
    for (int32_t i = 0; name != nullptr && i < recording_count; ++i) {
        if (dos_same_name(name, recording_list[i])) {
            recording_list_index = i;
            return;
        }
    }
}

int32_t load_next_recording(int32_t* first, int32_t* last)
{
    list_recordings();
    if (recording_count == 0) {
        return 0;
    }
    find_recording_in_list(recording_file_name);
    // The first recording after the current one that loads: one that does not is passed over,
    // so a damaged file never hides the ones behind it. Once round the list at most.
    char entry[RECORDING_NAME_BYTES];
    int32_t next = recording_list_index;
    for (int32_t tried = 0;; ++tried) {
        if (tried == recording_count) {
            return 0;
        }
        next = next + 1 < 0 || next + 1 >= recording_count ? 0 : next + 1;
        recording_list_index = next;
        copy_name(entry, recording_list[next]);
        if (load_recording(entry, first, last) != 0) {
            break;
        }
    }
    copy_name(recording_file_name, entry);
    copy_name(recording_base_name, entry);
    if (char* dot = std::strchr(recording_base_name, '.')) {
        *dot = '\0';
    }
    return 1;
}

void reset_recording_files()
{
    std::memset(recording_list, 0, sizeof recording_list);
    recording_count = 0;
    recording_list_index = 0;
    recording_file_name[0] = '\0';
    recording_base_name[0] = '\0';
    recording_save_failed = 0;
    live_save_failed = 0;
    ring_file_name[0] = '\0';
}
