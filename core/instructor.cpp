// The flight instructor's voice queue, hint bar and text boxes.
//
// The instructor speaks on the voice slot. Clips queue like the radio lines: each clip id has
// a state, a request while another clip plays marks it waiting, and when the current clip ends
// the waiting clip with the lowest id starts next. Every clip is spent once it has played,
// until a lesson re-arms it.
#include "core/instructor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/ai_aircraft.h"
#include "core/config.h"
#include "core/control_tick.h"
#include "core/fatal_error.h"
#include "core/flight_keys.h"
#include "core/instructor_state.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/weapon_records.h"
#include "frontend/main_menu.h"
#include "platform/dosfile.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "sound/slots.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"

namespace {

// Palette indices of the bevel. The hint bar draws the light row at y 1, the face from y 2 to 8
// and the dark row at y 9. The text box uses light for its top and left outer edges and its bottom
// and right inner edges, and dark for the other two sides of each.
constexpr int COLOUR_LIGHT = 242;
constexpr int COLOUR_FACE = 241;
constexpr int COLOUR_DARK = 240;

// Clip ids index clip_state and clip_once_only, so every public entry checks an id against
// 0..INSTRUCTOR_CLIP_IDS - 1 before touching either array.
bool valid_clip(int32_t id) { return id >= 0 && id < INSTRUCTOR_CLIP_IDS; }

// A voice clip that cannot be opened stops the game naming fipath.dat, which gives its
// directory, and the clip's name with every byte that is no printable character escaped.
void refuse_unopenable_voice_clip(const char* name)
{
    if (sound_type != SOUND_TYPE_DIGITAL) {
        return;   // no clip is loaded without digital sound
    }
    std::FILE* file = dos_open(name, DOS_READ);
    if (file != nullptr) {
        std::fclose(file);
        return;
    }
    // errno is copied at once, because snprintf and dos_error_text run before it is reported and
    // may overwrite it.
    const int error = errno;
    // Each name byte becomes at most four characters ("\xNN"), so a name filling the whole name
    // buffer still fits once escaped, with room for the terminator.
    char shown[4 * (INSTRUCTOR_VOICE_PATH_BYTES + 16) + 1];
    size_t n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != '\0'; ++p) {
        // The backslash is escaped along with the unprintable bytes, so a literal backslash in the
        // name cannot be mistaken for the start of an escape. For example, a tab byte shows as
        // "\x09".
        if (*p < 32 || *p >= 127 || *p == '\\') {
            n += static_cast<size_t>(std::snprintf(shown + n, sizeof shown - n, "\\x%02X", *p));
        } else {
            shown[n++] = static_cast<char>(*p);
        }
    }
    shown[n] = '\0';
    char fault[sizeof shown + 64];
    std::snprintf(fault, sizeof fault, "the voice clip %s: %s", shown, dos_error_text(error));
    // The fault names fipath.dat because the unopenable path was built from the directory that
    // file gives.
    fatal_file_fault("fipath.dat", fault);
}

// Checks the built path before touching the slot. It stops whatever the voice slot is playing
// before reloading it with the new file. current_clip is set first, so update_instructor_voice
// knows which id now occupies the slot.
void start_clip(int32_t id)
{
    // The longest clip file name, "FI026A.RAW", is 10 characters, which fits in the 16 extra
    // bytes. A longer prefix is cut off by snprintf rather than overflowing.
    char name[INSTRUCTOR_VOICE_PATH_BYTES + 16];
    std::snprintf(name, sizeof name, "%s%s", instructor_voice_path, instructor_clip_file_name(id));
    refuse_unopenable_voice_clip(name);
    stop_sound_slot(SFX_VOICE_CLIP);
    current_clip = id;
    reload_sound_slot(name, SFX_VOICE_CLIP);
    play_sound_slot(SFX_VOICE_CLIP, PLAY_ONCE, 0, 255);
}

