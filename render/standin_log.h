// A record of the calls that reach the stand-ins of parts built elsewhere, so that tests can
// see which routine the renderer called, in which order and with which argument.
#pragma once

#include <cstdint>

constexpr int STANDIN_LOG_ENTRIES = 2048;

struct StandinCall {
    const char* name;   // the routine's name
    int32_t argument;   // its first argument (0 when it has none)
    int32_t cell;       // the cell map offset of CellDrawContext at the call
};
struct StandinLog {
    StandinCall calls[STANDIN_LOG_ENTRIES];
    int32_t count;      // calls kept (the log stops growing when full)
};
extern StandinLog standin_log;

void note_standin_call(const char* name, int32_t argument);
// Number of logged calls of one routine.
int32_t standin_call_count(const char* name);
void reset_standin_log();
