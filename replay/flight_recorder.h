// The flight recorder: every flight is kept in a ring of 128 snapshots of what a replay needs
// (aircraft, weapons, effects, trail puffs, sounds started), taken about twice a second and at
// once when a roll angle wraps past ±32,768. The snapshot layout is also the layout of every
// snapshot in a recording (.REC) or movie (.MOV) file.
#pragma once

#include <cstdint>

#include "sound/slots.h"

constexpr int RECORDER_SLOTS = 128;
constexpr uint32_t SNAPSHOT_INTERVAL = 64;   // a snapshot once more ticks than this have passed
constexpr int SNAPSHOT_BYTES = 11436;
constexpr int SNAPSHOT_AIRCRAFT_BYTES = 60;
constexpr int SNAPSHOT_SLOTS = 16;   // per projectile and effect table
constexpr int SNAPSHOT_PUFFS = 512;
constexpr int SNAPSHOT_AIRCRAFT = 5;
constexpr int SOUND_LOG_ENTRIES = 25;   // sound slots 0..24

// A computer-flown aircraft and its missile in a snapshot (60 bytes).
struct SnapshotAircraft {
    int32_t active;
    int32_t low;   // low-altitude / on-ground flag
    int32_t afterburner;
    int32_t roll_wrapped;   // the roll wrapped on the frame of this snapshot
    int16_t pitch, roll, heading;
    int16_t missile_pitch, missile_heading;
    uint8_t reserved_26[2];
    int32_t x, y, z;
    int32_t missile_x, missile_y, missile_z;
    uint32_t missile_tick;   // 0: no missile
    uint32_t hit_tick;       // recorded, never replayed
};

// The sound slots that loop while a warning or tone lasts: a snapshot's sound log keeps
// whether each one sounds at the moment it is taken (PLAY_LOOP or 0), not whether it was
// started, and the replay starts and stops them to match.
inline constexpr int LOOPING_SLOTS[] = {SFX_GUN,        SFX_WARNING,       SFX_ENEMY_LAUNCH,
                                        SFX_ENEMY_LOCK, SFX_TRACKING_TONE, SFX_LOCK_TONE};

