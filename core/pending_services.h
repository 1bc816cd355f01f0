// Operations and globals that the flight core shares with the rest of the program: the
// flight's preparation and loop, the aircraft model, the missile camera's slot, an engine
// lamp input and the sky state.
#pragma once

#include <cstdint>

// Per-flight preparation and the flight loop.
void prepare_flight();
void fly_mission();

// The polygon model f-18.3dm, loaded once at start-up.
void load_aircraft_model(const char* file_name);

// Player missile slot followed by the missile camera; -1 none.
extern int32_t missile_camera_slot;
// Caution lamp input: an engine is out.
extern int32_t lamp_engine_out;
// 1 clear sky or above the overcast deck, 2 below it.
extern int32_t sky_state;
