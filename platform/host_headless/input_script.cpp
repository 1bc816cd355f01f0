/*
 * Parses the headless host's input scripts into time-sorted events and formats a single event back
 * into a script line. parse_input_script reads one line at a time: it strips comments, trailing
 * blanks and CRs, then splits the line into tokens and checks them with parse_number. Each verb
 * becomes one or more ScriptEvents: a key is a single event, a tap is two, and a typed character
 * is two to four. key_for_character maps text to scan codes. A stable sort by time runs at the
 * end, so events of the same time stay in script order.
 */
#include "platform/host_headless/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/input.h"

namespace {

// Times up to about eleven days keep every product in range.
constexpr long long MAX_TIME_MS = 1'000'000'000;

// Accepts a decimal or 0x-prefixed hex token lying wholly in [lo, hi]: "0x1C" and "28" both give
// 28, while "1C" fails on its leftover character.
bool parse_number(const std::string& token, long long lo, long long hi, long long* out)
{
    if (token.empty()) {
        return false;
    }
    const char* s = token.c_str();
    char* end = nullptr;
    errno = 0;
    // A bare "0x" is too short for hex, so it is read as decimal and fails at the 'x'.
    int base = (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) ? 16 : 10;
    long long v = std::strtoll(base == 16 ? s + 2 : s, &end, base);
    // errno catches out-of-range values, end == start catches a token with no digits, and *end
    // catches trailing characters.
    if (errno != 0 || end == (base == 16 ? s + 2 : s) || *end != '\0' || v < lo || v > hi) {
        return false;
    }
    // strtoll takes a sign or blanks in front of hex digits; a script should not.
    if (base == 16 && (s[2] == '-' || s[2] == '+' || s[2] == ' ')) {
        return false;
    }
    *out = v;
    return true;
}

// Splits on spaces and tabs only; runs of blanks make no empty tokens.
std::vector<std::string> split(const std::string& s)
{
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
            ++i;
        }
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') {
            ++i;
        }
        if (i > start) {
            tokens.push_back(s.substr(start, i - start));
        }
    }
    return tokens;
}

// The key and Shift state that type a character on the US layout; false when none does.
bool key_for_character(char c, uint8_t* scancode, bool* shift)
{
    // Unshifted keys are tried first, so a character that both states can type is typed without
    // Shift; scan codes run from 1 through 0x39.
    for (int shifted = 0; shifted < 2; ++shifted) {
        for (int sc = 1; sc < 0x3A; ++sc) {
            if (sc == 0x37) {   // keypad *: prefer Shift+8
                continue;
            }
            if (bios_character(static_cast<uint8_t>(sc), shifted != 0, false) == static_cast<uint8_t>(c)) {
                *scancode = static_cast<uint8_t>(sc);
                *shift = shifted != 0;
                return true;
            }
        }
    }
    return false;
}

// fail adds the "line N: " prefix to error and returns false, so a check can end the parse in one
// return.
struct LineParser {
    int line;
    std::string* error;

    bool fail(const std::string& what)
    {
        *error = "line " + std::to_string(line) + ": " + what;
        return false;
    }
};

}   // namespace

