// What the replay's tests set up and leave behind, at its start: the recorder's ring, the
// recording list, the panel, the replay's words, the replay flag and the page drawn next.
#pragma once

#include "core/flight_loop.h"
#include "replay/flight_recorder.h"
#include "replay/recording_files.h"
#include "replay/replay_panel.h"
#include "replay/replay_player.h"
#include "replay/replay_state.h"

inline void reset_replay_globals()
{
    reset_flight_recorder();
    reset_recording_files();
    reset_replay_panel();
    reset_replay_state();
    replay_active = 0;
    reset_flight_loop_state();
}
