// Minimal flight recorder and replay until they are built: nothing is recorded or played.
#include "core/replay_services.h"

int32_t replay_active;

void play_recording(int32_t mode, const char* base_name) {}

void record_flight_snapshot() {}
