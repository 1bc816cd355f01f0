#include "replay/replay_player.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ai_steering.h"
#include "core/angles.h"
#include "core/config.h"
#include "core/control_tick.h"
#include "core/fades.h"
#include "core/flight_loop.h"
#include "core/flight_model.h"
#include "core/frame_time.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/run_game.h"
#include "core/sound_logic.h"
#include "core/threat_state.h"
#include "core/world_map.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/rasteriser.h"
#include "render/terrain_height.h"
#include "replay/flight_recorder.h"
#include "replay/game_state.h"
#include "replay/recording_files.h"
#include "replay/replay_camera.h"
#include "replay/replay_panel.h"
#include "replay/replay_state.h"
#include "replay/world_rebuild.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"

std::atomic<int32_t> replay_active{0};

namespace {

constexpr int32_t FREE_CAMERA_STEP = 10;   // ft a press
constexpr int32_t FREE_CAMERA_FAST_STEP = 1000;
constexpr int32_t FREE_CAMERA_CEILING = -70000;   // y of 70,000 ft
constexpr int32_t FREE_CAMERA_FLOOR = -6;         // 6 ft above sea level
constexpr int32_t FREE_CAMERA_MIN_HEIGHT = 7;     // below this over the ground, it climbs to 6 ft
constexpr int32_t MOVIE_BAND_TOP = 30;            // rows 0..30 and 210..239 of a movie are black
constexpr int32_t MOVIE_BAND_BOTTOM = 210;
constexpr int32_t SOUND_LOG_CLEARED = 25;   // slot_play_log entries the return clears

// The transport buttons and the playback state each one sets.
struct TransportButton {
    int32_t button;
    int32_t state;
};
constexpr TransportButton TRANSPORT_BUTTONS[] = {
    {PANEL_BUTTON_TO_START, PLAYBACK_TO_START}, {PANEL_BUTTON_FAST_REVERSE, PLAYBACK_FAST_REVERSE},
    {PANEL_BUTTON_REVERSE, PLAYBACK_REVERSE},   {PANEL_BUTTON_STEP_BACK, PLAYBACK_STEP_BACK},
    {PANEL_BUTTON_PAUSE, PLAYBACK_PAUSE},       {PANEL_BUTTON_STEP_FORWARD, PLAYBACK_STEP_FORWARD},
    {PANEL_BUTTON_PLAY, PLAYBACK_PLAY},         {PANEL_BUTTON_FAST_FORWARD, PLAYBACK_FAST_FORWARD},
    {PANEL_BUTTON_TO_END, PLAYBACK_TO_END},
};

// The transport button of a playback state, -1 for none.
int32_t transport_button(int32_t state)
{
    for (const TransportButton& t : TRANSPORT_BUTTONS) {
        if (t.state == state) {
            return t.button;
        }
    }
    return -1;
}

// The playback state a transport button sets, -1 for any other button.
int32_t transport_state(int32_t button)
{
    for (const TransportButton& t : TRANSPORT_BUTTONS) {
        if (t.button == button) {
            return t.state;
        }
    }
    return -1;
}

// The DAC as the replay found it, faded in again when a replay with the panel ends.
uint8_t replay_dac_palette[768];

struct Run {
    bool movie = false;
    bool ended = false;
    bool other_recording_loaded = false;   // a live replay loaded the next recording
    char live_file[RECORDING_NAME_BYTES] = {};
    // The panel at rest (panel_at_rest): the last frame drew what the one before it drew, in the
    // same colours; the keys and buttons counted when it read them.
    bool pictures_alike = false;
    uint32_t actions_seen = 0;
};

uint32_t tick_of(int32_t slot) { return snapshot_ring[slot & (RECORDER_SLOTS - 1)].tick; }
uint32_t first_tick() { return tick_of(first_playable); }
uint32_t last_tick() { return tick_of(last_playable); }

void form_name(char* out, const char* base_name, const char* extension)
{
    std::snprintf(out, RECORDING_NAME_BYTES, "%.8s%s", base_name != nullptr ? base_name : "", extension);
}

void upper_case(char* text)
{
    for (; *text != '\0'; ++text) {
        if (*text >= 'a' && *text <= 'z') {
            *text = static_cast<char>(*text - ('a' - 'A'));
        }
    }
}

// Copies a button's look (normal or lit) from page 2 onto a page, over the button.
void copy_button_look(int32_t button, bool lit, int page)
{
    const ReplayPanelButtons& t = REPLAY_PANEL_BUTTONS;
    const int32_t up = lit ? PANEL_LIT_ROW_OFFSET : 0;
    copy_rect_between_pages(t.x1[button], t.x2[button], t.y1[button] - up, t.y2[button] - up, t.x1[button],
                            t.y2[button], PANEL_PAGE, page);
}

void draw_movie_bands()
{
    set_color(0);
    draw_filled_rect(0, 319, 0, MOVIE_BAND_TOP);
    draw_filled_rect(0, 319, MOVIE_BAND_BOTTOM, 239);
}

void flip_replay_pages(const Run& run)
{
    back_page = 1 - back_page;
    set_draw_page(back_page);
    show_mouse_cursor(0);
    set_active_page(back_page);
    set_visual_page(1 - back_page);
    if (!run.movie) {
        show_mouse_cursor(1);
    }
}

// --- the panel's buttons ------------------------------------------------------------------------

// The turn of a look control from `from` to `to` ticks held.
void turn_look(int32_t button, int64_t from, int64_t to)
{
    const int32_t step =
        static_cast<int32_t>(held_control_travel(LOOK_STEP, 0, to) - held_control_travel(LOOK_STEP, 0, from));
    switch (button) {
    case PANEL_BUTTON_LOOK_UP:
    case PANEL_BUTTON_AIM_UP:
        look_pitch = static_cast<int16_t>(std::max<int32_t>(look_pitch - step, -LOOK_PITCH_LIMIT));
        break;
    case PANEL_BUTTON_LOOK_DOWN:
    case PANEL_BUTTON_AIM_DOWN:
        look_pitch = static_cast<int16_t>(std::min<int32_t>(look_pitch + step, LOOK_PITCH_LIMIT));
        break;
    case PANEL_BUTTON_LOOK_LEFT:
    case PANEL_BUTTON_AIM_LEFT: look_yaw = static_cast<int16_t>(static_cast<uint16_t>(look_yaw - step)); break;
    case PANEL_BUTTON_LOOK_RIGHT:
    case PANEL_BUTTON_AIM_RIGHT: look_yaw = static_cast<int16_t>(static_cast<uint16_t>(look_yaw + step)); break;
    default: break;
    }
}

// After a move over the ground: a camera lower than 7 ft above it climbs to 6 ft.
void keep_free_camera_above_ground()
{
    const int32_t height = height_above_terrain(free_camera_x, free_camera_y, free_camera_z);
    if (height < FREE_CAMERA_MIN_HEIGHT) {
        free_camera_y -= 6 - height;
    }
}

// The move of a free-camera control from `from` to `to` ticks held.
void move_free_camera(int32_t button, int64_t from, int64_t to)
{
    const int64_t step = fast_camera != 0 ? FREE_CAMERA_FAST_STEP : FREE_CAMERA_STEP;
    // The feet a step of `product` >> shift adds over the ticks.
    auto travel = [from, to](int64_t product, int shift) {
        return static_cast<int32_t>(held_control_travel(product, shift, to) -
                                    held_control_travel(product, shift, from));
    };
    const int64_t sp = sine_of(look_pitch), cp = cosine_of(look_pitch);
    const int64_t sy = sine_of(look_yaw), cy = cosine_of(look_yaw);
    // Forward along the look and right across it, Q14.
    const int64_t forward[3] = {(cp * sy) >> 14, -sp, (cp * cy) >> 14};
    const int64_t right[3] = {cy, 0, -sy};
    auto move = [step, &travel](const int64_t* d, int32_t sign) {
        free_camera_x += travel(d[0] * sign * step, 14);
        free_camera_y += travel(d[1] * sign * step, 14);
        free_camera_z += travel(d[2] * sign * step, 14);
        keep_free_camera_above_ground();
    };
    switch (button) {
    case PANEL_BUTTON_FORWARD: move(forward, 1); break;
    case PANEL_BUTTON_BACKWARD: move(forward, -1); break;
    case PANEL_BUTTON_LEFT: move(right, -1); break;
    case PANEL_BUTTON_RIGHT: move(right, 1); break;
    case PANEL_BUTTON_UP: free_camera_y = std::max(free_camera_y - travel(step, 0), FREE_CAMERA_CEILING); break;
    case PANEL_BUTTON_DOWN: free_camera_y = std::min(free_camera_y + travel(step, 0), FREE_CAMERA_FLOOR); break;
    default: turn_look(button, from, to); break;
    }
}

// A camera control from `from` to `to` ticks held.
void operate_camera_control(int32_t b, int64_t from, int64_t to)
{
    if (b >= PANEL_BUTTON_LOOK_UP && b <= PANEL_BUTTON_LOOK_DOWN) {
        turn_look(b, from, to);
    } else {
        move_free_camera(b, from, to);
    }
}

// The look-around or free-camera controls (buttons first..last): a press this frame on one of
// them acts once; otherwise the one under the mouse acts while the left button alone is held.
void camera_controls(int32_t pressed_button, int32_t first, int32_t last)
{
    int32_t button = -1;
    if (pressed_button >= first && pressed_button <= last) {
        button = pressed_button;
    } else {
        int x = 0, y = 0, buttons = 0;
        get_mouse_state(&x, &y, &buttons);
        const int32_t under = buttons == 1 ? find_panel_button(x, y) : -1;
        if (under >= first && under <= last) {
            button = under;
        }
    }
    if (button >= 0) {
        act_on_held_camera_control(button);
        show_panel_button_pressed(button);
    } else {
        held_camera_control = -1;
    }
}

// The view from the target and to it: only when the aircraft that the snapshot in effect had
// locked is active in that snapshot.
void choose_target_view(int32_t view)
{
    const int32_t a = find_snapshot_pair(replay_time);
    if (a < 0) {
        return;
    }
    const FlightSnapshot& s = snapshot_ring[a];
    if (s.locked_aircraft >= 0 && s.locked_aircraft < SNAPSHOT_AIRCRAFT && s.aircraft[s.locked_aircraft].active != 0) {
        view_mode = view;
    }
}

void press_button(int32_t b, Run& run)
{
    switch (b) {
    case PANEL_BUTTON_EXIT:
        show_mouse_cursor(0);
        copy_button_look(PANEL_BUTTON_EXIT, false, 1 - back_page);
        run.ended = true;
        break;
    case PANEL_BUTTON_SAVE:
        playback_state = PLAYBACK_PAUSE;
        show_mouse_cursor(0);
        copy_button_look(PANEL_BUTTON_SAVE, true, 1 - back_page);
        copy_button_look(PANEL_BUTTON_SAVE, true, back_page);
        save_recording_from_panel(first_playable, last_playable);
        show_mouse_cursor(1);
        break;
    case PANEL_BUTTON_LOAD:
        show_mouse_cursor(0);
        copy_button_look(PANEL_BUTTON_LOAD, true, 1 - back_page);
        copy_button_look(PANEL_BUTTON_LOAD, true, back_page);
        if (load_next_recording(&first_playable, &last_playable) != 0) {
            run.other_recording_loaded = true;
            set_scenery_and_palette_for_settings();
            set_dac_range(0, 256, game_palette);
            playback_state = PLAYBACK_PAUSE;
            view_mode = VIEW_CHASE;
            panel_selection = PANEL_HOME_SELECTION;
            replay_time = first_tick();
            game_ticks = replay_time;
        }
        show_mouse_cursor(1);
        break;
    default: act_on_panel_button(b); break;
    }
}

// The lit looks of the frame: the exit button, the transport state, the view with its
// controls.
void show_lit_looks(int32_t pressed_button)
{
    show_panel_button_pressed(PANEL_BUTTON_EXIT);
    const int32_t transport = transport_button(playback_state);
    if (transport >= 0) {
        show_panel_button_pressed(transport);
    }
    if (view_mode != VIEW_REPLAY_LOOK_AROUND && view_mode != VIEW_REPLAY_FREE_CAMERA) {
        held_camera_control = -1;
    }
    switch (view_mode) {
    case VIEW_CHASE: show_panel_button_pressed(PANEL_BUTTON_CHASE); break;
    case VIEW_FRONT: show_panel_button_pressed(PANEL_BUTTON_FRONT); break;
    case VIEW_SIDE_A: show_panel_button_pressed(PANEL_BUTTON_SIDE_A); break;
    case VIEW_SIDE_B: show_panel_button_pressed(PANEL_BUTTON_SIDE_B); break;
    case VIEW_TOWER: show_panel_button_pressed(PANEL_BUTTON_TOWER); break;
    case VIEW_ORBIT: show_panel_button_pressed(PANEL_BUTTON_ORBIT); break;
    case VIEW_FROM_TARGET: show_panel_button_pressed(PANEL_BUTTON_FROM_TARGET); break;
    case VIEW_TO_TARGET: show_panel_button_pressed(PANEL_BUTTON_TO_TARGET); break;
    case VIEW_REPLAY_LOOK_AROUND:
        show_panel_button_pressed(PANEL_BUTTON_LOOK_AROUND);
        camera_controls(pressed_button, PANEL_BUTTON_LOOK_UP, PANEL_BUTTON_LOOK_DOWN);
        break;
    case VIEW_REPLAY_FREE_CAMERA:
        show_panel_button_pressed(PANEL_BUTTON_FREE_CAMERA);
        if (fast_camera == 1) {
            show_panel_button_pressed(PANEL_BUTTON_FAST);
        }
        camera_controls(pressed_button, PANEL_BUTTON_FORWARD, PANEL_BUTTON_AIM_DOWN);
        break;
    default: break;
    }
}

// --- start-up, frames and the return ------------------------------------------------------------

// The first picture, on both pages (the caller has set the replay's pages up).
void draw_first_picture(const Run& run)
{
    set_scenery_and_palette_for_settings();
    const FlightSnapshot& first = snapshot_ring[first_playable];
    view_camera.x = first.player_x;
    view_camera.y = first.player_y;
    view_camera.z = first.player_z;
    blackout_level = 63;
    update_sky_palette();
    blackout_level = 0;
    rebuild_world_at_time(replay_time);
    if (run.movie) {
        draw_movie_bands();
    } else {
        set_clip_rect(0, 319, 0, 239);
        for (int page : {0, 1}) {
            set_active_page(page);
            set_color(0);
            move_to(0, 0);
            line_to(319, 0);
        }
        set_active_page(back_page);
        // Only the name goes into the panel here (as given; its capitals come with the first
        // frame): the palette fades in on the panel as the picture has it.
        set_clip_rect(0, 319, 1, view_bottom_row);
        copy_replay_panel();
        draw_text_box(PANEL_NAME_BOX.x1, PANEL_NAME_BOX.x2, PANEL_NAME_BOX.y1, PANEL_NAME_BOX.y2, recording_file_name);
        show_panel_button_pressed(PANEL_BUTTON_EXIT);
        show_panel_button_pressed(PANEL_BUTTON_PAUSE);
        show_panel_button_pressed(PANEL_BUTTON_CHASE);
    }
    copy_page(get_active_page(), get_visual_page());
}

// The panel at rest: paused on a picture that nothing moves (not the orbiting camera, no camera
// control held), shown on both pages alike, and no key or button since the last frame read them
// nor one held. A frame would draw the same picture again: the panel draws nothing until the player
// acts.
bool panel_at_rest(const Run& run)
{
    if (run.movie || !run.pictures_alike || playback_state != PLAYBACK_PAUSE || view_mode == VIEW_ORBIT ||
        held_camera_control >= 0 || input_action_count() != run.actions_seen || input_mouse_buttons() != 0) {
        return false;
    }
    for (int scancode = 1; scancode < 128; ++scancode) {
        if (key_down_table.peek(scancode) != 0) {
            return false;
        }
    }
    return true;
}

// One frame; false when the replay ends. At rest the frame draws nothing: in real time the
// machine sleeps instead; on the virtual clock the pages flip as in a frame (both hold the same
// picture), and the frame goes on only when a key or button came while the flip waited, so that
// it answers in the same frame as a frame that had drawn.
bool replay_frame(Run& run)
{
    const bool resting = panel_at_rest(run);
    if (resting && rest_instead_of_a_frame()) {
        game_ticks = replay_time;   // where a paused frame holds the clock
        return true;
    }
    uint8_t colours_before[768];
    get_dac_range(0, 256, colours_before);
    if (run.movie) {
        draw_movie_bands();
        if (key_down_table[0] != 0) {
            return false;
        }
        blackout_level = movie_blackout_level(replay_time, first_tick(), last_tick(), blackout_level);
    }
    flip_replay_pages(run);
    if (resting && input_action_count() == run.actions_seen) {
        game_ticks = replay_time;
        return true;
    }
    const int32_t state_before = playback_state;
    step_transport(first_tick(), last_tick());
    if (run.movie && state_before == PLAYBACK_PAUSE) {
        return false;
    }
    update_sky_palette();
    rebuild_world_at_time(replay_time);
    set_clip_rect(0, 319, 0, 239);
    if (run.movie) {
        return true;
    }

    draw_replay_panel_boxes(replay_time, first_tick(), last_tick());
    run.actions_seen = input_action_count();   // what came before this is answered here
    int32_t pressed = 0, x = 0, y = 0;
    read_panel_keyboard(&pressed, &x, &y);
    if (pressed == 0) {
        int count = 0, mx = 0, my = 0;
        get_mouse_button_event(1, &count, &mx, &my);
        pressed = count;
        x = mx;
        y = my;
    }
    const int32_t b = pressed != 0 ? find_panel_button(x, y) : -1;
    if (b >= 0) {
        press_button(b, run);
        if (run.ended) {
            return false;
        }
    }
    show_lit_looks(b);
    if (mouse_present == 0) {
        show_panel_cursor();
    }
    uint8_t colours_after[768];
    get_dac_range(0, 256, colours_after);
    // A button pressed in this frame may change what the next one draws.
    run.pictures_alike = b < 0 && pages_alike(back_page, 1 - back_page) &&
                         std::memcmp(colours_before, colours_after, sizeof colours_after) == 0;
    return true;
}

}   // namespace

