// The airbase cell: runway, taxiways, lights and its buildings (world/airbase_buildings.h).
#pragma once

#include <cstdint>

// Draws the airbase of the cell that CellDrawContext describes.
void draw_airbase();
