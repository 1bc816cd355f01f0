// Minimal cockpit state until the cockpit is built: no display window is being drawn.
#include "render/render_services.h"

int32_t ddi_viewport_active;
int32_t ddi_centre_x = 235;
int32_t moving_map_redraw;
int32_t map_markers_redraw;
