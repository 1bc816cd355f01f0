#include "frontend/pilot_roster.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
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
const char SCORES_FILE_MESSAGE_NAME[] = "SCORES.DAT";   // the fatal errors' name
const char* const DEFAULT_CALL_SIGNS[PILOT_COUNT] = {"VIPER", "NOMAD", "RAZOR", "HAWKEYE"};
constexpr int RECORD_BYTES = 20;

// The combat mission count whose layout the roster is kept in: the larger of this run's count
// and the count of the file it was read from, so that a run with fewer combat missions never
// drops the records of the others.
int32_t roster_layout_count;

size_t block_bytes(int32_t count) { return CALL_SIGN_BYTES + RECORD_BYTES * static_cast<size_t>(count + 1); }

// The combat mission count whose layout a file of this size has, or -1 for none.
int32_t count_of_file_size(size_t size)
{
    for (int32_t m = 0; m < PILOT_MISSION_RECORDS; ++m) {
        if (size == PILOT_COUNT * block_bytes(m)) {
            return m;
        }
    }
    return -1;
}

// Whether a call-sign field reads as a call sign as the call-sign editor makes them: 1 to 13
// characters the screens can draw (32 to 126), ended by a NUL.
bool reads_as_call_sign(const uint8_t* field)
{
    for (int n = 0; n <= CALL_SIGN_MAX; ++n) {
        if (field[n] == 0) {
            return n > 0;
        }
        if (field[n] < 32 || field[n] > 126) {
            return false;
        }
    }
    return false;
}

// What a file read in the layout of `count` combat missions would give: how many pilots' call
// signs it holds whole, whether each of them reads as a call sign, and how many whole mission
// records it holds.
struct LayoutReading {
    int pilots = 0;
    bool call_signs = true;
    size_t records = 0;
};

LayoutReading read_in_layout(const std::vector<uint8_t>& bytes, int32_t count)
{
    LayoutReading reading;
    for (int p = 0; p < PILOT_COUNT; ++p) {
        const size_t block = p * block_bytes(count);
        if (block + CALL_SIGN_BYTES > bytes.size()) {
            break;
        }
        ++reading.pilots;
        reading.call_signs = reading.call_signs && reads_as_call_sign(bytes.data() + block);
        const size_t whole = (bytes.size() - block - CALL_SIGN_BYTES) / RECORD_BYTES;
        reading.records += std::min(whole, static_cast<size_t>(count + 1));
    }
    return reading;
}

// The combat mission count whose layout a file is read in. A file of a layout's size whose
// call signs all read as call signs is that layout. Otherwise the reading is in doubt (`doubt`
// says why): of the layouts in which every call sign the file holds reads as one, the one that
// holds the most pilots and then the most whole records (the fewest missions where several
// hold as much); when there is none, the layout of the file's size, or that of the largest
// size the file reaches, or this run's.
int32_t layout_of_file(const std::vector<uint8_t>& bytes, int32_t run_count, std::string& doubt)
{
    const int32_t exact = count_of_file_size(bytes.size());
    if (exact >= 0 && read_in_layout(bytes, exact).call_signs) {
        return exact;
    }
    if (exact >= 0) {
        doubt = "at its size, a roster of " + counted(exact, "combat mission") +
                ", its call signs do not read as call signs";
    } else if (bytes.size() > PILOT_COUNT * block_bytes(PILOT_MISSION_RECORDS - 1)) {
        doubt = "it is longer than any pilot roster";
    } else {
        doubt = "its " + counted(static_cast<long long>(bytes.size()), "byte") + (bytes.size() == 1 ? " is" : " are") +
                " the size of no pilot roster";
    }
    int32_t best = -1;
    LayoutReading best_reading;
    int32_t largest_reached = -1;
    for (int32_t m = 0; m < PILOT_MISSION_RECORDS; ++m) {
        if (PILOT_COUNT * block_bytes(m) <= bytes.size()) {
            largest_reached = m;
        }
        const LayoutReading reading = read_in_layout(bytes, m);
        if (reading.pilots == 0 || !reading.call_signs) {
            continue;
        }
        if (best < 0 || reading.pilots > best_reading.pilots ||
            (reading.pilots == best_reading.pilots && reading.records > best_reading.records)) {
            best = m;
            best_reading = reading;
        }
    }
    if (best >= 0) {
        return best;
    }
    doubt += ", and in no layout does it hold call signs";
    return exact >= 0 ? exact : (largest_reached >= 0 ? largest_reached : run_count);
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
    const int32_t run_count = scored_mission_count();
    roster_layout_count = run_count;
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
    // The roster is read in the layout its bytes show, every whole field of it, and kept in
    // the larger of that layout and this run's, so that a run with fewer combat missions never
    // drops the records of the others.
    std::string doubt;
    const int32_t file_count = layout_of_file(bytes, run_count, doubt);
    read_roster(bytes, file_count);
    roster_layout_count = std::max(file_count, run_count);
    if (doubt.empty() && file_count >= run_count) {
        // Kept in its own layout, as it is; one that no save could replace is named now, before
        // a pilot or a score is lost with it.
        tell_if_no_save_can_replace(SCORES_FILE);
        return;
    }
    // Written in another layout than it was read in, or read with a doubt: a copy of the file
    // as it was is kept aside first. One that cannot be replaced or kept aside is held as it is:
    // the game plays from what was read, and nothing is written over it; where the combat
    // mission list has grown past the roster, the line says that the new missions' scores go.
    const std::string rewritten =
        roster_layout_count != file_count ? ", rewritten for " + std::to_string(roster_layout_count) : "";
    const std::string fault =
        (doubt.empty() ? "" : doubt + "; read as ") + "a roster of " + counted(file_count, "combat mission");
    std::string lost;
    if (const int32_t new_missions = run_count - file_count; new_missions > 0) {
        lost = "; the combat mission list now holds " + std::to_string(run_count) + ", and the scores of " +
               (new_missions == 1 ? "the new one" : "the " + std::to_string(new_missions) + " new ones") +
               " will not be kept";
    }
    if (keep_file_aside(SCORES_FILE, fault.c_str(), rewritten.c_str(), lost.c_str())) {
        save_scores_file();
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
    save_player_file(SCORES_FILE, bytes.data(), bytes.size());
}

void reset_pilot_roster()
{
    std::memset(pilot_roster, 0, sizeof pilot_roster);
    selected_pilot = 0;
    roster_layout_count = 0;
}