void act_on_panel_button(int32_t b)
{
    switch (b) {
    case PANEL_BUTTON_DETAIL:
        scenery_detail = scenery_detail + 1 > 3 ? 1 : scenery_detail + 1;
        show_panel_button_pressed(b);
        break;
    case PANEL_BUTTON_RANGE:
        if (view_range_miles >= 5 && view_range_miles <= 25 && view_range_miles % 5 == 0) {
            view_range_miles = view_range_miles == 25 ? 5 : view_range_miles + 5;
        }
        show_panel_button_pressed(b);
        break;
    case PANEL_BUTTON_SHADING:
        ground_shading = ground_shading == 0 ? 1 : 0;
        show_panel_button_pressed(b);
        break;
    case PANEL_BUTTON_CHASE: view_mode = VIEW_CHASE; break;
    case PANEL_BUTTON_FRONT: view_mode = VIEW_FRONT; break;
    case PANEL_BUTTON_SIDE_A: view_mode = VIEW_SIDE_A; break;
    case PANEL_BUTTON_SIDE_B: view_mode = VIEW_SIDE_B; break;
    case PANEL_BUTTON_TOWER:
        view_mode = VIEW_TOWER;
        place_tower_camera();
        break;
    case PANEL_BUTTON_ORBIT:
        view_mode = VIEW_ORBIT;
        orbit_angle = static_cast<int16_t>(static_cast<uint16_t>(player_heading + 16384));
        break;
    case PANEL_BUTTON_FROM_TARGET: choose_target_view(VIEW_FROM_TARGET); break;
    case PANEL_BUTTON_TO_TARGET: choose_target_view(VIEW_TO_TARGET); break;
    case PANEL_BUTTON_LOOK_AROUND:
        view_mode = VIEW_REPLAY_LOOK_AROUND;
        look_pitch = look_yaw = 0;
        break;
    case PANEL_BUTTON_FREE_CAMERA:
        view_mode = VIEW_REPLAY_FREE_CAMERA;
        free_camera_x = player_x;
        free_camera_y = player_y;
        free_camera_z = player_z - 65;
        look_pitch = look_yaw = 0;
        break;
    case PANEL_BUTTON_FAST:
        if (view_mode == VIEW_REPLAY_FREE_CAMERA) {
            fast_camera = 1 - fast_camera;
        }
        break;
    default: {
        const int32_t state = transport_state(b);
        if (state >= 0) {
            if (b == PANEL_BUTTON_PLAY) {
                reset_radio_messages();
            }
            playback_state = state;
        }
        break;
    }
    }
}

