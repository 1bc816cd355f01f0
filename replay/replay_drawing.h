// The replay's drawing of the recorded weapons and effects.
#pragma once

#include <cstdint>

// The weapons, decoys, smoke and explosions of the replayed snapshot, drawn after the scenery.
void draw_replay_weapons_and_effects();
