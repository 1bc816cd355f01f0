// The flight model of the computer-flown aircraft: from the steering's roll and pitch
// commands to the normal load, the forces along the path, the engine settings, the speed,
// the attitude and the new position of one record. It reads the same aerodynamic tables as
// the player's flight model.
#pragma once

#include <cstdint>

#include "core/ai_aircraft.h"
#include "core/player_state.h"

// One frame (frame_ticks) of one aircraft. roll_cmd and pitch_cmd are −256..256; on_ground
// is 1 when the aircraft was below 6 ft (y > −6) before the step.
void fly_ai_aircraft(AiAircraftRecord& a, int32_t roll_cmd, int32_t pitch_cmd, int32_t on_ground);

// The Q14 sine and cosine terms of the record from its pitch, roll and heading.
void recompute_ai_attitude_terms(AiAircraftRecord& a);
