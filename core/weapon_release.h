// Weapon release: the fire latch, then the gun, the missiles, the bombs, the rockets and the
// external tank from the selected station.
#pragma once

#include <cstdint>

void take_fire_request();   // the fire latch becomes fire_pressed
void release_weapons();
