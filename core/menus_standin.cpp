// Minimal in-flight and option menus until the front end builds them: they open nothing.
#include "core/flight_services.h"

void run_in_flight_menu() {}

void run_visual_options_menu() {}

void run_sound_options_menu(int32_t apply_music) {}

void run_training_options_menu() {}
