// The choice of host from the environment.
#pragma once

#include "platform/host.h"

// The host the environment asks for: QZ_HOST=headless (QZ_SCRIPT, QZ_AUDIO_OUT) or the SDL
// window (QZ_HOST unset, empty or "sdl"). Prints why and returns nullptr when none can be had.
// Defined beside the SDL host, so programs that use it link qz_host_sdl.
Host* make_host_from_environment(const char* program_name);
