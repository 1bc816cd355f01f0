// The program entry: command line, start-up, title, intro, pilot, the menu-to-flight cycle
// and the exit.
#pragma once

#include <cstdint>

#include "platform/input.h"

extern int32_t mouse_present;
extern int32_t intro_playing;
// The graphics kit's key-down table, taken at start-up for every screen.
extern KeyDownTable* key_table;

// What the first command-line argument asks for.
constexpr int COMMAND_LINE_NO_PILOT = -1;   // no argument: the pilot screen decides
constexpr int COMMAND_LINE_UNRECOGNISED = -2;
// 0..3 for pilots 1..4, or one of the two values above. Only the first argument counts: a
// single digit 1..4, or two characters with the digit 1..4 second ("-1", "/3").
int parse_command_line(int argc, char** argv);

// Rewrites the time of day, weather and haze amount of a movie file's header (the haze is
// converted to its amount and left so in haze). A movie that may not be written, or whose
// write fails, is left to play as it is, said in one line on the error output once a session;
// one that cannot be opened at all is fatal "%s: %s".
void patch_movie_header(const char* file_name);
// Forgets which movies the error output has named (tests).
void reset_movie_header_notes();

// Returns the program's exit status (0); fatal errors leave through fatal_error.
int run_game(int argc, char** argv);
