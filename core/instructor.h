// The flight instructor's voice and texts: the clip queue on the voice slot, the hint bar and
// the modal text boxes (its state: core/instructor_state.h).
#pragma once

#include <cstdint>

// Reads the voice directory from fipath.dat and resets the clip states.
void load_instructor_voice_path();
// The hint bar at the top of the screen with one centred line.
void draw_instructor_hint(const char* text);
// The voice file name of a clip id ("FI001.RAW" ...), "" for an id outside 1..76.
const char* instructor_clip_file_name(int32_t id);
// Queues or starts a clip (nothing with the voice volume at 0, the instructor off, or a
// spent clip).
void request_instructor_clip(int32_t id);
// Ends the clip that has finished and starts the lowest waiting one.
void update_instructor_voice();
// A spent or idle clip may play again (not the current one, not a waiting one).
void rearm_instructor_clip(int32_t id);
// The clip becomes idle whatever its state.
void reset_instructor_clip(int32_t id);
// The modal box with the first n lines of instructor_text; game time stands still meanwhile.
void show_instructor_text_box(int32_t n);
// One line of the 3 x 5 caption font centred on x 160, its glyphs' bottom row at y.
void draw_centered_text_line(const char* text, int32_t y);
// The box telling the player that bandits are in reach, with the weapon to select.
void show_bandit_briefing();
