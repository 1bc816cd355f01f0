// Minimal replay player until it is built: nothing is played.
#include "core/replay_services.h"

int32_t replay_active;

void play_recording(int32_t mode, const char* base_name) {}