void act_on_camera_control(int32_t b) { operate_camera_control(b, 0, REFERENCE_FRAME_TICKS); }

void act_on_held_camera_control(int32_t b)
{
    const int64_t from = b == held_camera_control ? camera_control_ticks : 0;
    // (Held for years the count stops growing; the control then stands still.)
    const int64_t to = std::min<int64_t>(from + std::max<int32_t>(frame_clock_ticks, 0), int64_t(1) << 40);
    held_camera_control = b;
    camera_control_ticks = to;
    operate_camera_control(b, from, to);
}

int32_t movie_blackout_level(uint32_t t, uint32_t first_tick, uint32_t last_tick, int32_t current)
{
    const int64_t level_in = (int64_t(first_tick) + MOVIE_FADE_TICKS - t) / 4;
    const int64_t level_out = (int64_t(t) - (int64_t(last_tick) - MOVIE_FADE_TICKS)) / 4;
    if (int64_t(t) < int64_t(first_tick) + MOVIE_FADE_TICKS) {
        return static_cast<int32_t>(std::min<int64_t>(level_in, 63));
    }
    if (int64_t(t) > int64_t(last_tick) - MOVIE_FADE_TICKS) {
        return static_cast<int32_t>(std::min<int64_t>(level_out, 63));
    }
    return current;
}

