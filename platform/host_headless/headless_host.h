// The headless host: no window, a virtual clock, an input script, screenshots and the audio
// capture.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/host.h"
#include "platform/host_headless/input_script.h"

// The headless host: no window; virtual clock; QZ_SCRIPT input script; screenshots;
// QZ_AUDIO_OUT capture. script_path / audio_path may be nullptr.
Host* make_headless_host(const char* script_path, const char* audio_path);

// Test pilots: a function the headless host calls at every event pump with the machine time.
// Events it appends (each not earlier than now) join the script's queue after the events of
// the same time already there, exactly as if the script had held them from the start.
using ScriptFeed = std::function<void(uint64_t now_ns, std::vector<ScriptEvent>* added)>;
void set_headless_script_feed(ScriptFeed feed);
