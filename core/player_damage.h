// Damage to the player's aircraft from hits.
#pragma once

#include <cstdint>

// One more system of the player's aircraft fails; the aircraft is lost when none is left.
void damage_player_aircraft();
