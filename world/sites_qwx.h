// The member routines of the sites of cell codes 'Q', 'W', 'X', '[' and '\' (the site
// routines themselves are declared with the other cell routines in world/scenery_services.h).
// Each draws the member(s) of one sorted slot of the site's keys; W and X place their two
// moving road vehicles at the traffic offsets of the frame.
#pragma once

#include <cstdint>

void draw_site_q_member(int32_t slot);
void draw_site_w_member(int32_t slot);
void draw_site_x_member(int32_t slot);
void draw_site_lbracket_member(int32_t slot);