// One snapshot (11,436 bytes, every field at its natural alignment, so no padding). Ticks
// are game_ticks values and 0 marks a free slot; positions are world feet (y negative up);
// angles are binary angles. The view, look and camera fields are a movie's camera directives.
struct FlightSnapshot {
    uint32_t tick;
    int32_t view;   // the recorder writes VIEW_CHASE
    int16_t look_pitch, look_yaw;
    int32_t camera_x, camera_y, camera_z;
    int32_t sound_log[SOUND_LOG_ENTRIES];   // mode of each slot's last start, loops as they sound
    uint8_t reserved_124[28];
    // The two explosion sounds' sources interleaved: B is SFX_EXPLOSION_2's, A SFX_EXPLOSION_1's.
    int32_t explosion_b_x, explosion_a_x, explosion_b_y, explosion_a_y, explosion_b_z, explosion_a_z;
    int32_t radio_id;
    int32_t engine_pitch;   // 16.16 playback step of the engine sound
    int32_t locked_aircraft;
    uint32_t sam_tick;
    int32_t sam_x, sam_y, sam_z;
    int16_t sam_pitch, sam_heading;
    uint32_t explosion_tick[SNAPSHOT_SLOTS];
    uint32_t smoke_tick[SNAPSHOT_SLOTS];
    int32_t explosion_x[SNAPSHOT_SLOTS], explosion_y[SNAPSHOT_SLOTS], explosion_z[SNAPSHOT_SLOTS];
    int32_t smoke_x[SNAPSHOT_SLOTS], smoke_y[SNAPSHOT_SLOTS], smoke_z[SNAPSHOT_SLOTS];
    uint32_t puff_tick[SNAPSHOT_PUFFS];
    uint8_t puff_colour[SNAPSHOT_PUFFS];
    int32_t puff_x[SNAPSHOT_PUFFS], puff_y[SNAPSHOT_PUFFS], puff_z[SNAPSHOT_PUFFS];
    int32_t gear;
    int32_t afterburner;   // the left engine's
    uint32_t bomb_tick[SNAPSHOT_SLOTS];
    uint32_t gun_tick[SNAPSHOT_SLOTS];
    uint32_t rocket_tick[SNAPSHOT_SLOTS];
    uint32_t missile_tick[SNAPSHOT_SLOTS];
    uint32_t chaff_tick[SNAPSHOT_SLOTS];
    uint32_t flare_tick[SNAPSHOT_SLOTS];
    int32_t player_x, player_y, player_z;
    int32_t bomb_x[SNAPSHOT_SLOTS], bomb_y[SNAPSHOT_SLOTS], bomb_z[SNAPSHOT_SLOTS];
    int32_t gun_x[SNAPSHOT_SLOTS], gun_y[SNAPSHOT_SLOTS], gun_z[SNAPSHOT_SLOTS];
    int32_t rocket_x[SNAPSHOT_SLOTS], rocket_y[SNAPSHOT_SLOTS], rocket_z[SNAPSHOT_SLOTS];
    int32_t missile_x[SNAPSHOT_SLOTS], missile_y[SNAPSHOT_SLOTS], missile_z[SNAPSHOT_SLOTS];
    int32_t chaff_x[SNAPSHOT_SLOTS], chaff_y[SNAPSHOT_SLOTS], chaff_z[SNAPSHOT_SLOTS];
    int32_t flare_x[SNAPSHOT_SLOTS], flare_y[SNAPSHOT_SLOTS], flare_z[SNAPSHOT_SLOTS];
    int16_t player_pitch, player_roll, player_heading;
    int16_t rocket_pitch[SNAPSHOT_SLOTS], rocket_heading[SNAPSHOT_SLOTS];
    int16_t missile_pitch[SNAPSHOT_SLOTS], missile_heading[SNAPSHOT_SLOTS];
    uint8_t reserved_11114[6];
    int32_t player_roll_wrapped;
    uint8_t reserved_11124[12];
    SnapshotAircraft aircraft[SNAPSHOT_AIRCRAFT];
};
static_assert(sizeof(SnapshotAircraft) == SNAPSHOT_AIRCRAFT_BYTES);
static_assert(sizeof(FlightSnapshot) == SNAPSHOT_BYTES);

// The ring; indices are taken modulo 128. During a flight slot 0 stays empty until the ring
// wraps: the first snapshot of a flight goes to slot 1.
extern FlightSnapshot snapshot_ring[RECORDER_SLOTS];

// When the ring holds a recording file just as it was loaded (its snapshots 0..N-2 in slots
// 1..N-1): its snapshot count N and its last snapshot, which the ring has no slot for. The next
// snapshot the recorder takes sets the count back to 0.
extern int32_t ring_file_snapshots;
extern FlightSnapshot ring_file_last_snapshot;

// Stores a snapshot of the flight when its interval has passed or a roll angle wrapped.
void record_flight_snapshot();
// At the start of a flight: the recorder's words from the flight's first state (the clock,
// the six roll angles, slot 0 as the newest, nothing wrapped, no radio request, slot 1 the
// first playable), replay_active 0, and the first call of record_flight_snapshot.
void start_flight_recorder();

// The recorder's control words. The flight loop resets them at the start of every flight.
extern int32_t newest_slot;           // slot of the most recent snapshot, 0 before the first
extern int32_t ring_wrapped;          // 1 once newest_slot has stepped from 127 to 0
extern int32_t first_playable;        // first slot of the live ring to save (or to replay)
extern int32_t last_playable;         // last slot to save (or to replay)
extern uint32_t last_snapshot_tick;   // game_ticks of the last snapshot (or of the flight's start)
extern int16_t previous_roll[6];      // the player's aircraft, then the five others
// Set by request_radio_message on every request it accepts, with the line's id; the next
// snapshot takes the flag.
extern int32_t radio_request_flag;
extern int32_t radio_request_id;

// A snapshot as the 11,436 little-endian bytes of a file, and back.
void encode_snapshot(const FlightSnapshot& snapshot, uint8_t* bytes);
void decode_snapshot(const uint8_t* bytes, FlightSnapshot& snapshot);

// The ring to zeros and the control words to their values at program start (tests).
void reset_flight_recorder();
