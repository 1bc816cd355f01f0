// Stand-in for the positional-sound code's engine glide until that code lands: closes 1/32 of
// the gap between the engine voice's step and the flight model's target per output block, at
// least 256/65,536 of a step.
#include "sound/engine_pitch_standin.h"

#include "sound/sound.h"

int32_t engine_pitch_target = 0x10000;
int32_t engine_pitch = 0x10000;
int32_t engine_pitch_delta = 0;

void glide_engine_pitch()
{
    int32_t current = static_cast<int32_t>(get_slot_pitch(SFX_ENGINE));
    int32_t delta = static_cast<int32_t>(static_cast<int64_t>(engine_pitch_target) - current) >> 5;
    if (delta > 0 && delta < 256) {
        delta = 256;
    } else if (delta < 0 && delta > -256) {
        delta = -256;
    }
    engine_pitch += delta;
    engine_pitch_delta = delta;
    set_slot_pitch(SFX_ENGINE, static_cast<uint32_t>(engine_pitch));
}
