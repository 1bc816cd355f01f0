#include "frontend/pilot_roster.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/fades.h"
#include "core/fatal_error.h"
#include "core/file_faults.h"
#include "platform/dosfile.h"
#include "platform/little_endian.h"

PilotRecord pilot_roster[PILOT_COUNT];
int32_t selected_pilot;

namespace {

const char SCORES_FILE[] = "scores.dat";
const char SCORES_FILE_MESSAGE_NAME[] = "SCORES.DAT";
const char* const DEFAULT_CALL_SIGNS[PILOT_COUNT] = {"VIPER", "NOMAD", "RAZOR", "HAWKEYE"};
constexpr int RECORD_BYTES = 20;

// The combat mission count whose layout the roster is kept in: the larger of this run's count
// and the count of the file it was read from, so that a run with fewer combat missions never
// drops the records of the others.
int32_t roster_layout_count;

size_t block_bytes(int32_t count) { return CALL_SIGN_BYTES + RECORD_BYTES * static_cast<size_t>(count + 1); }

// The combat mission count whose layout a file of this size has, or -1 for none.
int32_t count_of_file_size(long size)
{
    for (int32_t m = 0; m < PILOT_MISSION_RECORDS; ++m) {
        if (size == static_cast<long>(PILOT_COUNT * block_bytes(m))) {
            return m;
        }
    }
    return -1;
}

[[noreturn]] void fatal_scores(int error) { fatal_file_error(SCORES_FILE_MESSAGE_NAME, error); }

void set_defaults()
{
    for (int p = 0; p < PILOT_COUNT; ++p) {
        PilotRecord& pilot = pilot_roster[p];
        std::memset(&pilot, 0, sizeof pilot);
        std::snprintf(pilot.call_sign, sizeof pilot.call_sign, "%s", DEFAULT_CALL_SIGNS[p]);
    }
}

// Fills the roster from a file laid out for `file_count` combat missions, over the defaults:
// every field the file holds whole is taken (a call sign of 40 bytes, a mission record of 20),
// and what lies beyond the file's end keeps its default. A call sign without a terminating
// NUL within its first 14 bytes is cut at 13 characters.
void read_roster(const std::vector<uint8_t>& bytes, int32_t file_count)
{
    set_defaults();
    for (int p = 0; p < PILOT_COUNT; ++p) {
        PilotRecord& pilot = pilot_roster[p];
        const size_t block = p * block_bytes(file_count);
        if (block + CALL_SIGN_BYTES <= bytes.size()) {
            std::memcpy(pilot.call_sign, bytes.data() + block, CALL_SIGN_BYTES);
            if (std::memchr(pilot.call_sign, '\0', CALL_SIGN_MAX + 1) == nullptr) {
                pilot.call_sign[CALL_SIGN_MAX] = '\0';
            }
        }
        for (int k = 0; k <= file_count; ++k) {
            const size_t at = block + CALL_SIGN_BYTES + RECORD_BYTES * static_cast<size_t>(k);
            if (at + RECORD_BYTES > bytes.size()) {
                break;
            }
            PilotMissionRecord& r = pilot.missions[k];
            r.reserved[0] = load_le_s32(bytes.data(), at);
            r.reserved[1] = load_le_s32(bytes.data(), at + 4);
            r.ground_kills = load_le_s32(bytes.data(), at + 8);
            r.air_kills = load_le_s32(bytes.data(), at + 12);
            r.best_score = load_le_s32(bytes.data(), at + 16);
        }
    }
}

}   // namespace

int32_t scored_mission_count()
{
    const int32_t n = combat_mission_titles.count;
    return n < 0 ? 0 : (n > PILOT_MISSION_RECORDS - 1 ? PILOT_MISSION_RECORDS - 1 : n);
}

void load_scores_file()
{
    const int32_t last = scored_mission_count();
    roster_layout_count = last;
    std::FILE* file = dos_open(SCORES_FILE, DOS_READ);
    if (file == nullptr) {
        if (errno != ENOENT) {
            fatal_scores(errno);
        }
        set_defaults();
        save_scores_file();
        return;
    }
    std::vector<uint8_t> bytes;
    const size_t limit = PILOT_COUNT * block_bytes(PILOT_MISSION_RECORDS - 1) + 1;
    int c;
    errno = 0;
    while (bytes.size() < limit && (c = std::fgetc(file)) != EOF) {
        bytes.push_back(static_cast<uint8_t>(c));
    }
    const int error = std::ferror(file) != 0 ? errno : 0;
    std::fclose(file);
    if (error != 0) {
        fatal_scores(error);
    }
    const int32_t file_count = count_of_file_size(static_cast<long>(bytes.size()));
    if (file_count < 0) {
        // A roster of a size that fits no layout is read as this run's layout, every whole
        // record it holds, and a copy of the file as it was is kept aside before it is
        // written back.
        read_roster(bytes, last);
        keep_damaged_file_aside(SCORES_FILE, SCORES_FILE_MESSAGE_NAME, "its size fits no pilot roster");
        save_scores_file();
        return;
    }
    // A roster written with another combat mission count is read at its own count and kept in
    // the larger layout: records for missions this run does not have stay as they are.
    read_roster(bytes, file_count);
    if (file_count < last) {
        save_scores_file();   // grown to this run's layout, nothing dropped
    } else {
        roster_layout_count = file_count;
    }
}

void save_scores_file()
{
    const int32_t run_count = scored_mission_count();
    const int32_t last = roster_layout_count > run_count ? roster_layout_count : run_count;
    std::vector<uint8_t> bytes(PILOT_COUNT * block_bytes(last));
    for (int p = 0; p < PILOT_COUNT; ++p) {
        const PilotRecord& pilot = pilot_roster[p];
        const size_t block = p * block_bytes(last);
        std::memcpy(bytes.data() + block, pilot.call_sign, CALL_SIGN_BYTES);
        for (int k = 0; k <= last; ++k) {
            const PilotMissionRecord& r = pilot.missions[k];
            const size_t at = block + CALL_SIGN_BYTES + RECORD_BYTES * static_cast<size_t>(k);
            store_le32(bytes.data(), at, r.reserved[0]);
            store_le32(bytes.data(), at + 4, r.reserved[1]);
            store_le32(bytes.data(), at + 8, r.ground_kills);
            store_le32(bytes.data(), at + 12, r.air_kills);
            store_le32(bytes.data(), at + 16, r.best_score);
        }
    }
    // A roster that cannot be saved stays in memory for this session; the exit says so.
    bool directory_refused = false;
    const int error = dos_replace_file(SCORES_FILE, bytes.data(), bytes.size(), &directory_refused);
    note_save_result(SCORES_FILE, error, directory_refused);
}

void reset_pilot_roster()
{
    std::memset(pilot_roster, 0, sizeof pilot_roster);
    selected_pilot = 0;
    roster_layout_count = 0;
}
