// Flight preparation: everything a flight starts from, rebuilt from the mission file before
// each flight, and the first cockpit picture and camera.
#pragma once

#include <cstdint>

constexpr int32_t MAX_AG_WEAPONS = 7;

// Per flight.
extern int32_t mission_target_cell;           // WorldMap offset of the mission target cell
extern int32_t mission_target_object_count;   // 0..8
extern uint8_t mission_target_mask;           // bits 0 .. count - 1
extern int32_t home_cell_offset;              // WorldMap offset of the cell where the flight started
// Sky state: 1 clear sky or above the overcast deck, 2 below it.
extern int32_t sky_state;

// Resets the per-flight state, loads the mission and its world, puts the cockpit picture on
// the cockpit page, places the first camera and leaves a black palette.
void prepare_flight();
// Reads the whole mission file named by mission_file_name (or the unsaved mission of that name
// from memory) into its globals and checks it; fatal "%s: %s" when it cannot be opened or is not
// a sound mission file.
void read_mission_file();
// Reads the whole mission file named by mission_file_name and builds what follows from it;
// fatal "%s: %s" when the file cannot be opened or is not a sound mission file.
void load_mission_and_world();

// Why the mission fields just read cannot be flown, or nullptr when they can. Only what the
// flight code cannot use is refused: time of day 1..6, haze 1..3; positions on the map and from
// sea level up to the flight tables' top band; throttles and afterburners 0..100; speeds within
// the tables' columns; internal fuel whose 16.16 value fits 32 bits; station types 0..11 with
// 0..999 rounds; 1 to 30 waypoints on the map, the current one among them; at most 30 inactive
// SAM sites; and the same for every computer aircraft's entry, active or not. Any weather is
// flown (every value but 1 as overcast) and any flag value (non-zero is set).
const char* mission_fields_fault();
// The mission's flags as the flight uses them: a non-zero flag (flaps, brakes, gear, on the
// ground, and each aircraft's active and low flags) becomes 1.
void set_mission_flags_to_one();

// The list of inactive SAM sites read from the file, keeping only the offsets of 'Y' cells'
// code bytes inside the map.
void keep_valid_inactive_sam_sites();
