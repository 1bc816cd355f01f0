#include "core/run_game.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/config.h"
#include "core/control_tick.h"
#include "core/fades.h"
#include "core/fatal_error.h"
#include "core/file_faults.h"
#include "core/flight_loop.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/system.h"
#include "core/threat_state.h"
#include "frontend/debriefing.h"
#include "frontend/main_menu.h"
#include "frontend/pilot_roster.h"
#include "frontend/pilot_screens.h"
#include "platform/dosfile.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/little_endian.h"
#include "platform/machine.h"
#include "render/rasteriser.h"
#include "replay/replay_player.h"
#include "sound/music.h"
#include "sound/slots.h"
#include "sound/sound_system.h"

int32_t mouse_present;
int32_t intro_playing;
KeyDownTable* key_table;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

void print_unknown_option(int argc, char** argv)
{
    std::fputs("\nUnknown command line option:\n", stdout);
    for (int i = 1; i < argc; ++i) {
        for (const char* p = argv[i]; *p != '\0'; ++p) {
            char c = *p;
            std::fputc(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c, stdout);
        }
        std::fputc('\n', stdout);
    }
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

// The movies whose header could not be patched and that the error output has named this
// session.
std::vector<std::string> movies_told;

bool write_le32(std::FILE* file, int32_t value)
{
    uint8_t bytes[4];
    store_le32(bytes, 0, static_cast<uint32_t>(value));
    return std::fwrite(bytes, 1, 4, file) == 4;
}

// Patches the movie's header and plays it.
void play_patched_movie(const char* file_name, const char* base_name)
{
    patch_movie_header(file_name);
    play_recording(REPLAY_MOVIE, base_name);
}

const char DRIVERS_FILE[] = "DRIVERS.CFG";

// A file that is there but cannot be read stops the game with the real cause, where the
// answer for a missing or unsuitable one would say something else.
void refuse_unreadable_file(const char* name)
{
    std::FILE* file = dos_open(name, DOS_READ);
    if (file == nullptr && errno != ENOENT) {
        fatal_file_error(name, errno);
    }
    if (file != nullptr) {
        std::fclose(file);
    }
}

// Marks the game directory as one this copy plays in. A copy started where another is playing
// says at once, in one line, that the two save over each other.
void tell_of_another_copy()
{
    char directory[1024];
    if (dos_mark_game_directory() == 1 && dos_directory_of(".", directory, sizeof directory)) {
        std::fprintf(stderr,
                     "%s: another copy of the game is running here; whichever copy saves a file last replaces what "
                     "the other saved\n",
                     directory);
    }
}

}   // namespace

int parse_command_line(int argc, char** argv)
{
    if (argc < 2) {
        return COMMAND_LINE_NO_PILOT;
    }
    const char* arg = argv[1];
    int length = 0;
    while (length < 3 && arg[length] != '\0') {
        ++length;
    }
    char digit = 0;
    if (length == 1 && is_digit(arg[0])) {
        digit = arg[0];
    } else if (length == 2 && !is_digit(arg[0])) {
        digit = arg[1];
    }
    if (digit >= '1' && digit <= '4') {
        return digit - '1';
    }
    return COMMAND_LINE_UNRECOGNISED;
}

void patch_movie_header(const char* file_name)
{
    if (haze == 2) {
        haze = 28;
    } else if (haze == 3) {
        haze = 40;
    }
    std::FILE* file = dos_open(file_name, DOS_READ_WRITE);
    int error = file == nullptr ? errno : 0;
    if (file == nullptr) {
        // A movie that is there but may not be written (a read-only install) plays as it is;
        // one that cannot even be read is a damaged install.
        std::FILE* readable = dos_open(file_name, DOS_READ);
        if (readable == nullptr) {
            fatal_file_error(file_name, errno);
        }
        std::fclose(readable);
    } else {
        errno = 0;
        bool ok = std::fseek(file, 4, SEEK_SET) == 0;
        ok = ok && write_le32(file, time_of_day) && write_le32(file, weather) && std::fputc(haze, file) != EOF;
        if (!ok) {
            error = errno;
        }
        if (std::fclose(file) != 0 && error == 0) {
            error = errno;
        }
        if (ok && error == 0) {
            return;
        }
    }
    // Said once a session for each movie: it plays, only its sky may not be this flight's.
    for (const std::string& name : movies_told) {
        if (name == file_name) {
            return;
        }
    }
    movies_told.emplace_back(file_name);
    std::fprintf(stderr, "%s: %s; the movie plays without this flight's time of day and weather\n", file_name,
                 dos_error_text(error));
}

void reset_movie_header_notes() { movies_told.clear(); }

int run_game(int argc, char** argv)
{
    int pilot = parse_command_line(argc, argv);
    if (pilot == COMMAND_LINE_UNRECOGNISED) {
        print_unknown_option(argc, argv);
        return 0;
    }
    if (pilot >= 0) {
        selected_pilot = pilot;
    }

    init_graphics_kit();
    set_keyboard_handler(1);
    key_table = keyboard_state_table();
    if (init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT) == 0) {
        refuse_unreadable_file(DRIVERS_FILE);
        fatal_error("\nSound options not configured. Type SETUP\n");
    }
    set_video_mode(22);
    init_polygon_filler();
    tell_of_another_copy();
    load_config();

    play_xmi_music("RIRAVIVA.XMI");
    show_picture_with_fade("qz-title.pcx");
    initialise_system();
    mouse_present = init_mouse() != -1 ? 1 : 0;
    move_mouse_cursor(160, 120);

    if (key_events[0].load() == 1) {
        key_events[0].store(2);
    } else {
        intro_playing = 1;
        play_recording(REPLAY_MOVIE, "intro");
        intro_playing = 0;
    }
    if (pilot >= 0) {
        load_scores_file();
    } else {
        run_pilot_menu();
    }
    play_xmi_music("ENFORCER.XMI");

    for (;;) {
        set_clip_rect(0, 319, 0, 239);
        if (run_main_menu() == 0) {
            break;
        }
        fade_out_screen();
        // The whole mission is read and checked before anything is written for it (the take-off
        // movie's header), so a mission that is refused leaves every file as it was. It is only
        // read, so a read-only mission file will do.
        read_mission_file();
        if (player_y != 0) {
            if (ai_aircraft[0].active != 0) {
                play_patched_movie("takeoff2.mov", "takeoff2");
            } else {
                play_patched_movie("takeoff1.mov", "takeoff1");
            }
        }
        clear_key_events();
        prepare_flight();
        clear_key_events();
        flight_aborted = 0;
        fly_mission();
        if (flight_aborted != 0 || crashed != 0 || ejected != 0 || aircraft_lost_tick != 0 || on_ground != 0 ||
            lamp_engine_out != 0) {
            fade_out_screen();
        } else {
            play_patched_movie("landing.mov", "landing");
        }
        // A last explosion is heard to its end.
        while (get_slot_status(SFX_EXPLOSION_1) != 0) {
            machine_poll();
        }
        while (get_slot_status(SFX_EXPLOSION_2) != 0) {
            machine_poll();
        }
        stop_all_slots();
        play_xmi_music("ENFORCER.XMI");
        set_digital_output_mode(sound_output_mode == OUTPUT_OFF ? OUTPUT_STEREO : sound_output_mode);
        set_clip_rect(0, 319, 0, 239);
        if (flight_aborted == 0) {
            show_mission_score_screen();
        }
    }

    save_config();
    fade_out_screen();
    shut_down_system();
    show_mouse_cursor(0);
    remove_mouse_handler();
    set_video_mode(3);
    reset_text_screen();
    report_unsaved_files();
    return 0;
}