bool parse_input_script(const std::string& text, std::vector<ScriptEvent>* events, std::string* error)
{
    // The events are cleared at once and the new ones built in out, so on failure the caller is
    // left with an empty vector.
    events->clear();
    std::vector<ScriptEvent> out;
    size_t pos = 0;
    int line_number = 0;
    while (pos < text.size()) {
        // A last line without '\n' is still read; a trailing '\n' ends the loop because pos then
        // equals the size.
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_number;
        LineParser p{line_number, error};

        // Everything from the first '#' is dropped, even inside the text of a type line.
        size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        // Removing '\r' accepts CRLF files; trailing blanks are removed too, so typed text never
        // ends in a space.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.pop_back();
        }
        std::vector<std::string> t = split(line);
        if (t.empty()) {
            continue;
        }
        long long ms = 0;
        // parse_number allows a decimal sign, so "+5" or "-0" would pass; times must be bare
        // digits.
        if (!parse_number(t[0], 0, MAX_TIME_MS, &ms) || t[0][0] == '-' || t[0][0] == '+') {
            return p.fail("bad time '" + t[0] + "' (milliseconds from the start)");
        }
        if (t.size() < 2) {
            return p.fail("missing event after the time");
        }
        ScriptEvent e;
        // At most 1e9 ms times 1e6 gives 1e18 ns, well within uint64_t even after the tap and hold
        // offsets are added.
        e.time_ns = static_cast<uint64_t>(ms) * 1'000'000;
        e.line = line_number;
        const std::string& verb = t[1];
        long long v[4] = {};

        if (verb == "key") {
            if (t.size() != 4) {
                return p.fail("expected: T key SCANCODE down|up");
            }
            if (!parse_number(t[2], 1, 127, &v[0])) {
                return p.fail("bad scan code '" + t[2] + "' (1..127, hex as 0x1C)");
            }
            if (t[3] != "down" && t[3] != "up") {
                return p.fail("expected down or up, not '" + t[3] + "'");
            }
            e.action = t[3] == "down" ? ScriptAction::KEY_DOWN : ScriptAction::KEY_UP;
            e.a = static_cast<int>(v[0]);
            out.push_back(e);
        } else if (verb == "tap") {
            if (t.size() != 3) {
                return p.fail("expected: T tap SCANCODE");
            }
            if (!parse_number(t[2], 1, 127, &v[0])) {
                return p.fail("bad scan code '" + t[2] + "' (1..127, hex as 0x1C)");
            }
            e.action = ScriptAction::KEY_DOWN;
            e.a = static_cast<int>(v[0]);
            out.push_back(e);
            // A tap at 1000 ms becomes a press at 1000 ms and a release at 1060 ms, both with the
            // same line number.
            e.action = ScriptAction::KEY_UP;
            e.time_ns += SCRIPT_TAP_MS * 1'000'000;
            out.push_back(e);
        } else if (verb == "type") {
            // The text is the rest of the line after the verb and the blanks that follow it.
            size_t at = line.find("type");
            at = line.find_first_not_of(" \t", at + 4);
            if (t.size() < 3 || at == std::string::npos) {
                return p.fail("expected: T type TEXT");
            }
            std::string typed = line.substr(at);
            uint64_t when = e.time_ns;
            for (char c : typed) {
                uint8_t sc = 0;
                bool shift = false;
                // A tab is refused whatever key_for_character finds.
                if (!key_for_character(c, &sc, &shift) || c == '\t') {
                    return p.fail(std::string("cannot type the character '") + c + "'");
                }
                ScriptEvent k = e;
                k.time_ns = when;
                // A shifted character at T becomes Shift (0x2A) down and key down at T, then key
                // up and Shift up at T + 15 ms; the next character starts at T + 30 ms. The push
                // order here survives the stable sort.
                if (shift) {
                    k.action = ScriptAction::KEY_DOWN;
                    k.a = 0x2A;
                    out.push_back(k);
                }
                k.action = ScriptAction::KEY_DOWN;
                k.a = sc;
                out.push_back(k);
                k.time_ns = when + SCRIPT_TYPE_HOLD_MS * 1'000'000;
                k.action = ScriptAction::KEY_UP;
                out.push_back(k);
                if (shift) {
                    k.a = 0x2A;
                    out.push_back(k);
                }
                when += SCRIPT_TYPE_STEP_MS * 1'000'000;
            }
        } else if (verb == "mouse") {
            if (t.size() != 5) {
                return p.fail("expected: T mouse X Y BUTTONS");
            }
            // Positions are only range-checked; no clamping to the picture happens here.
            if (!parse_number(t[2], -100000, 100000, &v[0]) || !parse_number(t[3], -100000, 100000, &v[1])) {
                return p.fail("bad mouse position");
            }
            if (!parse_number(t[4], 0, 7, &v[2])) {
                return p.fail("bad mouse buttons '" + t[4] + "' (bits: 1 left, 2 right, 4 middle)");
            }
            e.action = ScriptAction::MOUSE;
            e.a = static_cast<int>(v[0]);
            e.b = static_cast<int>(v[1]);
            e.c = static_cast<int>(v[2]);
            out.push_back(e);
        } else if (verb == "joystick") {
            if (t.size() != 6) {
                return p.fail("expected: T joystick N X Y BUTTONS");
            }
            if (!parse_number(t[2], 1, 2, &v[0])) {
                return p.fail("bad joystick number '" + t[2] + "' (1 or 2)");
            }
            if (!parse_number(t[3], -1, 65535, &v[1]) || !parse_number(t[4], -1, 65535, &v[2])) {
                return p.fail("bad joystick counts (-1..65535)");
            }
            if (!parse_number(t[5], 0, 3, &v[3])) {
                return p.fail("bad joystick buttons '" + t[5] + "' (0..3)");
            }
            e.action = ScriptAction::JOYSTICK;
            e.a = static_cast<int>(v[0]);
            e.b = static_cast<int>(v[1]);
            e.c = static_cast<int>(v[2]);
            e.d = static_cast<int>(v[3]);
            out.push_back(e);
        } else if (verb == "screenshot") {
            if (t.size() != 3) {
                return p.fail("expected: T screenshot FILE.png");
            }
            e.action = ScriptAction::SCREENSHOT;
            // The name is a single token, so it cannot contain blanks.
            e.file = t[2];
            out.push_back(e);
        } else if (verb == "exit") {
            if (t.size() != 2) {
                return p.fail("expected: T exit");
            }
            e.action = ScriptAction::EXIT;
            out.push_back(e);
        } else {
            return p.fail("unknown event '" + verb + "'");
        }
    }
    // A long type line can run past the times of later lines; the sort places all events by time
    // while keeping script order for equal times.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptEvent& x, const ScriptEvent& y) { return x.time_ns < y.time_ns; });
    *events = std::move(out);
    return true;
}

std::string format_script_event(const ScriptEvent& e)
{
    // The time is cut to whole milliseconds, so a fed event with a sub-millisecond time reads back
    // earlier.
    std::string line = std::to_string(e.time_ns / 1'000'000) + " ";
    char hex[8];
    switch (e.action) {
    case ScriptAction::KEY_DOWN:
    case ScriptAction::KEY_UP:
        // Masking to 0xFF keeps the text at "0x" plus two digits, which fits in hex with its
        // terminator.
        std::snprintf(hex, sizeof hex, "0x%02X", e.a & 0xFF);
        return line + "key " + hex + (e.action == ScriptAction::KEY_DOWN ? " down" : " up");
    case ScriptAction::MOUSE:
        return line + "mouse " + std::to_string(e.a) + " " + std::to_string(e.b) + " " + std::to_string(e.c);
    case ScriptAction::JOYSTICK:
        return line + "joystick " + std::to_string(e.a) + " " + std::to_string(e.b) + " " + std::to_string(e.c) + " " +
               std::to_string(e.d);
    case ScriptAction::SCREENSHOT: return line + "screenshot " + e.file;
    // EXIT falls through to the return after the switch, which also serves any other value.
    case ScriptAction::EXIT: break;
    }
    return line + "exit";
}
