// The frame's threat scan: the ground threats in reach, the SAM launch, the caution lamp inputs
// and the enemy launch and lock tones.
#pragma once

#include <cstdint>

extern int32_t lamp_engine_fire;   // caution lamp input: an engine burns
void scan_ground_threats();        // threat scan, SAM launch, lamp inputs, enemy tones
