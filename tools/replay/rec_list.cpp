// rec_list: prints a recording's or movie's header and, snapshot by snapshot, its tick, view
// and the player's position and attitude, and says what keeps a file from loading.
//
//   rec_list FILE.REC|FILE.MOV
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/little_endian.h"
#include "replay/flight_recorder.h"
#include "replay/recording_files.h"

// Exits with 2 on a wrong argument count, and with 1 when the file cannot be opened, is shorter
// than the header or has any problem found below.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rec_list FILE.REC|FILE.MOV\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    // Reads in 64 KiB chunks until fread returns 0, so a file of any size ends up whole in bytes.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(file);
    if (bytes.size() < RECORDING_HEADER_BYTES) {
        std::printf("%s: %zu bytes, shorter than the header\n", argv[1], bytes.size());
        return 1;
    }
    // Header fields are little-endian signed 32-bit values: the count at offset 0, time of day at
    // 4 and weather at 8. Haze is the single byte at 12.
    const int32_t count = load_le_s32(bytes.data(), 0);
    // Counts only whole snapshots; trailing bytes are dropped. A header plus 2.5 snapshots gives
    // 2.
    const size_t present = (bytes.size() - RECORDING_HEADER_BYTES) / SNAPSHOT_BYTES;
    std::printf("%s: %zu bytes, %d snapshots, time of day %d, weather %d, haze %u\n", argv[1], bytes.size(), count,
                load_le_s32(bytes.data(), 4), load_le_s32(bytes.data(), 8), bytes[12]);
    std::printf("%5s %10s %5s %9s %9s %9s %7s %7s %7s  %s\n", "#", "tick", "view", "x", "y", "z", "pitch", "roll",
                "heading", "sounds, weapons and effects");
    bool ticks_rise = true;
    uint32_t previous_tick = 0;
    static FlightSnapshot s;
    // Lists the smaller of present and count; a zero or negative count lists nothing.
    for (size_t k = 0; k < present && k < static_cast<size_t>(count > 0 ? count : 0); ++k) {
        decode_snapshot(bytes.data() + RECORDING_HEADER_BYTES + k * SNAPSHOT_BYTES, s);
        // Each total is the number of nonzero entries; one weapon slot can add up to six.
        int sounds = 0, weapons = 0, effects = 0, aircraft = 0;
        for (int i = 0; i < SOUND_LOG_ENTRIES; ++i) {
            sounds += s.sound_log[i] != 0;
        }
        for (int i = 0; i < SNAPSHOT_SLOTS; ++i) {
            weapons += (s.bomb_tick[i] != 0) + (s.gun_tick[i] != 0) + (s.rocket_tick[i] != 0) +
                       (s.missile_tick[i] != 0) + (s.chaff_tick[i] != 0) + (s.flare_tick[i] != 0);
            effects += (s.explosion_tick[i] != 0) + (s.smoke_tick[i] != 0);
        }
        for (const SnapshotAircraft& a : s.aircraft) {
            aircraft += a.active != 0;
        }
        std::printf("%5zu %10u %5d %9d %9d %9d %7d %7d %7d  %d sounds, %d weapons, %d effects, %d aircraft%s\n", k,
                    s.tick, s.view, s.player_x, s.player_y, s.player_z, s.player_pitch, s.player_roll, s.player_heading,
                    sounds, weapons, effects, aircraft, s.sam_tick != 0 ? ", SAM" : "");
        // Ticks must rise strictly, so two equal ticks fail too. Only the listed snapshots are
        // checked.
        if (k > 0 && s.tick <= previous_tick) {
            ticks_rise = false;
        }
        previous_tick = s.tick;
    }
    // Why the game would refuse the file.
    int problems = 0;
    // A count out of range is reported alone, because the else skips the check for a short file.
    if (count < MIN_RECORDING_SNAPSHOTS || count > MAX_RECORDING_SNAPSHOTS) {
        std::printf("not loadable: %d snapshots (3 to 128 load)\n", count);
        ++problems;
    } else if (present < static_cast<size_t>(count)) {
        std::printf("not loadable: only %zu whole snapshots follow the header\n", present);
        ++problems;
    }
    if (!ticks_rise) {
        std::printf("not loadable: the ticks do not rise from snapshot to snapshot\n");
        ++problems;
    }
    return problems == 0 ? 0 : 1;
}
