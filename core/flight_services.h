// What the mission load, the flight loop and the in-flight keys use of the other parts of the
// program: the radio, the instructor, the flight condition checks, weapon release, radar lock
// and designation, the computer-flown aircraft, the ground threats, positional sound, the
// option menus and the flight recorder's control words.
#pragma once

#include <cstdint>

// --- radio ------------------------------------------------------------------------------------
// (request_radio_message comes with the flight model's services.)
constexpr int32_t RADIO_TAKEOFF_CLEARANCE = 1;
constexpr int32_t RADIO_GO_HOME = 10;
constexpr int32_t RADIO_GOT_EM = 8;
constexpr int32_t RADIO_ON_THE_MONEY = 9;
constexpr int32_t RADIO_STOP_SHOOTING = 11;
constexpr int32_t RADIO_WHOSE_SIDE = 12;
constexpr int32_t RADIO_GET_YOU = 13;
constexpr int32_t RADIO_BOOM = 14;
constexpr int32_t RADIO_HELP = 18;
constexpr int32_t RADIO_LANDING_CLEARANCE = 2;
constexpr int32_t RADIO_PULL_UP = 5;
constexpr int32_t RADIO_WAYPOINT = 6;
constexpr int32_t RADIO_COMPANY = 7;
constexpr int32_t RADIO_EJECT = 15;
constexpr int32_t RADIO_CHECK_SIX = 16;
void reset_radio_messages();
// Once a frame: ends and starts lines and draws the caption of the current one.
void update_radio_messages();

// --- instructor ---------------------------------------------------------------------------------
// Reads the voice directory from fipath.dat and resets the clip states.
void load_instructor_voice_path();
// The hint bar at the top of the screen with one centred line.
void draw_instructor_hint(const char* text);
// Once a frame: the lesson of the current phase.
void update_flight_instructor();

// --- flight condition checks (stretches of the frame) -----------------------------------------
void call_wingmen_home();        // the go-home call when nothing is left to do
void update_blackout();          // blackout and red-out under G-load
void update_damage_timers();     // fires, delayed loss and the hydraulic leak
void sound_warning_tone();
void sequence_waypoints();
void update_screen_shake();
void warn_pull_up();

// --- weapons ------------------------------------------------------------------------------------
void take_fire_request();        // the fire latch becomes fire_pressed
void release_weapons();
void update_radar_lock();        // lock, launch envelope, lock and tracking tones
void designate_target();

// --- other aircraft and threats ---------------------------------------------------------------
void update_ai_aircraft();
void scan_ground_threats();      // threat scan, SAM launch, lamp inputs, enemy tones

// --- positional sound ---------------------------------------------------------------------------
void update_positional_sounds();
// A launch or decoy sound on one of the two missile slots in turn.
void play_alternating_sound(int32_t pan);
// An explosion sound at a world point (feet), panned and faded by its place.
void play_sound_at_position(int32_t x, int32_t y, int32_t z);
// The fly-by candidates' camera distances of the last frame, ft.
extern int32_t flyby_previous_distance[6];   // computer-flown aircraft 0-4, the player 5

// --- option menus (modal; the game clock stands still while they are open) -----------------------
void run_in_flight_menu();
void run_visual_options_menu();
void run_sound_options_menu(int32_t apply_music);
void run_training_options_menu();

// --- flight recorder ----------------------------------------------------------------------------
#include "core/replay_services.h"   // the recorder's control words
