#include "render/standin_log.h"

#include <cstring>

#include "render/world_cells.h"

StandinLog standin_log;

void note_standin_call(const char* name, int32_t argument)
{
    if (standin_log.count >= STANDIN_LOG_ENTRIES) {
        return;
    }
    standin_log.calls[standin_log.count++] = StandinCall{name, argument, cell_draw_context.map_offset};
}

int32_t standin_call_count(const char* name)
{
    int32_t n = 0;
    for (int32_t i = 0; i < standin_log.count; ++i) {
        // Compares the text, so names match by content, not by pointer.
        n += std::strcmp(standin_log.calls[i].name, name) == 0 ? 1 : 0;
    }
    return n;
}

void reset_standin_log() { standin_log.count = 0; }
