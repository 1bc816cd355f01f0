// Minimal scenery routines until the scenery models are built: each notes its call and
// draws nothing, so the horizon's ground colour shows in these cells.
#include "render/standin_log.h"
#include "world/scenery_services.h"

void draw_truss_bridge() { note_standin_call("draw_truss_bridge", 0); }
void draw_pier_bridge() { note_standin_call("draw_pier_bridge", 0); }
void draw_radar_site() { note_standin_call("draw_radar_site", 0); }
void draw_site_p() { note_standin_call("draw_site_p", 0); }
void draw_site_q() { note_standin_call("draw_site_q", 0); }
void draw_site_r() { note_standin_call("draw_site_r", 0); }
void draw_site_s() { note_standin_call("draw_site_s", 0); }
void draw_site_t() { note_standin_call("draw_site_t", 0); }
void draw_site_u() { note_standin_call("draw_site_u", 0); }
void draw_site_v() { note_standin_call("draw_site_v", 0); }
void draw_site_w() { note_standin_call("draw_site_w", 0); }
void draw_site_x() { note_standin_call("draw_site_x", 0); }
void draw_sam_site() { note_standin_call("draw_sam_site", 0); }
void draw_site_z() { note_standin_call("draw_site_z", 0); }
void draw_site_lbracket() { note_standin_call("draw_site_lbracket", 0); }
