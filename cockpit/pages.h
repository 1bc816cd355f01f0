// The per-frame contents of the radar, threat, navigation, target and seeker pages
// (the drawers themselves: cockpit/displays.h), and the state the target and seeker pages keep.
#pragma once

#include <cstdint>

// An aircraft's blip on the radar scope of the display drawn (ddi_centre_x) when it lies
// ahead; false when it does not, else its centre.
bool draw_radar_aircraft_blip(int32_t record, int32_t* x, int32_t* y);
// A missile of the player's slot on the scope when it lies ahead.
void draw_radar_missile_blip(int32_t slot);
// The two sweeping carets' offsets at a game tick: along the bottom edge, -24..24, and
// along the left edge, -21..21.
int32_t radar_bottom_sweep(uint32_t ticks);
int32_t radar_side_sweep(uint32_t ticks);

// One closing-speed sample of the locked aircraft into ClosingSpeedAverage; the speed shown.
int32_t sample_closing_speed();

// What the seeker page looks at: the object's kind and index in its cell, its position, the
// range in whole nautical miles and the seeker's own position.
struct SeekerTarget {
    int32_t object_kind, object_sub_kind;
    int32_t target_x, target_z;
    int32_t range_nm;
    int32_t origin_x, origin_y, origin_z;
};
extern SeekerTarget seeker_target;

// The row of the seeker's model table for an object (1..16; 17 draws nothing), and its zoom
// distance in ft.
int32_t seeker_model_row(int32_t kind, int32_t sub_kind);
int32_t seeker_zoom(int32_t row);
// The view camera zoom ft from the seeker target's point, back along the seeker's line of
// sight; view_centre_row 120, the view tables and the cell's drawing context to match.
void set_seeker_camera(int32_t zoom);
