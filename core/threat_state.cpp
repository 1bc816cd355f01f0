/*
 * Storage for the ground-threat table, the threat flags and the caution lamp inputs, filled by the
 * threat scan and read by the warning lights.
 */
#include "core/threat_state.h"

#include "core/threats.h"

GroundThreat ground_threats[MAX_GROUND_THREATS];
int32_t ground_threat_count;
int32_t ground_threat_in_range, sam_site_near, sam_in_flight, sam_site_hit;
uint32_t sam_launch_hold_tick;
int32_t sam_launch_cell;

int32_t lamp_sam_site_near, lamp_sam_in_flight, lamp_sam_site_hit, ground_threat_warning;
int32_t lamp_enemy_tracking, lamp_radar_missile, lamp_heat_missile, air_threat_warning;
int32_t lamp_threat_in_range, lamp_out_of_control, lamp_flight_controls;
int32_t lamp_engine1_failed, lamp_engine2_failed, lamp_hydraulics;
int32_t lamp_engine_out;

// Sixteen inputs in all, including lamp_engine_fire, which threats.cpp defines; all of them go to
// 0 together.
void clear_caution_lamp_inputs()
{
    lamp_sam_site_near = lamp_sam_in_flight = lamp_sam_site_hit = ground_threat_warning = 0;
    lamp_enemy_tracking = lamp_radar_missile = lamp_heat_missile = air_threat_warning = 0;
    lamp_threat_in_range = lamp_out_of_control = lamp_flight_controls = 0;
    lamp_engine1_failed = lamp_engine2_failed = lamp_hydraulics = 0;
    lamp_engine_fire = lamp_engine_out = 0;
}