void step_transport(uint32_t first, uint32_t last)
{
    const int64_t d = int64_t(static_cast<int32_t>(game_ticks.load() - replay_time));
    frame_ticks = d <= 0 ? 1 : static_cast<int32_t>(d);
    frame_clock_ticks = frame_ticks;
    int64_t t = replay_time;
    switch (playback_state) {
    case PLAYBACK_TO_START:
        t = first;
        playback_state = PLAYBACK_PAUSE;
        break;
    case PLAYBACK_FAST_REVERSE: t -= 4 * d; break;
    case PLAYBACK_REVERSE: t -= d; break;
    case PLAYBACK_STEP_BACK:
        t -= 8;
        playback_state = PLAYBACK_PAUSE;
        break;
    case PLAYBACK_STEP_FORWARD:
        t += 8;
        playback_state = PLAYBACK_PAUSE;
        break;
    case PLAYBACK_PLAY: t += d; break;
    case PLAYBACK_FAST_FORWARD: t += 4 * d; break;
    case PLAYBACK_TO_END:
        t = last;
        playback_state = PLAYBACK_PAUSE;
        break;
    default: break;   // paused
    }
    // No time outside the recording: either end pauses there.
    if (t >= int64_t(last)) {
        t = last;
        playback_state = PLAYBACK_PAUSE;
    } else if (t < int64_t(first)) {
        t = first;
        playback_state = PLAYBACK_PAUSE;
    }
    replay_time = static_cast<uint32_t>(t);
    game_ticks = replay_time;
}

