// The five computer-flown aircraft over the scenery: the two wingmen as the F/A-18 polygon
// model, the three bandits as the hand-built fighter; every hit aircraft lays a smoke trail.
#pragma once

#include <cstdint>

// Draws every active aircraft in record order (no sorting by distance). In the view from the
// locked target, the locked aircraft is drawn at the fixed place ahead of the camera.
void draw_other_aircraft();
