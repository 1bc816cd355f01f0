// The HUD's weapon aiming and landing symbols, and the landing aid's marker lamps.
#pragma once

// Target locator, reticles, aiming history, gun pipper, flight-path marker, bomb impact
// point, landing needles, target box and cues, on the draw page.
void draw_aiming_symbols();
// The landing aid's inner, middle and outer marker lamps, on the draw page.
void draw_marker_lamps();