void resume_after_replay(int32_t mode, uint32_t resume_tick)
{
    game_ticks = resume_tick;
    last_frame_tick = resume_tick;
    frame_ticks = frame_clock_ticks = 1;
    if (mode == REPLAY_LIVE) {
        // The flight's clock stood still while the menu and the replay ran: the tick the
        // aircraft move on here covers no tick of the clock and ends no reference frame (the
        // frame that opened the menu ends its own when it goes on).
        frame_clock_ticks = 0;
        sam_launch_hold_tick = 0;
        update_ai_aircraft();
        update_player_flight_model();
        frame_clock_ticks = 1;
    }
}

void play_recording(int32_t mode, const char* base_name)
{
    Run run;
    run.movie = mode == REPLAY_MOVIE;
    // The file as the program writes it, the extension of a recording in lower case
    // ("previous.rec", as the in-flight menu's save names it); it is read in any case.
    char file_name[RECORDING_NAME_BYTES];
    form_name(file_name, base_name, run.movie ? ".MOV" : ".rec");
    // A live replay plays the flight so far, saved first; nothing happens when the flight is
    // too young to be saved, or when the file is missing or not a sound recording.
    if (mode == REPLAY_LIVE) {
        if (save_live_recording(file_name) == 0) {
            return;
        }
        std::memcpy(run.live_file, file_name, sizeof run.live_file);
    }
    if (check_recording(file_name) == 0) {
        return;
    }

    replay_mode = mode;
    replay_active = 1;
    const uint32_t resume_tick = game_ticks.load();
    save_game_state();
    get_dac_range(0, 256, replay_dac_palette);
    playback_state = run.movie ? PLAYBACK_PLAY : PLAYBACK_PAUSE;
    form_name(recording_base_name, base_name, "");
    // The name box shows the base name with ".REC" until the loop shows it in capitals.
    form_name(recording_file_name, base_name, run.movie ? ".MOV" : ".REC");
    const bool loaded = load_recording(file_name, &first_playable, &last_playable) != 0;
    if (loaded) {
        newest_slot = last_playable + 1;
        fade_out_screen();
        set_up_replay_pages();
        set_visual_page(0);

        blackout_level = 0;
        cockpit_panel_shown = cockpit_panel_switch = 0;
        end_flight = 0;
        view_mode = VIEW_CHASE;
        locked_aircraft = 1;
        reset_radio_messages();
        last_directive_snapshot = last_sound_snapshot = -1;
        if (engine_sound_on != 0) {
            engine_pitch_target = engine_pitch = snapshot_ring[first_playable].engine_pitch;
            set_slot_volume_pan(SFX_ENGINE, 0, 255);
        }
        panel_selection = PANEL_HOME_SELECTION;
        release_panel_keys();
        fast_camera = 0;
        held_camera_control = -1;
        replay_time = first_tick();
        game_ticks = replay_time;
        set_clip_rect(0, 319, 0, 239);
        draw_first_picture(run);
        if (!run.movie) {
            fade_in_palette(game_palette);
            show_panel_cursor();
            set_mouse_limits(0, 319, PANEL_FIRST_ROW, 239);
            show_mouse_cursor(1);
            int count = 0, x = 0, y = 0;
            get_mouse_button_event(1, &count, &x, &y);
        }
        upper_case(recording_file_name);
        replay_time = first_tick();
        game_ticks = replay_time;

        while (replay_frame(run)) {
        }

        if (intro_playing == 0) {
            while (key_down_table[0] != 0) {
            }
        }
        show_mouse_cursor(0);
        set_mouse_limits(0, 319, 0, 239);
        if (intro_playing == 0) {
            fade_out_screen();
        }
        stop_all_slots();
    }
    // A live replay leaves the flight's own recording in the ring, also when another one was
    // loaded meanwhile, with the recorder going on after its last snapshot.
    if (run.other_recording_loaded && load_recording(run.live_file, &first_playable, &last_playable) != 0) {
        newest_slot = last_playable + 1;
    }
    restore_game_state();
    std::fill(slot_play_log, slot_play_log + SOUND_LOG_CLEARED, 0);
    if (loaded && !run.movie) {
        set_active_page(PANEL_PAGE);
        show_saved_page(saved_page_2);
        set_active_page(1);
        show_saved_page(saved_shown_page);
        copy_page(1, 0);
        back_page = 1;
        set_active_page(1);
        set_draw_page(1);
        set_visual_page(0);
        fade_in_palette(replay_dac_palette);
    }
    resume_after_replay(mode, resume_tick);
    replay_active = 0;
    clear_key_events();
}
