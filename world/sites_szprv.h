// The member routines of the sites of cell codes 'S', 'P', 'R', 'U' and 'V' (the site
// routines, with draw_site_z, are declared with the other cell routines in
// world/scenery_services.h). Each draws the member(s) of one sorted slot of the site's keys.
#pragma once

#include <cstdint>

void draw_site_s_member(int32_t slot);
void draw_site_p_member(int32_t slot);
void draw_site_r_member(int32_t slot);
void draw_site_u_member(int32_t slot);
void draw_site_v_member(int32_t slot);
