// Minimal polygon-model loader until the model renderer is built: loads nothing.
#include "core/pending_services.h"

void load_aircraft_model(const char* file_name) {}
