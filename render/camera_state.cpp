#include "render/camera_state.h"

int32_t view_mode = VIEW_COCKPIT;
int32_t view_centre_row = FULL_VIEW_CENTRE_ROW;
int32_t view_bottom_row = FULL_VIEW_BOTTOM_ROW;
int32_t cockpit_panel_shown = 0;

void reset_camera_state() {
    view_mode = VIEW_COCKPIT;
    view_centre_row = FULL_VIEW_CENTRE_ROW;
    view_bottom_row = FULL_VIEW_BOTTOM_ROW;
    cockpit_panel_shown = 0;
}
