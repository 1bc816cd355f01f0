// The replay player: play_recording shows a recording through the
// game's own renderer, as a movie (full screen between black bands, ending by itself or on any
// key) or as a replay with the panel of a video recorder: play, pause, step, rewind, fast
// forward, every replay camera, three visual settings, save under a typed name, load the next
// recording. It saves the whole game state first and gives everything back when it returns.
#pragma once

#include <atomic>
#include <cstdint>

// The replay modes: a movie (name + ".MOV", full screen, no panel), a recording (name + ".REC",
// matched in any case) with the replay panel, and the flight under way saved as name + ".rec"
// (the spelling of every recording the program names itself, as the in-flight menu's
// previous.rec) and replayed.
constexpr int32_t REPLAY_MOVIE = 1;
constexpr int32_t REPLAY_LOAD = 2;
constexpr int32_t REPLAY_LIVE = 3;

// 1 while a recording or movie plays (the control tick reads it in the timer interrupt).
extern std::atomic<int32_t> replay_active;

// Plays a movie or a recording (a base name of up to 8 characters); returns with the game
// state, the palette, game_ticks and (after a replay with the panel) the screen pages as they
// were. Does nothing when the file is missing or not a sound recording.
void play_recording(int32_t mode, const char* base_name);

// The flight's clock after a replay: game_ticks back at the resume tick (the tick it stood at
// when the replay began), the frame one tick long; after a live replay the computer-flown and the
// player's aircraft move on one tick, so that what is derived from their state is consistent.
void resume_after_replay(int32_t mode, uint32_t resume_tick);

// Ticks a fade of a movie takes at its start and at its end.
constexpr uint32_t MOVIE_FADE_TICKS = 256;
// The look-around and free cameras turn this much a press, and pitch no further than this.
constexpr int32_t LOOK_STEP = 364;
constexpr int32_t LOOK_PITCH_LIMIT = 16020;

// One frame's transport: replay_time moved by playback_state for the d ticks that game_ticks
// has run on since the last frame (frame_ticks := d, at least 1), kept between the first and
// last playable ticks (reaching either end pauses), and game_ticks set to it.
void step_transport(uint32_t first_tick, uint32_t last_tick);
// A movie's blackout level at replay time t: fading in over its first 256 ticks, out over its
// last 256 (the fade-in first), else unchanged.
int32_t movie_blackout_level(uint32_t t, uint32_t first_tick, uint32_t last_tick, int32_t current);
// What a panel button does, for every button but the exit, save and load buttons (3..39):
// the transport state, the three visual settings, the views; the look-around and free-camera
// controls (24..27, 30..39) act only through act_on_camera_control.
void act_on_panel_button(int32_t b);
// One step of a look-around control (24..27) or of a free-camera control (30..39).
void act_on_camera_control(int32_t b);
// A look-around or free-camera control that acts in this frame (frame_clock_ticks long), pressed
// or held: the control that acts in frames running goes one whole step in the first of them and
// on by a step per 8 ticks of the clock after its first 8; a frame in which none acts ends it.
void act_on_held_camera_control(int32_t b);
