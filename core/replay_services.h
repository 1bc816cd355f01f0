// What the program entry, the flight loop, the radio and the key latches use of the flight
// recorder and the replay player.
#pragma once

#include <atomic>
#include <cstdint>

// The replay modes: a movie (name + ".MOV", full screen, no panel), a recording (name + ".REC")
// with the replay panel, and the flight under way saved as name + ".REC" and replayed.
constexpr int32_t REPLAY_MOVIE = 1;
constexpr int32_t REPLAY_LOAD = 2;
constexpr int32_t REPLAY_LIVE = 3;
// The movie header: snapshot count, time of day, weather (int32 each) and the haze amount.
constexpr int RECORDING_HEADER_BYTES = 13;

// 1 while a recording or movie plays (the control tick reads it in the timer interrupt).
extern std::atomic<int32_t> replay_active;

// Plays a movie or a recording (a base name of up to 8 characters); returns with the game
// state, the palette, game_ticks and (after a replay with the panel) the screen pages as they
// were. Does nothing when the file is missing or not a sound recording.
void play_recording(int32_t mode, const char* base_name);
// Stores a snapshot of the flight when its interval has passed or a roll angle wrapped.
void record_flight_snapshot();
// At the start of a flight: the recorder's words from the flight's first state (the clock,
// the six roll angles, slot 0 as the newest, nothing wrapped, no radio request, slot 1 the
// first playable), replay_active 0, and the first call of record_flight_snapshot.
void start_flight_recorder();

// The recorder's control words. The flight loop resets them at the start of every flight.
extern int32_t newest_slot;          // slot of the most recent snapshot, 0 before the first
extern int32_t ring_wrapped;         // 1 once newest_slot has stepped from 127 to 0
extern int32_t first_playable;       // first slot of the live ring to save (or to replay)
extern int32_t last_playable;        // last slot to save (or to replay)
extern uint32_t last_snapshot_tick;  // game_ticks of the last snapshot (or of the flight's start)
extern int16_t previous_roll[6];     // the player's aircraft, then the five others
// Set by request_radio_message on every request it accepts, with the line's id; the next
// snapshot takes the flag.
extern int32_t radio_request_flag;
extern int32_t radio_request_id;
