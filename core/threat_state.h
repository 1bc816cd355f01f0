// The ground threats of a flight (SAM and radar sites found on the map at mission load), the
// threat flags and the caution lamp inputs that the cockpit's warning lights read.
#pragma once

#include <cstdint>

constexpr int MAX_GROUND_THREATS = 30;
constexpr int32_t THREAT_SAM_SITE = 0;     // can launch
constexpr int32_t THREAT_RADAR_SITE = 1;   // only warns

struct GroundThreat {
    int32_t x, z;     // cell centre, ft
    int32_t kind;     // THREAT_
    int32_t dx, dz;   // threat minus player, ft (each frame)
};
extern GroundThreat ground_threats[MAX_GROUND_THREATS];
extern int32_t ground_threat_count;

extern int32_t ground_threat_in_range;
extern int32_t sam_site_near;
// Caution lamp input: an engine is out.
extern int32_t lamp_engine_out;
extern int32_t sam_in_flight;
extern int32_t sam_site_hit;
extern uint32_t sam_launch_hold_tick;   // no SAM is launched before this tick
extern int32_t sam_launch_cell;         // WorldMap offset of the cell that launched the SAM

// CautionLampInputs (lamp_engine_fire is the threat scan's: core/threats.h).
extern int32_t lamp_sam_site_near;
extern int32_t lamp_sam_in_flight;
extern int32_t lamp_sam_site_hit;
extern int32_t ground_threat_warning;
extern int32_t lamp_enemy_tracking;
extern int32_t lamp_radar_missile;
extern int32_t lamp_heat_missile;
extern int32_t air_threat_warning;
extern int32_t lamp_threat_in_range;
extern int32_t lamp_out_of_control;
extern int32_t lamp_flight_controls;
extern int32_t lamp_engine1_failed;
extern int32_t lamp_engine2_failed;
extern int32_t lamp_hydraulics;

// All sixteen lamp inputs to 0.
void clear_caution_lamp_inputs();
