// The replay player's words that the replay cameras, the world reconstruction and the panel
// read: the mode, the transport state, the replay time, the snapshots whose sounds and movie
// directive were last applied, and the camera words that the panel or a movie moves.
#pragma once

#include <cstdint>

constexpr int32_t PLAYBACK_TO_START = 1;
constexpr int32_t PLAYBACK_FAST_REVERSE = 2;
constexpr int32_t PLAYBACK_REVERSE = 3;
constexpr int32_t PLAYBACK_STEP_BACK = 4;
constexpr int32_t PLAYBACK_PAUSE = 5;
constexpr int32_t PLAYBACK_STEP_FORWARD = 6;
constexpr int32_t PLAYBACK_PLAY = 7;
constexpr int32_t PLAYBACK_FAST_FORWARD = 8;
constexpr int32_t PLAYBACK_TO_END = 9;

extern int32_t replay_mode;               // REPLAY_MOVIE, REPLAY_LOAD or REPLAY_LIVE
extern int32_t playback_state;            // PLAYBACK_
extern uint32_t replay_time;              // the tick of the world shown
extern int32_t last_sound_snapshot;       // -1 at the start of every replay
extern int32_t last_directive_snapshot;   // -1 at the start of every replay

// The look-around and free cameras: binary angles and a position in feet (y negative up).
extern int16_t look_pitch, look_yaw;
extern int32_t free_camera_x, free_camera_y, free_camera_z;
extern int32_t fast_camera;   // 1: the free camera moves in large steps
// The look-around or free-camera control acting in frames running (-1 none), and the clock
// ticks since the start of the first of them (act_on_held_camera_control).
extern int32_t held_camera_control;
extern int64_t camera_control_ticks;

// Every word above back to its value at program start (tests).
void reset_replay_state();
