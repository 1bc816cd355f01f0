// The in-flight keyboard commands, run once a frame after the stick input: option and
// in-flight menus, pause (with the screen capture), eject, throttle, gear, flaps, brakes,
// fuel tank, displays, radar range, weapon lists, countermeasures, views, the waypoint skip and
// the designation requests.
#pragma once

#include <cstdint>

// Set-1 scan codes of the keys the flight reads.
constexpr int SCAN_ESC = 0x01;
constexpr int SCAN_1 = 0x02;          // 1 .. 9, 0 are 0x02 .. 0x0B
constexpr int SCAN_0 = 0x0B;
constexpr int SCAN_EQUALS = 0x0D;
constexpr int SCAN_BACKSPACE = 0x0E;
constexpr int SCAN_W = 0x11;
constexpr int SCAN_E = 0x12;
constexpr int SCAN_R = 0x13;
constexpr int SCAN_T = 0x14;
constexpr int SCAN_U = 0x16;
constexpr int SCAN_P = 0x19;
constexpr int SCAN_LEFT_BRACKET = 0x1A;
constexpr int SCAN_RIGHT_BRACKET = 0x1B;
constexpr int SCAN_ENTER = 0x1C;
constexpr int SCAN_CTRL = 0x1D;
constexpr int SCAN_A = 0x1E;
constexpr int SCAN_S = 0x1F;
constexpr int SCAN_D = 0x20;
constexpr int SCAN_F = 0x21;
constexpr int SCAN_G = 0x22;
constexpr int SCAN_J = 0x24;
constexpr int SCAN_K = 0x25;
constexpr int SCAN_L = 0x26;
constexpr int SCAN_SEMICOLON = 0x27;
constexpr int SCAN_QUOTE = 0x28;
constexpr int SCAN_BACKQUOTE = 0x29;
constexpr int SCAN_LEFT_SHIFT = 0x2A;
constexpr int SCAN_BACKSLASH = 0x2B;
constexpr int SCAN_C = 0x2E;
constexpr int SCAN_V = 0x2F;
constexpr int SCAN_B = 0x30;
constexpr int SCAN_M = 0x32;
constexpr int SCAN_COMMA = 0x33;
constexpr int SCAN_PERIOD = 0x34;
constexpr int SCAN_SLASH = 0x35;
constexpr int SCAN_RIGHT_SHIFT = 0x36;
constexpr int SCAN_KEYPAD_STAR = 0x37;
constexpr int SCAN_ALT = 0x38;
constexpr int SCAN_SPACE = 0x39;
constexpr int SCAN_F1 = 0x3B;         // F1 .. F10 are 0x3B .. 0x44
constexpr int SCAN_F10 = 0x44;
constexpr int SCAN_UP = 0x48;
constexpr int SCAN_LEFT = 0x4B;
constexpr int SCAN_RIGHT = 0x4D;
constexpr int SCAN_DOWN = 0x50;
constexpr int SCAN_INSERT = 0x52;
constexpr int SCAN_DELETE = 0x53;
constexpr int SCAN_F11 = 0x57;
constexpr int SCAN_F12 = 0x58;

// game_ticks saved by a modal wait (the pause, the instructor's text boxes).
extern uint32_t saved_game_ticks;

// The file the pause writes the displayed screen into while backquote is held.
constexpr const char* CAPTURE_FILE_NAME = "captured.pcx";

void handle_flight_keys();
