// A fresh virtual machine in a temporary game directory with the recorder, the recording list,
// the panel and the replay's words reset (and reset again, the machine stopped, at the end),
// and helpers that make snapshots and recording files.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/mission_file.h"
#include "replay/flight_recorder.h"
#include "replay/recording_files.h"
#include "replay/replay_panel.h"
#include "tests/core/startup_fixture.h"
#include "tests/replay/replay_reset.h"

class ReplayTest : public StartupTest {
public:
    using Bytes = std::vector<uint8_t>;

    void SetUp() override
    {
        StartupTest::SetUp();
        reset_replay_globals();
        time_of_day = 3;
        weather = 1;
        haze = 1;
    }
    void TearDown() override
    {
        reset_replay_globals();
        StartupTest::TearDown();
    }

    // A snapshot that tells itself apart: its tick and a marker in a few fields.
    static FlightSnapshot marked_snapshot(uint32_t tick, int32_t marker)
    {
        FlightSnapshot s;
        std::memset(&s, 0, sizeof s);
        s.tick = tick;
        s.view = 8;
        s.player_x = marker;
        s.puff_colour[100] = static_cast<uint8_t>(marker);
        s.aircraft[4].hit_tick = static_cast<uint32_t>(marker) * 3u;
        return s;
    }

    static Bytes header(int32_t count, int32_t tod = 2, int32_t sky = 2, uint8_t amount = 28)
    {
        Bytes out = le32_fields({count, tod, sky});
        out.push_back(amount);
        return out;
    }
    static void append(Bytes& out, const FlightSnapshot& s)
    {
        uint8_t bytes[SNAPSHOT_BYTES];
        encode_snapshot(s, bytes);
        out.insert(out.end(), bytes, bytes + SNAPSHOT_BYTES);
    }
    // A recording of n snapshots 65 ticks apart from tick 1,000, marked 1000 + k.
    static Bytes recording(int32_t n, int32_t tod = 2, int32_t sky = 2, uint8_t amount = 28)
    {
        Bytes out = header(n, tod, sky, amount);
        for (int32_t k = 0; k < n; ++k) {
            append(out, marked_snapshot(1000 + 65 * static_cast<uint32_t>(k), 1000 + k));
        }
        return out;
    }
    // The tick of file snapshot k.
    static uint32_t file_tick(const Bytes& file, int32_t k)
    {
        return static_cast<uint32_t>(le32_at(file, RECORDING_HEADER_BYTES + static_cast<size_t>(k) * SNAPSHOT_BYTES));
    }

    // Slot s holds a snapshot marked s with the tick 5,000 + s.
    static void fill_ring()
    {
        for (int32_t s = 0; s < RECORDER_SLOTS; ++s) {
            snapshot_ring[s] = marked_snapshot(5000 + static_cast<uint32_t>(s), s);
        }
    }
};