// Characters advance 4 pixels each from the cursor; codes without a glyph leave a gap.
void draw_caption_glyphs(const char* text)
{
    for (const char* p = text; *p != '\0'; ++p) {
        draw_image_transparent(glyph_for(caption_font, static_cast<unsigned char>(*p)), 3, 5);
        // The 4-pixel advance is the 3-pixel glyph width plus one blank column. A line of n
        // characters is therefore 4n pixels wide, which the centring code relies on.
        move_relative(4, 0);
    }
}

int text_length(const char* text) { return static_cast<int>(std::strlen(text)); }

void set_text_line(int line, const char* text)
{
    // Copies with truncation to INSTRUCTOR_TEXT_BYTES - 1 characters, always terminated. line is
    // not checked here, so callers pass 0..INSTRUCTOR_TEXT_LINES - 1.
    std::snprintf(instructor_text[line], INSTRUCTOR_TEXT_BYTES, "%s", text);
}

}   // namespace

// Ids 1..25 map straight to FI001..FI025. Ids 26..31 map to six names in which 026 and 029 each
// come in an A and a B part. Ids 32..76 map to their number minus 2, so 32 gives FI030.RAW and 76
// gives FI074.RAW.
const char* instructor_clip_file_name(int32_t id)
{
    // The name is built in one static buffer that the next call overwrites. start_clip uses it at
    // once inside snprintf.
    static char name[16];
    if (id < 1 || id > 76) {
        return "";
    }
    if (id <= 25) {
        std::snprintf(name, sizeof name, "FI%03d.RAW", static_cast<int>(id));
    } else if (id <= 31) {
        static const char* const MIDDLE[] = {"FI026A.RAW", "FI026B.RAW", "FI027.RAW",
                                             "FI028.RAW",  "FI029A.RAW", "FI029B.RAW"};
        return MIDDLE[id - 26];
    } else {
        std::snprintf(name, sizeof name, "FI%03d.RAW", static_cast<int>(id - 2));
    }
    return name;
}

void load_instructor_voice_path()
{
    std::FILE* file = dos_open("fipath.dat", DOS_READ);
    if (file == nullptr) {
        // An existing file that fails to open reports the system error. Only ENOENT gets the
        // message saying the file is missing.
        if (errno != ENOENT) {
            fatal_file_error("fipath.dat", errno);   // there, but it cannot be read
        }
        fatal_error("FIPATH.DAT is not in your QZ directory!");
    }
    // A bounded read into a cleared buffer: the prefix is always terminated, even when the
    // file has no line end within the bytes read.
    std::memset(instructor_voice_path, 0, sizeof instructor_voice_path);
    // At most INSTRUCTOR_VOICE_PATH_READ (144) bytes are read into the 157-byte buffer, so writing
    // the terminator at index got always stays in range.
    const size_t got = std::fread(instructor_voice_path, 1, INSTRUCTOR_VOICE_PATH_READ, file);
    std::fclose(file);
    instructor_voice_path[got] = '\0';
    // The prefix ends at the first CR or LF. A file holding "voice\\\r\n" gives the prefix
    // "voice\" with no line end.
    instructor_voice_path[std::strcspn(instructor_voice_path, "\r\n")] = '\0';
    // After loading, every clip is idle and once-only. Each one is therefore spoken at most once
    // until rearm_instructor_clip or reset_instructor_clip makes it idle again.
    for (int i = 0; i < INSTRUCTOR_CLIP_IDS; ++i) {
        clip_once_only[i] = 1;
        clip_state[i] = CLIP_IDLE;
    }
    // current_clip 0 marks the slot as free, so the first request after loading starts playing at
    // once.
    current_clip = 0;
}

void request_instructor_clip(int32_t id)
{
    // A spent clip is ignored. This lets hint() request the same clip every frame while it draws
    // its text, and the clip is still heard only once.
    if (voice_volume == 0 || instructor_on == 0 || !valid_clip(id) || clip_state[id] == CLIP_SPENT) {
        return;
    }
    // With the slot free, the clip starts now. Otherwise it is marked waiting; requesting the clip
    // that is already playing changes nothing, and a clip already waiting simply stays waiting.
    if (current_clip == 0) {
        clip_state[id] = CLIP_PLAYING;
        start_clip(id);
    } else if (id != current_clip) {
        clip_state[id] = CLIP_WAITING;
    }
}

