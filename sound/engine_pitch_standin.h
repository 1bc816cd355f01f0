// The engine sound's pitch glide, called by the mixer once per output block inside the
// timer tick. The positional-sound code owns it; until that code lands a minimal version
// lives in sound/engine_pitch_standin.cpp.
#pragma once

#include <cstdint>

// 16.16 playback steps of SFX_ENGINE: the target the flight model asks for, the step last
// given to the voice, and the last change applied.
extern int32_t engine_pitch_target;
extern int32_t engine_pitch;
extern int32_t engine_pitch_delta;

void glide_engine_pitch();
