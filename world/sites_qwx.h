// The sites of cell codes 'Q', 'W', 'X' and '[', and the member routines of the sites of cell
// codes 'Q', 'W', 'X', '[' and '\'. Each member routine draws the member(s) of one sorted slot
// of the site's keys; W and X place their two moving road vehicles at the traffic offsets of
// the frame.
#pragma once

#include <cstdint>

void draw_site_q_member(int32_t slot);
void draw_site_w_member(int32_t slot);
void draw_site_x_member(int32_t slot);
void draw_site_lbracket_member(int32_t slot);

// Each draws the site of the cell that CellDrawContext describes.
void draw_site_q();
void draw_site_w();
void draw_site_x();
void draw_site_lbracket();
