// Minimal scenery routines until the scenery models are built: each notes its call and
// draws nothing, so the horizon's ground colour shows in these cells.
#include "render/standin_log.h"
#include "render/render_services.h"
#include "world/scenery_services.h"

void draw_water_cell(int32_t code) { note_standin_call("draw_water_cell", code); }
void draw_field_cell(int32_t code) { note_standin_call("draw_field_cell", code); }
void draw_cell_tree(int32_t code) { note_standin_call("draw_cell_tree", code); }
void draw_cloud_cell(int32_t near) { note_standin_call("draw_cloud_cell", near); }
void draw_road_cell(int32_t code) { note_standin_call("draw_road_cell", code); }
void draw_river_cell(int32_t code) { note_standin_call("draw_river_cell", code); }
void draw_airbase() { note_standin_call("draw_airbase", 0); }
void draw_marked_pad() { note_standin_call("draw_marked_pad", 0); }
void draw_parachute(int32_t x, int32_t y, int32_t z, int32_t dy) { note_standin_call("draw_parachute", dy); }
