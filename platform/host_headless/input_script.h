// Input scripts of the headless host: timed key, mouse and joystick events, screenshots and
// the end of the run, one a line.
//
//   T key SCANCODE down|up     set-1 scan code, hex (0x1C) or decimal
//   T tap SCANCODE             down at T, up 60 ms later
//   T type TEXT                each character pressed and released (with Shift when it
//                              needs it), one every 30 ms; the text runs to the end of the line
//   T mouse X Y BUTTONS        320 x 240 coordinates, button bits (1 left, 2 right, 4 middle)
//   T joystick N X Y BUTTONS   stick 1 or 2, raw counts, button bits; makes the stick present
//   T screenshot FILE.png      the shown page through the palette
//   T exit                     ends the program with status 0
//
// T is in milliseconds of machine time from the start. '#' starts a comment (so a typed
// text cannot hold '#'); blank lines are skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class ScriptAction { KEY_DOWN, KEY_UP, MOUSE, JOYSTICK, SCREENSHOT, EXIT };

struct ScriptEvent {
    uint64_t time_ns = 0;
    ScriptAction action = ScriptAction::EXIT;
    // KEY_*: a = scan code. MOUSE: a, b = x, y; c = buttons. JOYSTICK: a = stick, b, c =
    // x, y, d = buttons.
    int a = 0, b = 0, c = 0, d = 0;
    std::string file;   // SCREENSHOT
    int line = 0;       // the script line it came from
};

// Milliseconds between a tap's press and release, and between two typed characters.
constexpr uint64_t SCRIPT_TAP_MS = 60;
constexpr uint64_t SCRIPT_TYPE_STEP_MS = 30;
constexpr uint64_t SCRIPT_TYPE_HOLD_MS = 15;

// Parses a whole script into events in time order (events of the same time keep the order
// of the script). On a malformed line: false, and error holds "line N: what is wrong".
bool parse_input_script(const std::string& text, std::vector<ScriptEvent>* events, std::string* error);

// The script line of one event, in the form parse_input_script reads back (the time cut to
// whole milliseconds).
std::string format_script_event(const ScriptEvent& e);
