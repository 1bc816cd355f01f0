// The per-frame contents of the target and seeker pages, and the state they keep.
#pragma once

#include <cstdint>

// The pages' per-frame drawers, each with the display it draws.
void draw_target_info_page(int32_t display);
void draw_seeker_page(int32_t display);

// The closing speed of the locked aircraft shown: a sample into ClosingSpeedAverage when a
// reference frame of the clock began since the last one (or the average was restarted), then the
// newest sample until there are ten, else their mean.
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
