// The HUD's weapon aiming and landing symbols, and the landing aid's marker lamps.
#pragma once

#include <cstdint>

#include "core/cockpit_state.h"

// The target locator of the beginner aids: the point at the edge of the view toward a target
// that is locked outside the radar cone.
ScreenPoint target_locator_point();
// The pitch and heading of half a second ago from AttitudeHistory, after storing the current
// attitude at game tick now.
void delayed_attitude(uint32_t now, int16_t* pitch, int16_t* heading);
// Where bombs released now would strike, on the screen.
ScreenPoint bomb_impact_point();
// The landing aid's needle deflections (pixels, -12..12) toward the last waypoint's runway;
// false when the cross stands in for them (in the runway's cell or too far away).
bool ils_deflections(int32_t* lateral, int32_t* glide);

// Target locator, reticles, aiming history, gun pipper, flight-path marker, bomb impact
// point, landing needles, target box and cues, on the draw page.
void draw_aiming_symbols();
// The landing aid's inner, middle and outer marker lamps, on the draw page.
void draw_marker_lamps();
