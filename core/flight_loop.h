// One flight, frame after frame: the fade-in from black, the tower call, the recorder's start,
// then per frame the page flip, the frame time, the controls, the aircraft, the threats, the
// camera, the world, the cockpit and the instructor, in a fixed order, until the flight ends.
#pragma once

#include <cstdint>

// (end_flight and flight_aborted come with the aircraft state, the frame's time with the rule
// for time in core/frame_time.h.)
extern int32_t back_page;   // the page drawn in this frame
// Player missile slot followed by the missile camera; -1 none.
extern int32_t missile_camera_slot;
// Page 1 to draw next and no missile followed, as before the first flight.
void reset_flight_loop_state();

// Makes the page drawn last visible and draws the next frame into the other one.
void flip_flight_pages();

// Runs the flight until end_flight is set.
void fly_mission();
