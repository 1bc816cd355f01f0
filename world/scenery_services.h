// The scenery routines of the cell codes other than terrain: water, fields, trees, clouds,
// roads, rivers, bridges, the airbase, the sites, the SAM site and the marked pad. Each
// draws the cell that CellDrawContext describes.
#pragma once

#include <cstdint>

void draw_water_cell(int32_t code);
void draw_field_cell(int32_t code);    // code 37 draws nothing
void draw_cell_tree(int32_t code);
void draw_cloud_cell(int32_t near);
void draw_road_cell(int32_t code);
void draw_river_cell(int32_t code);
void draw_truss_bridge();
void draw_pier_bridge();
void draw_airbase();
void draw_radar_site();
void draw_site_p();
void draw_site_q();
void draw_site_r();
void draw_site_s();
void draw_site_t();
void draw_site_u();
void draw_site_v();
void draw_site_w();
void draw_site_x();
void draw_sam_site();
void draw_site_z();
void draw_site_lbracket();
void draw_marked_pad();