void update_instructor_voice()
{
    // Does nothing until the current clip is marked playing and the voice slot's status reads 0.
    // Only then is the clip treated as finished.
    if (!valid_clip(current_clip) || clip_state[current_clip] != CLIP_PLAYING || get_slot_status(SFX_VOICE_CLIP) != 0) {
        return;
    }
    // The finished clip becomes spent if it is once-only, otherwise idle. current_clip returns to
    // 0 before the scan, so a request made during the scan would find the slot free.
    clip_state[current_clip] = clip_once_only[current_clip] != 0 ? CLIP_SPENT : CLIP_IDLE;
    current_clip = 0;
    // The waiting clip with the lowest id goes next, whatever order the requests came in. For
    // example, with clips 44 and 12 both waiting, 12 starts and 44 keeps waiting.
    for (int32_t id = 0; id < INSTRUCTOR_CLIP_IDS; ++id) {
        if (clip_state[id] == CLIP_WAITING) {
            clip_state[id] = CLIP_PLAYING;
            start_clip(id);
            return;
        }
    }
}

void rearm_instructor_clip(int32_t id)
{
    // The current clip and waiting clips are left alone, so rearming never disturbs the queue.
    // Only an idle or spent clip becomes idle, ready to be requested again.
    if (valid_clip(id) && id != current_clip && clip_state[id] != CLIP_WAITING) {
        clip_state[id] = CLIP_IDLE;
    }
}

void reset_instructor_clip(int32_t id)
{
    // Unlike rearming, this also clears a waiting clip, which drops it from the queue.
    if (valid_clip(id)) {
        clip_state[id] = CLIP_IDLE;
    }
}

void draw_instructor_hint(const char* text)
{
    if (hint_bar_on == 0) {
        return;
    }
    set_color(COLOUR_LIGHT);
    draw_filled_rect(0, 319, 1, 1);
    set_color(COLOUR_FACE);
    draw_filled_rect(0, 319, 2, 8);
    set_color(COLOUR_DARK);
    draw_filled_rect(0, 319, 9, 9);
    // Each character is 4 pixels wide, so the line starts 2 pixels left of x 160 per character. A
    // 30-character hint starts at x 100, with the glyph bottoms on row 7 inside the face rows
    // 2..8.
    move_to(160 - 2 * text_length(text), 7);
    draw_caption_glyphs(text);
}

void draw_centered_text_line(const char* text, int32_t y)
{
    move_to(160 - 2 * text_length(text), y);
    draw_caption_glyphs(text);
}

