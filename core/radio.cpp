/*
 * Plays one recorded radio line at a time on the SFX_RADIO_CLIP slot, with its caption drawn at
 * the top of the screen. request_radio_message starts a line when none is current and otherwise
 * marks it waiting. update_radio_messages, run once a frame, notices when the current line has
 * ended, retires it, starts the lowest-numbered waiting line and draws the current caption. All of
 * this is shared through radio_queue, which reset_radio_messages must fill from the table before a
 * flight, because that call is what copies each line's once_only flag.
 */
#include "core/radio.h"

#include <cstring>

#include "core/config.h"
#include "core/interface_bitmaps.h"
#include "platform/id_table.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "replay/flight_recorder.h"
#include "sound/slots.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"

RadioMessageQueue radio_queue;

namespace {

constexpr int32_t PAN_RIGHT = 64;
constexpr int32_t PAN_LEFT = -64;

// Each line by its id. Ids 0 (no line), 3, 4 and 17 have no clip and are never requested.
struct RadioLine {
    int32_t id;
    const char* clip;
    const char* caption;
    int32_t once_only;
    int32_t pan;
};

// The table is read as RADIO_LINES[id], so each entry's position must equal its id.
constexpr RadioLine RADIO_LINES[] = {
    {0, nullptr, nullptr, 1, PAN_RIGHT},
    {RADIO_TAKEOFF_CLEARANCE, "VTAKEOFF.RAW",
     "Control Tower: \"This is the control tower. You're cleared for take-off.\"", 1, PAN_RIGHT},
    {RADIO_LANDING_CLEARANCE, "VLANDING.RAW",
     "Control Tower: \"This is the control tower. You're cleared for landing.\"", 1, PAN_RIGHT},
    {3, nullptr, nullptr, 1, PAN_RIGHT},
    {4, nullptr, nullptr, 1, PAN_RIGHT},
    {RADIO_PULL_UP, "PULLUP.RAW", "Betty: \"WARNING!\"", 0, PAN_LEFT},
    {RADIO_WAYPOINT, "WAYPOINT.RAW", "Betty: \"Waypoint\"", 0, PAN_LEFT},
    {RADIO_COMPANY, "VCOMPANY.RAW", "Wingman: \"We got company!\"", 1, PAN_RIGHT},
    {RADIO_GOT_EM, "VALRIGHT.RAW", "Wingman: \"Alright! You got 'em!\"", 0, PAN_RIGHT},
    {RADIO_ON_THE_MONEY, "VMONEY.RAW", "Wingman: \"Good job! That was right on the money!\"", 0, PAN_RIGHT},
    {RADIO_GO_HOME, "VGOHOME.RAW", "Wingman: \"Let's go home\"", 1, PAN_RIGHT},
    {RADIO_STOP_SHOOTING, "VSTOP.RAW", "Wingman: \"Stop shooting at me!\"", 0, PAN_RIGHT},
    {RADIO_WHOSE_SIDE, "VWHOSIDE.RAW", "Wingman: \"Who's side are you on!\"", 0, PAN_RIGHT},
    {RADIO_GET_YOU, "VGETYOU.RAW", "Wingman: \"I'll get you for this!\"", 0, PAN_RIGHT},
    {RADIO_BOOM, "VBOOMARG.RAW", "Wingman: \"BOOM! AAAARRRRGGGG!\"", 1, PAN_RIGHT},
    {RADIO_EJECT, "VEJECT.RAW", "Wingman: \"Eject! Eject! Eject!\"", 1, PAN_RIGHT},
    {RADIO_CHECK_SIX, "VCHECK.RAW", "Wingman: \"Check Six!\"", 0, PAN_RIGHT},
    {17, nullptr, nullptr, 0, PAN_RIGHT},
    {RADIO_HELP, "VHELP.RAW", "Wingman: \"Somebody help me get this bogey off my tail!\"", 0, PAN_RIGHT},
    {RADIO_ALTITUDE, "ALTITUDE.RAW", "Betty: \"Altitude!\"", 0, PAN_RIGHT},
};
// The check below holds the table to id order at compile time, which the indexing by id relies on.
static_assert(entries_in_id_order(RADIO_LINES, RADIO_IDS));

bool valid_id(int32_t id) { return id >= 0 && id < RADIO_IDS; }

// Loads the line's clip into the radio slot and plays it; an id without a clip plays whatever
// the slot holds.
void start_radio_line(int32_t id)
{
    // The slot is stopped before a new clip is loaded into it.
    stop_sound_slot(SFX_RADIO_CLIP);
    radio_queue.current = id;
    if (RADIO_LINES[id].clip != nullptr) {
        reload_sound_slot(RADIO_LINES[id].clip, SFX_RADIO_CLIP);
    }
    play_sound_slot(SFX_RADIO_CLIP, PLAY_ONCE, RADIO_LINES[id].pan, 255);
    // start_tick is read only when sound output is off, to time the line.
    radio_queue.start_tick = game_ticks.load();
}

bool current_line_over()
{
    const int32_t id = radio_queue.current;
    // With output off, a line counts as over RADIO_SILENT_LINE_TICKS after it started.
    if (sound_output_mode == OUTPUT_OFF) {
        return game_ticks.load() - radio_queue.start_tick >= RADIO_SILENT_LINE_TICKS;
    }
    // Otherwise the line ends when the clip slot stops playing.
    return radio_queue.state[id] == RADIO_PLAYING && get_slot_status(SFX_RADIO_CLIP) == 0;
}

}   // namespace

