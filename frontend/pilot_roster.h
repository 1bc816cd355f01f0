// The four pilots, their best scores per scored mission, and scores.dat that keeps them
// between runs.
//
// scores.dat: four pilot blocks, pilot 1 first, little-endian, no header. With N the combat
// mission count of this run a block is 40 + 20 (N + 1) bytes: the 40-byte call-sign field,
// then mission records 0 (the created mission) to N (combat.N), five int32 words each.
#pragma once

#include <cstdint>

constexpr int PILOT_COUNT = 4;
constexpr int CALL_SIGN_BYTES = 40;
constexpr int CALL_SIGN_MAX = 13;
constexpr int PILOT_MISSION_RECORDS = 130;   // the created mission and up to 129 combat missions

extern int32_t selected_pilot;   // 0..3
// Reads scores.dat into the pilot roster (defaults written back when it is missing).
void load_scores_file();
struct PilotMissionRecord {
    int32_t reserved[2];    // unused; 0 when created, otherwise kept as read
    int32_t ground_kills;   // of the flight that set best_score
    int32_t air_kills;
    int32_t best_score;   // 0: never scored
};

struct PilotRecord {
    char call_sign[CALL_SIGN_BYTES];   // NUL-terminated within 14 bytes; the bytes behind kept
    PilotMissionRecord missions[PILOT_MISSION_RECORDS];
};

extern PilotRecord pilot_roster[PILOT_COUNT];

// The combat mission count of this run, the last mission record in use (0..129).
int32_t scored_mission_count();

// load_scores_file reads scores.dat, or writes it with the four default pilots when it does
// not exist. The file is read in the layout its bytes show: that of its size when every call
// sign in it reads as a call sign (1 to 13 characters 32 to 126, then a NUL); otherwise the
// reading is in doubt, and the layout is the one in which every call sign it holds reads as
// one, holding the most pilots and then the most whole records. No record is ever dropped:
// the roster is kept in the larger of the file's layout and this run's. Whenever the file is
// rewritten in another layout than it was read in, or its reading was in doubt, a copy of it as
// it was is kept aside first under a new name (said in one line on the error output); when the
// file cannot be replaced or no copy can be kept, it is held as it is and not saved over this
// run (said in one line, which also says when this run's combat missions outnumber the
// roster's that their scores will not be kept, and the exit says so). A roster kept as it is
// that no save could replace is named in a line (tell_if_no_save_can_replace).
// A file that cannot be read is fatal.
// Replaces scores.dat with the roster (a checked temporary file renamed over it). When that
// fails the old file is left as it was and the roster lives on in memory; the exit says that
// it was not saved.
void save_scores_file();

// The roster back to zeros (tests).
void reset_pilot_roster();
