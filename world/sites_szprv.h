// The sites of cell codes 'S', 'P', 'R', 'U', 'V' and 'Z', and the member routines of the
// first five. Each member routine draws the member(s) of one sorted slot of the site's keys.
#pragma once

#include <cstdint>

void draw_site_s_member(int32_t slot);
void draw_site_p_member(int32_t slot);
void draw_site_r_member(int32_t slot);
void draw_site_u_member(int32_t slot);
void draw_site_v_member(int32_t slot);

// Each draws the site of the cell that CellDrawContext describes.
void draw_site_p();
void draw_site_r();
void draw_site_s();
void draw_site_u();
void draw_site_v();
void draw_site_z();
