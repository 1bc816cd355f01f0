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

void set_defaults(int32_t last)
{
    for (int p = 0; p < PILOT_COUNT; ++p) {
        PilotRecord& pilot = pilot_roster[p];
        std::snprintf(pilot.call_sign, sizeof pilot.call_sign, "%s", DEFAULT_CALL_SIGNS[p]);
        for (int k = 0; k <= last; ++k) {
            pilot.missions[k] = PilotMissionRecord{};
        }
    }
}

// Fills the roster from a file laid out for `file_count` combat missions, keeping records
// 0..min(file_count, last) and clearing any record above file_count. A call sign without a
// terminating NUL within its first 14 bytes is cut at 13 characters.
void read_roster(const std::vector<uint8_t>& bytes, int32_t file_count, int32_t last)
{
    for (int p = 0; p < PILOT_COUNT; ++p) {
        PilotRecord& pilot = pilot_roster[p];
        const size_t block = p * block_bytes(file_count);
        std::memcpy(pilot.call_sign, bytes.data() + block, CALL_SIGN_BYTES);
        if (std::memchr(pilot.call_sign, '\0', CALL_SIGN_MAX + 1) == nullptr) {
            pilot.call_sign[CALL_SIGN_MAX] = '\0';
        }
        for (int k = 0; k <= last; ++k) {
            PilotMissionRecord& r = pilot.missions[k];
            r = PilotMissionRecord{};
            if (k > file_count) {
                continue;
            }
            const size_t at = block + CALL_SIGN_BYTES + RECORD_BYTES * static_cast<size_t>(k);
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
    std::FILE* file = dos_open(SCORES_FILE, DOS_READ);
    if (file == nullptr) {
        if (errno != ENOENT) {
            fatal_scores(errno);
        }
        set_defaults(last);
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
        // Nothing of a damaged roster is lost: the file goes aside whole and the pilots start
        // again from the defaults.
        keep_damaged_file_aside(SCORES_FILE, SCORES_FILE_MESSAGE_NAME, "its size fits no pilot roster");
        set_defaults(last);
        save_scores_file();
        return;
    }
    read_roster(bytes, file_count, last);
    if (file_count != last) {
        save_scores_file();   // in this run's layout from now on
    }
}

void save_scores_file()
{
    const int32_t last = scored_mission_count();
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
    const int error = dos_replace_file(SCORES_FILE, bytes.data(), bytes.size());
    if (error != 0) {
        fatal_scores(error);
    }
}

void reset_pilot_roster()
{
    std::memset(pilot_roster, 0, sizeof pilot_roster);
    selected_pilot = 0;
}
