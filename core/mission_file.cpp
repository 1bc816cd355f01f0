/*
 * Loads a mission's fields from a little-endian stream into globals, and keeps in memory the
 * missions that could not be saved. read_mission_fields reads each field through small readers,
 * and each reader leaves its field unchanged when the stream runs short. open_mission_file checks
 * the in-memory copies kept by keep_unsaved_mission before it tries the file on disk, so a later
 * read gets the same bytes either way.
 */
#include "core/mission_file.h"

#include <string>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/player_state.h"
#include "platform/dosfile.h"
#include "platform/little_endian.h"

int32_t time_of_day, weather;
uint8_t haze;
int32_t station_weapon_type[STATION_COUNT];
int32_t station_count[STATION_COUNT];
int32_t waypoint_count, current_waypoint;
int32_t waypoint_x[MAX_WAYPOINTS];
int32_t waypoint_z[MAX_WAYPOINTS];
char waypoint_name[MAX_WAYPOINTS][WAYPOINT_NAME_BYTES];
int32_t inactive_sam_count;
int32_t inactive_sam_sites[MAX_INACTIVE_SAM_SITES];

namespace {

// Succeeds only when all n bytes arrive, so a short read at the end of the file counts as a
// failure.
bool read_bytes(std::FILE* file, uint8_t* out, size_t n) { return std::fread(out, 1, n, file) == n; }

void read32(std::FILE* file, int32_t& field)
{
    uint8_t b[4];
    if (read_bytes(file, b, 4)) {
        field = load_le_s32(b, 0);
    }
}

void read16(std::FILE* file, int16_t& field)
{
    uint8_t b[2];
    if (read_bytes(file, b, 2)) {
        field = load_le_s16(b, 0);
    }
}

void read8(std::FILE* file, uint8_t& field)
{
    uint8_t b;
    if (read_bytes(file, &b, 1)) {
        field = b;
    }
}

void read32_array(std::FILE* file, int32_t* fields, int n)
{
    for (int i = 0; i < n; ++i) {
        read32(file, fields[i]);
    }
}

void read_aircraft_entry(std::FILE* file, AiAircraftRecord& a)
{
    read32(file, a.active);
    read32(file, a.low);
    read32(file, a.x);
    read32(file, a.y);
    read32(file, a.z);
    read16(file, a.pitch);
    read16(file, a.roll);
    read16(file, a.heading);
    read32(file, a.throttle);
    read32(file, a.afterburner);
    read32(file, a.speed);
}

}   // namespace

void read_mission_fields(std::FILE* file, bool head_only)
{
    read32(file, time_of_day);
    read32(file, weather);
    read8(file, haze);
    read32(file, player_x);
    read32(file, player_y);
    read32(file, player_z);
    read16(file, player_pitch);
    read16(file, player_roll);
    read16(file, player_heading);
    read32(file, flaps_down);
    read32(file, brakes_on);
    read32(file, gear_down);
    read32(file, on_ground);
    read32(file, airspeed);
    read32(file, throttle_left);
    read32(file, internal_fuel);
    // Only stations 1..9 are in the file, each as a type then a count (9 × 8 = 72 bytes), so
    // station 0, the gun, keeps its value.
    for (int s = 1; s <= 9; ++s) {
        read32(file, station_weapon_type[s]);
        read32(file, station_count[s]);
    }
    read32(file, waypoint_count);
    read32(file, current_waypoint);
    read32_array(file, waypoint_x, MAX_WAYPOINTS);
    read32_array(file, waypoint_z, MAX_WAYPOINTS);
    for (auto& name : waypoint_name) {
        uint8_t bytes[WAYPOINT_NAME_BYTES];
        // Each name takes 9 raw bytes; a short read leaves the whole old name in place.
        if (read_bytes(file, bytes, WAYPOINT_NAME_BYTES)) {
            for (int i = 0; i < WAYPOINT_NAME_BYTES; ++i) {
                name[i] = static_cast<char>(bytes[i]);
            }
            // Names hold 8 characters; the last byte always ends the text.
            name[WAYPOINT_NAME_BYTES - 1] = '\0';
        }
    }
    read32(file, inactive_sam_count);
    read32_array(file, inactive_sam_sites, MAX_INACTIVE_SAM_SITES);
    // In head mode, 4 bytes past the head are read: aircraft entry 0's active flag, and nothing
    // after it.
    if (head_only) {
        read32(file, ai_aircraft[0].active);
        return;
    }
    // Each entry reads 8 four-byte fields and 3 two-byte fields, 38 bytes in all.
    for (auto& aircraft : ai_aircraft) {
        read_aircraft_entry(file, aircraft);
    }
}

namespace {

struct UnsavedMission {
    std::string name;
    std::vector<uint8_t> bytes;
};
std::vector<UnsavedMission> unsaved_missions;

}   // namespace

void keep_unsaved_mission(const char* name, const uint8_t* bytes, size_t size)
{
    // Removing any earlier copy first keeps one entry per name, because the lookup returns the
    // first match and would otherwise find a stale copy.
    forget_unsaved_mission(name);
    unsaved_missions.push_back({name, std::vector<uint8_t>(bytes, bytes + size)});
}

const uint8_t* unsaved_mission_bytes(const char* name, size_t* size)
{
    for (const UnsavedMission& m : unsaved_missions) {
        if (dos_same_name(m.name.c_str(), name)) {
            *size = m.bytes.size();
            return m.bytes.data();
        }
    }
    return nullptr;
}

void forget_unsaved_mission(const char* name)
{
    // i moves on only when nothing was erased, because erase shifts the next entry down into slot
    // i.
    for (size_t i = 0; i < unsaved_missions.size();) {
        if (name == nullptr || dos_same_name(unsaved_missions[i].name.c_str(), name)) {
            unsaved_missions.erase(unsaved_missions.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

std::FILE* open_mission_file(const char* name)
{
    size_t size = 0;
    if (const uint8_t* bytes = unsaved_mission_bytes(name, &size)) {
        // The stream reads the stored vector in place, so the mission must not be kept again or
        // forgotten while this stream is open.
        return ::fmemopen(const_cast<uint8_t*>(bytes), size, "rb");
    }
    return dos_open(name, DOS_READ);
}
