// Minimal in-flight and option menus until the front end builds them: they open nothing.
#include "core/flight_services.h"
#include "render/standin_log.h"

void run_in_flight_menu() { note_standin_call("run_in_flight_menu", 0); }

void run_visual_options_menu() { note_standin_call("run_visual_options_menu", 0); }

void run_sound_options_menu(int32_t apply_music) { note_standin_call("run_sound_options_menu", apply_music); }

void run_training_options_menu() { note_standin_call("run_training_options_menu", 0); }
