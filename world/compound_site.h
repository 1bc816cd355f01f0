// The storage compound of cell code 'T': six storage tanks, two pitched-roof buildings, a
// low shed and a tree group on paved pads with pipelines and an access road, and lights on
// the pad corners at dawn, dusk and night.
#pragma once

#include <cstdint>

// The member routine of the site: draws the member(s) of sorted slot `slot`.
void draw_site_t_member(int32_t slot);

// A twelve-sided drum 256 ft across and 48 ft high with a railing on its rim. x, y, z: its
// ground centre in camera space; dx, dz: that centre minus the camera, world feet.
void draw_storage_tank(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz);
// A shed 16 ft high on a rectangle turned 45°; dx and dz are not used.
void draw_low_structure(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz);

// Draws the cell that CellDrawContext describes.
void draw_site_t();
