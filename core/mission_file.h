// The mission file: 959 bytes, little-endian, no header, read field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int MISSION_FILE_BYTES = 959;
constexpr int MISSION_HEAD_BYTES = 769;   // everything before the aircraft entries
constexpr int MISSION_AIRCRAFT_ENTRY_BYTES = 38;
constexpr int MAX_WAYPOINTS = 30;
constexpr int WAYPOINT_NAME_BYTES = 9;
constexpr int MAX_INACTIVE_SAM_SITES = 30;
constexpr int STATION_COUNT = 10;   // station 0 is the gun

// Environment.
extern int32_t time_of_day;   // 1..6, 3 midday
extern int32_t weather;       // 1 clear, 2 overcast
extern uint8_t haze;          // 1..3 in the file; 1, 28, 40 in flight

// StoresLoadout: stations 1..9 from the file.
extern int32_t station_weapon_type[STATION_COUNT];
extern int32_t station_count[STATION_COUNT];

// Waypoints.
extern int32_t waypoint_count;
extern int32_t current_waypoint;
extern int32_t waypoint_x[MAX_WAYPOINTS];
extern int32_t waypoint_z[MAX_WAYPOINTS];
extern char waypoint_name[MAX_WAYPOINTS][WAYPOINT_NAME_BYTES];

extern int32_t inactive_sam_count;
extern int32_t inactive_sam_sites[MAX_INACTIVE_SAM_SITES];

// Reads the fields of an open mission file in order into their globals. head_only: the
// first 769 bytes and the active flag of aircraft entry 0; otherwise every field. A field
// that the file does not hold whole keeps its previous value.
void read_mission_fields(std::FILE* file, bool head_only);

// A mission that a menu screen made but could not save (a read-only install): it is flown
// from memory under its file name until the screen makes that mission again.
void keep_unsaved_mission(const char* name, const uint8_t* bytes, size_t size);
// Its bytes when `name` is the unsaved mission's name, else nullptr; `size` receives the length.
const uint8_t* unsaved_mission_bytes(const char* name, size_t* size);
// Forgets the unsaved mission of that name (it was saved after all), or every one (nullptr).
void forget_unsaved_mission(const char* name);
// Opens a mission for reading: the unsaved mission of that name from memory, or the file;
// nullptr with errno set when it cannot be opened.
std::FILE* open_mission_file(const char* name);
