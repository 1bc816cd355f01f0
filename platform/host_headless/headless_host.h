// The headless host: no window, a virtual clock, an input script, screenshots and the audio
// capture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_headless/input_script.h"

// The frame rates a headless machine takes (QZ_FRAMES_PER_SECOND): at most one frame a retrace
// of the 60 Hz display, and at least 10 frames a second, frames of about 13 game ticks (the
// game's steps per frame are steps per reference frame of 8 ticks, core/frame_time.h).
constexpr int MIN_FRAMES_PER_SECOND = 10;
constexpr int MAX_FRAMES_PER_SECOND = 60;

// Reads a frame rate: a whole number from MIN_FRAMES_PER_SECOND to MAX_FRAMES_PER_SECOND in
// decimal digits alone. nullptr or empty: 0, one frame a retrace. Anything else: false, and
// error says what is accepted.
bool parse_frames_per_second(const char* text, int* frames_per_second, std::string* error);

// The headless host: no window; virtual clock; QZ_SCRIPT input script; screenshots;
// QZ_AUDIO_OUT capture; QZ_FRAMES_PER_SECOND, the frames a second the machine gives the
// program (a flip waits for the next frame of that rate). Each may be nullptr. A script or a
// frame rate that cannot be read ends the program with status 2.
Host* make_headless_host(const char* script_path, const char* audio_path, const char* frames_per_second = nullptr);

// Test pilots: a function the headless host calls at every event pump with the machine time.
// Events it appends (each not earlier than now) join the script's queue after the events of
// the same time already there, exactly as if the script had held them from the start.
using ScriptFeed = std::function<void(uint64_t now_ns, std::vector<ScriptEvent>* added)>;
void set_headless_script_feed(ScriptFeed feed);
