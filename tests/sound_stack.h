// The sound stack as the program finds it at start, for the test programs that run it.
#pragma once

#include "platform/dpmi.h"
#include "platform/mod_kit.h"
#include "platform/sound_drivers.h"
#include "sound/drivers.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"

// No driver loaded or hooked, no DOS memory taken, the mixer, the clock hook and the music
// stopped, no clips (so every effect and radio line is silent).
inline void reset_sound_stack()
{
    dpmi_reset();
    sound_drivers_reset();
    mod_player_set_work_area(nullptr);
    reset_sound_driver_state();
    reset_mixer_state();
    reset_timer_hook_state();
    reset_music_state();
    reset_sound_system_state();
}
