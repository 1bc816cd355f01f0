// The in-flight keyboard commands, run once a frame after the stick input: option and
// in-flight menus, pause (with the screen capture), eject, throttle, gear, flaps, brakes,
// fuel tank, displays, radar range, weapon lists, countermeasures, views, the waypoint skip and
// the designation requests.
#pragma once

#include <cstdint>

// game_ticks saved by a modal wait (the pause, the instructor's text boxes).
extern uint32_t saved_game_ticks;

// The file the pause writes the displayed screen into while backquote is held.
constexpr const char* CAPTURE_FILE_NAME = "captured.pcx";

void handle_flight_keys();
