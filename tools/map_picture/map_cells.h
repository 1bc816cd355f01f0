// Which part of a map cell the map picture paints as water: the halves the game itself draws
// for the codes 32 to 35, and the whole cell for 36.
#pragma once

// u runs east and v north across the cell, both from 0 to 1.
inline bool water_covers(int code, double u, double v)
{
    switch (code) {
    case 32: return v > u;        // north-west of the SW-NE diagonal
    case 33: return v <= u;       // south-east of it
    case 34: return u + v < 1;    // south-west of the NW-SE diagonal
    case 35: return u + v >= 1;   // north-east of it
    case 36: return true;
    default: return false;
    }
}
