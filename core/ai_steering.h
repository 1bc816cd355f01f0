// The computer-flown aircraft's decisions each frame: whom to chase, where to steer, when to
// fire, and their missiles' flight.
#pragma once

#include <cstdint>

// Once a frame: every computer-flown aircraft and its missile.
void update_ai_aircraft();
