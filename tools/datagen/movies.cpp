// The four movies: "intro.mov", "takeoff1.mov", "takeoff2.mov" and "landing.mov". Each is a
// recording of three snapshots (the fewest a recording may hold) behind its 13-byte header:
// the snapshot count, the time of day, the weather and the haze amount. The game rewrites the
// last three before it plays a take-off or landing movie, so the files must stay writable.
#include <string>

#include "tools/datagen/datagen.h"

namespace {

using namespace datagen;

constexpr int SNAPSHOT_BYTES = 11436;
constexpr int SNAPSHOTS = 3;
constexpr uint32_t FIRST_TICK = 38400;      // the game clock at start-up
constexpr uint32_t SNAPSHOT_INTERVAL = 64;
constexpr uint32_t VIEW_CHASE = 8;

Bytes movie()
{
    Bytes out;
    put_le32(out, SNAPSHOTS);
    put_le32(out, 3);   // midday
    put_le32(out, 1);   // clear
    put_u8(out, 1);     // no haze
    for (int k = 0; k < SNAPSHOTS; ++k) {
        const size_t start = out.size();
        put_le32(out, FIRST_TICK + SNAPSHOT_INTERVAL * static_cast<uint32_t>(k));
        put_le32(out, VIEW_CHASE);
        out.resize(start + SNAPSHOT_BYTES, 0);
    }
    return out;
}

void write_movies(const std::string& dir)
{
    for (const char* name : {"intro.mov", "takeoff1.mov", "takeoff2.mov", "landing.mov"}) {
        write_file(dir, name, movie());
    }
}

}  // namespace

DATAGEN_MODULE("movies", write_movies);
