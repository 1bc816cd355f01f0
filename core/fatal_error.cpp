#include "core/fatal_error.h"

#include <cstdio>
#include <cstring>

#include "core/fades.h"
#include "core/system.h"
#include "platform/dosfile.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "sound/sound_system.h"

void fatal_error(const char* message)
{
    // Callers often build the message in work_palette, which the fade below overwrites.
    static char text[768];
    std::snprintf(text, sizeof text, "%s", message != nullptr ? message : "");

    // A fault inside the shut-down itself must not loop back here.
    static bool leaving = false;
    // Only the first entry runs the shutdown steps; a fault raised from inside them skips straight
    // to printing and exit.
    if (!leaving) {
        leaving = true;
        if (get_video_mode() == 22) {
            fade_out_screen();
        }
        restore_tick_vector();
        shutdown_sound_system();
        set_keyboard_handler(0);
        show_mouse_cursor(0);
        remove_mouse_handler();
        set_video_mode(3);
        reset_text_screen();
    }
    std::fputs("\nError:\n", stdout);
    std::printf("%s\n", text);
    std::fflush(stdout);
    machine_exit(1);
}

void fatal_file_error(const char* file_name, int error) { fatal_file_fault(file_name, dos_error_text(error)); }

void fatal_file_fault(const char* file_name, const char* fault)
{
    char text[768];
    std::snprintf(text, sizeof text, "%s: %s", file_name != nullptr ? file_name : "", fault != nullptr ? fault : "");
    fatal_error(text);
}
