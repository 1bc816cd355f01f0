// Minimal replay drawer until the flight recorder is built: a replayed flight shows no
// recorded weapons or effects.
#include "render/render_services.h"

void draw_replay_weapons_and_effects() {}
