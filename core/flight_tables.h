// The four aerodynamic tables of both flight models (the player's and the computer-flown
// aircraft's), indexed by altitude band (1,000 ft each) and speed column (10 ft/s each).
//
// Force unit: 36,710 is 1 g; a force becomes a speed change of (force << 8) / 1,140 in
// 1/256 ft/s. DRAG_TABLE and LIFT_TABLE are generated (core/flight_tables_generated.cpp).
#pragma once

#include <cstdint>

constexpr int32_t FLIGHT_TABLE_BANDS = 90;      // bands 0..89
constexpr int32_t FLIGHT_TABLE_COLUMNS = 251;   // columns 0..250

// Full thrust in band b (force units).
extern const int32_t THRUST_TABLE[FLIGHT_TABLE_BANDS];
// Base drag at band b and speed column s (force units).
extern const int32_t DRAG_TABLE[FLIGHT_TABLE_BANDS][FLIGHT_TABLE_COLUMNS];
// Available normal load in eighths of 1 g (0..72), read as a signed byte.
extern const uint8_t LIFT_TABLE[FLIGHT_TABLE_BANDS][FLIGHT_TABLE_COLUMNS];
// Stall speed in ft/s; 0 above band 60 (a user that divides by it counts 0 as 1).
extern const int32_t STALL_SPEED_TABLE[FLIGHT_TABLE_BANDS];

// Where an aircraft reads the tables: band = −y / 1,000 and column = speed / 10 (both
// truncating toward zero), each held to the table. Heights above 89,999 ft use the last band,
// heights below sea level the first; negative speeds use column 0 and speeds of 2,510 ft/s or
// more the last column.
struct FlightTableIndex {
    int32_t band;
    int32_t column;
};

FlightTableIndex flight_table_index(int32_t y, int32_t speed);

inline int32_t table_thrust(FlightTableIndex i) { return THRUST_TABLE[i.band]; }
inline int32_t table_drag(FlightTableIndex i) { return DRAG_TABLE[i.band][i.column]; }
inline int32_t table_lift(FlightTableIndex i) { return static_cast<int8_t>(LIFT_TABLE[i.band][i.column]); }
inline int32_t table_stall_speed(FlightTableIndex i) { return STALL_SPEED_TABLE[i.band]; }
