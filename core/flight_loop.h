// One flight, frame after frame: the fade-in from black, the tower call, the recorder's start,
// then per frame the page flip, the frame time, the controls, the aircraft, the threats, the
// camera, the world, the cockpit and the instructor, in a fixed order, until the flight ends.
#pragma once

#include <cstdint>

constexpr int SCAN_TIME_FACTOR_KEY = 0x14;   // T held: time runs four times faster
constexpr int32_t TIME_FACTOR = 4;

// (frame_time_reset comes with the camera state; end_flight and flight_aborted with the
// aircraft state.)
extern int32_t frame_ticks;        // game ticks since the previous frame
extern int32_t back_page;          // the page drawn in this frame
extern uint32_t last_frame_tick;   // game_ticks when the last frame's time was taken
// Player missile slot followed by the missile camera; -1 none.
extern int32_t missile_camera_slot;

// Makes the page drawn last visible and draws the next frame into the other one.
void flip_flight_pages();
// Sets frame_ticks from the game clock.
void measure_frame_time();

// Runs the flight until end_flight is set.
void fly_mission();
