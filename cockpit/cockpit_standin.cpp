// Minimal versions of the cockpit parts still to come: the warning and caution lamps, the
// weapon aiming and landing symbols, and the radar, threat, navigation, target and seeker
// pages. The lamps keep only the plain master-warning strip with the weapon label over it;
// the rest draws nothing, so those pages show their frames.
#include "cockpit/aiming.h"
#include "cockpit/cockpit.h"
#include "cockpit/displays.h"
#include "core/cockpit_state.h"
#include "core/flight_loop.h"
#include "platform/kit.h"

void draw_warning_lights()
{
    set_active_page(COCKPIT_PAGE);
    set_color(COLOUR_WARNING_STRIP);
    draw_filled_rect(131, 183, 110, 116);
    update_stores_selection();
    set_active_page(back_page);
}

void draw_aiming_symbols() {}
void draw_marker_lamps() {}
void draw_radar_page(int32_t) {}
void draw_threat_page(int32_t) {}
void draw_navigation_page(int32_t) {}
void draw_target_info_page(int32_t) {}
void draw_seeker_page(int32_t) {}
