// What the program entry, the flight loop and the key latches use of the flight recorder
// and the replay player.
#pragma once

#include <cstdint>

constexpr int32_t REPLAY_MOVIE = 1;
// The movie header: snapshot count, time of day, weather (int32 each) and the haze amount.
constexpr int RECORDING_HEADER_BYTES = 13;

// 1 while a recording or movie plays.
extern int32_t replay_active;

// Plays base_name + ".MOV" full screen (mode REPLAY_MOVIE).
void play_recording(int32_t mode, const char* base_name);
// Stores a snapshot of the flight when its interval has passed.
void record_flight_snapshot();
