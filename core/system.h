// Start-up and shut-down of the whole system: the interrupt 0x1C hook, joystick detection,
// the music lists and the required MOD files, the interface bitmaps.
#pragma once

#include <cstdint>

#include "platform/input.h"
#include "platform/interrupts.h"

constexpr int XMI_PLAYLIST_SIZE = 8;
constexpr int MOD_PLAYLIST_SIZE = 50;
constexpr int PLAYLIST_NAME_BYTES = 13;   // an 8.3 name and its terminator

constexpr uint32_t START_GAME_TICKS = 38400;   // 300 s at 128 ticks a second
constexpr int32_t KICKIN_MOD_BYTES = 85508;
constexpr int32_t COOL2_MOD_BYTES = 133778;

// The interrupt 0x1C vector found at start-up.
extern InterruptHandler saved_tick_vector;
extern int32_t calibrating;
extern int32_t joystick1_present;
extern int32_t joystick2_present;
extern uint8_t black_palette[768];

extern char xmi_playlist[XMI_PLAYLIST_SIZE][PLAYLIST_NAME_BYTES];
extern int32_t xmi_playlist_count;
extern char mod_playlist[MOD_PLAYLIST_SIZE][PLAYLIST_NAME_BYTES];
extern int32_t mod_playlist_count;

// Runs once while the title picture is shown; fatal on a missing or wrong-sized MOD file
// and on the file errors of the loads it calls.
void initialise_system();
// The orderly counterpart of fatal_error at normal exit: interrupt 0x1C back, sound off,
// keyboard handler removed.
void shut_down_system();
// The graphics kit's 128-entry key-down table.
KeyDownTable* keyboard_state_table();

// Puts interrupt 0x1C back when it still points at control_tick_isr (interrupts disabled).
void restore_tick_vector();

// Parts of the start-up, callable on their own for tests: the two music lists (wrapping a
// stored song index that lies outside its list) and the checks of the two required MOD files.
void build_music_lists();
void check_required_mod_files();

// The state of this module back to its start (tests).
void reset_system_state();