void show_instructor_text_box(int32_t n)
{
    if (text_box_pause_on == 0) {
        return;
    }
    // n is clamped to 0..INSTRUCTOR_TEXT_LINES, so a box can show at most the 12 prepared lines.
    if (n < 0) {
        n = 0;
    }
    if (n > INSTRUCTOR_TEXT_LINES) {
        n = INSTRUCTOR_TEXT_LINES;
    }
    // Looping sounds in slots 1..16 are stopped, so they do not keep playing behind the paused
    // game. One-shot sounds are left to finish.
    for (int slot = 1; slot <= 16; ++slot) {
        if (get_slot_status(slot) == PLAY_LOOP) {
            stop_sound_slot(slot);
        }
    }
    // The tick counter is saved here and restored at the end, so the time spent reading the box
    // does not count as game time.
    saved_game_ticks = game_ticks.load();

    int w = 0;
    for (int i = 0; i < n; ++i) {
        const int length = text_length(instructor_text[i]);
        w = length > w ? length : w;
    }
    // The box is centred on (160, 120). It is 4 pixels per character of the longest line plus 16
    // wide, and 10 pixels per line plus 36 high. For 3 lines with a 33-character longest line: a =
    // 74 gives x 86..234, and d = 33 gives y 87..153.
    const int a = (4 * w + 16) / 2;
    const int x1 = 160 - a, x2 = 160 + a;
    const int d = (10 * n + 36) / 2;
    const int y1 = 120 - d, y2 = 120 + d;

    set_color(COLOUR_FACE);
    draw_filled_rect(x1, x2, y1, y2);
    // Raised outer edge.
    set_color(COLOUR_DARK);
    draw_filled_rect(x1 + 1, x2, y2, y2);
    draw_filled_rect(x2, x2, y1 + 1, y2);
    set_color(COLOUR_LIGHT);
    draw_filled_rect(x1, x1, y1, y2 - 1);
    draw_filled_rect(x1, x2 - 1, y1, y1);
    // Sunken inner edge.
    draw_filled_rect(x1 + 5, x2 - 4, y2 - 4, y2 - 4);
    draw_filled_rect(x2 - 4, x2 - 4, y1 + 5, y2 - 4);
    set_color(COLOUR_DARK);
    draw_filled_rect(x1 + 4, x1 + 4, y1 + 4, y2 - 5);
    draw_filled_rect(x1 + 4, x2 - 5, y1 + 4, y1 + 4);

    for (int i = 0; i < n; ++i) {
        draw_centered_text_line(instructor_text[i], y1 + 13 + 10 * i);
    }
    // The prompt leaves one empty line slot below the last text line.
    draw_centered_text_line("Press any key...", y1 + 13 + 10 * (n + 1));
    // The box is drawn on the active page, and this copy shows it on the visible page before the
    // wait starts.
    copy_page(get_active_page(), get_visual_page());
    wait_clock_ticks(10);

    // Waits for a press and then its release of key_down_table[0]. update_instructor_voice runs
    // throughout, so queued clips still play one after another while the game stands still.
    while (key_down_table[0] == 0) {
        update_instructor_voice();
    }
    while (key_down_table[0] != 0) {
        update_instructor_voice();
    }
    // Key events gathered during the wait are cleared, so the dismissing key does not also act in
    // flight.
    clear_key_events();
    if (cockpit_panel_shown != 0) {
        cockpit_panel_switch = PANEL_SWITCH_FIRST_PAGE;
    }
    game_ticks.store(saved_game_ticks);
}

void show_bandit_briefing()
{
    int32_t active = 0;
    // Sums the active fields of the bandit entries. More than one gives the plural line and clip
    // 72, otherwise clip 73.
    for (int k = AI_FIRST_BANDIT; k < AI_AIRCRAFT_COUNT; ++k) {
        active += ai_aircraft[k].active;
    }
    if (active > 1) {
        request_instructor_clip(72);
        set_text_line(0, "Looks like there are some bandits in the area!");
    } else {
        request_instructor_clip(73);
        set_text_line(0, "Looks like there is a bandit in the area!");
    }
    set_text_line(1, "");

    // A selected_station outside 0..STATION_COUNT - 1 reads station 0.
    const int32_t station = selected_station >= 0 && selected_station < STATION_COUNT ? selected_station : 0;
    const int32_t weapon = station_weapon_type[station];
    const char* line2 = "";
    const char* line3 = "";
    if (std::strcmp(mission_file_name, "training.2") == 0 && weapon != WEAPON_AIM7M) {
        line2 = "Press the \"]\" key until you have selected";
        line3 = "your AIM-7M Sparrow Missile.";
    } else if (std::strcmp(mission_file_name, "training.3") == 0 && weapon != WEAPON_AIM9M) {
        line2 = "Press the \"]\" key until you have selected";
        line3 = "your AIM-9M Sidewinder Missile.";
    } else if (std::strcmp(mission_file_name, "training.4") == 0 && weapon != WEAPON_M61_GUN) {
        line2 = "Press the \"]\" key until you have selected";
        line3 = "your M61-A1 20-MM Automatic Gun.";
    } else if (std::strncmp(mission_file_name, "training", 8) != 0) {
        line2 = "You can select different type's of air-to-air";
        line3 = "weapons by pressing the \"]\" key.";
    }
    set_text_line(2, line2);
    set_text_line(3, line3);
    show_instructor_text_box(4);
}
