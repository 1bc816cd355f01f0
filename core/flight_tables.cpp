// Thrust and stall speed by altitude band, and the clamped index into the tables.
#include "core/flight_tables.h"

// One entry per altitude band, read by band only through table_thrust, so speed has no effect on
// it; the values fall from the lowest band to the highest.
const int32_t THRUST_TABLE[FLIGHT_TABLE_BANDS] = {
    25600, 25031, 24470, 23915, 23367, 22825, 22290, 21763, 21242, 20727,   // 0-9
    20221, 19720, 19227, 18742, 18263, 17792, 17328, 16871, 16421, 15978,   // 10-19
    15544, 15115, 14694, 14282, 13875, 13477, 13086, 12701, 12323, 11953,   // 20-29
    11591, 11235, 10886, 10545, 10210, 9882,  9562,  9127,  8700,  8294,    // 30-39
    7906,  7536,  7184,  6848,  6528,  6223,  5932,  5655,  5391,  5139,    // 40-49
    4899,  4670,  4452,  4244,  4046,  3857,  3677,  3505,  3342,  3185,    // 50-59
    3037,  2895,  2760,  2631,  2508,  2391,  2280,  2173,  2072,  1976,    // 60-69
    1883,  1796,  1712,  1632,  1556,  1483,  1332,  1292,  1252,  1198,    // 70-79
    1151,  1103,  1055,  1002,  949,   895,   761,   626,   492,   357,     // 80-89
};

// Only bands 0..60 are listed; the language fills bands 61..89 with 0, the zero stall speed the
// header describes.
const int32_t STALL_SPEED_TABLE[FLIGHT_TABLE_BANDS] = {
    252, 256, 259, 263, 267, 271, 276, 280, 284, 289,   // 0-9
    293, 298, 303, 308, 313, 318, 323, 328, 334, 339,   // 10-19
    345, 351, 357, 363, 370, 376, 383, 390, 397, 404,   // 20-29
    412, 420, 427, 436, 444, 452, 461, 472, 484, 495,   // 30-39
    507, 520, 532, 545, 558, 572, 586, 600, 614, 629,   // 40-49
    645, 660, 676, 693, 709, 727, 744, 762, 781, 799,   // 50-59
    819,                                                // 60; no stall speed above
};

// Example: y = −12,345 and speed 1,234 give band 12 and column 123; y = 5,000 gives −5, held to
// band 0, and speed 3,000 gives column 300, held to 250.
FlightTableIndex flight_table_index(int32_t y, int32_t speed)
{
    // Widened so that −y cannot overflow; the divisions truncate toward zero.
    int64_t band = -static_cast<int64_t>(y) / 1000;
    int64_t column = static_cast<int64_t>(speed) / 10;
    if (band < 0) {
        band = 0;
    } else if (band > FLIGHT_TABLE_BANDS - 1) {
        band = FLIGHT_TABLE_BANDS - 1;
    }
    if (column < 0) {
        column = 0;
    } else if (column > FLIGHT_TABLE_COLUMNS - 1) {
        column = FLIGHT_TABLE_COLUMNS - 1;
    }
    // After the clamps both values lie within 0..89 and 0..250, so the narrowing casts cannot lose
    // bits.
    return {static_cast<int32_t>(band), static_cast<int32_t>(column)};
}