const char* radio_clip_name(int32_t id) { return valid_id(id) ? RADIO_LINES[id].clip : nullptr; }

const char* radio_caption(int32_t id) { return valid_id(id) ? RADIO_LINES[id].caption : nullptr; }

void reset_radio_messages()
{
    for (int id = 0; id < RADIO_IDS; ++id) {
        radio_queue.state[id] = RADIO_IDLE;
        radio_queue.once_only[id] = RADIO_LINES[id].once_only;
    }
    radio_queue.current = 0;
}

void request_radio_message(int32_t id)
{
    // These requests are ignored and are not passed to the flight recorder: an invalid id, an
    // eject view, or a line already heard that is once only.
    if (!valid_id(id) || view_mode == VIEW_EJECT || radio_queue.state[id] == RADIO_SPENT) {
        return;
    }
    // Every accepted request is noted, including one that only waits or repeats the current line.
    radio_request_id = id;
    radio_request_flag = 1;
    if (radio_queue.current == 0) {
        radio_queue.state[id] = RADIO_PLAYING;
        start_radio_line(id);
        return;
    }
    // A request for the line already playing leaves its state unchanged. Asking again for a
    // waiting line changes nothing.
    if (id != radio_queue.current) {
        radio_queue.state[id] = RADIO_WAITING;
    }
}

void update_radio_messages()
{
    if (radio_queue.current == 0) {
        return;
    }
    if (current_line_over()) {
        const int32_t ended = radio_queue.current;
        // A once-only line becomes SPENT and is refused until reset_radio_messages runs.
        radio_queue.state[ended] = radio_queue.once_only[ended] != 0 ? RADIO_SPENT : RADIO_IDLE;
        radio_queue.current = 0;
        // The lowest waiting id starts next, whatever the order of the requests; if 16 and then 7
        // are waiting, 7 plays first.
        for (int32_t id = 0; id < RADIO_IDS; ++id) {
            if (radio_queue.state[id] == RADIO_WAITING) {
                radio_queue.state[id] = RADIO_PLAYING;
                start_radio_line(id);
                break;
            }
        }
    }
    // The caption is drawn again every frame for as long as its line is current.
    if (radio_queue.current != 0 && RADIO_LINES[radio_queue.current].caption != nullptr) {
        draw_radio_caption(RADIO_LINES[radio_queue.current].caption);
    }
}

void draw_radio_caption(const char* text)
{
    if (instructor_on != 0 || text == nullptr) {
        return;
    }
    const int length = static_cast<int>(std::strlen(text));
    // Each glyph advances 4 pixels, so starting at 160 - 2 * length centres the line; 20
    // characters run from x 120 to x 200.
    move_to(160 - 2 * length, 7);
    for (const char* p = text; *p != '\0'; ++p) {
        draw_image_transparent(glyph_for(caption_font, static_cast<unsigned char>(*p)), 3, 5);
        move_relative(4, 0);
    }
}
