// The radar station of cell code 'O': a radar building with a rotating dish antenna, a
// lattice mast with a blinking top light, barracks and other buildings, an access road, a
// pad, a looped track and a track to the mast.
#pragma once

#include <cstdint>

// The member routine of the site: draws the member(s) of sorted slot `slot`.
void draw_radar_site_member(int32_t slot);

// The radar building (a parametric building) with its antenna, drawn in the order that the
// camera's height asks for. x, y, z: its ground centre in camera space; dx, dz: that centre
// minus the camera, world feet.
void draw_radar_building(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz);
// The dish antenna turning once per 512 game ticks about the vertical axis through the
// building's camera-space origin.
void draw_rotating_antenna(int32_t x, int32_t y, int32_t z);
// A tapering lattice tower 320 ft tall on a 128 ft pad, with an aerial and a top light
// that shows for 127 of every 256 ticks; x, y, z its foot in camera space.
void draw_lattice_mast(int32_t x, int32_t y, int32_t z);

// Draws the cell that CellDrawContext describes.
void draw_radar_site();
