/*
 * Defines the system damage flags and their two timer ticks. clear_system_damage zeroes all of
 * them, the same values static initialisation gives at program start.
 */
#include "core/damage_flags.h"

int32_t roll_control_damaged, pitch_control_damaged, rudder_damaged;
int32_t engine1_failed, engine2_failed, engine1_fire, engine2_fire;
int32_t fire_spread, delayed_loss_damage, hydraulic_leak;
uint32_t damage_tick, hydraulic_leak_tick;

void clear_system_damage()
{
    roll_control_damaged = pitch_control_damaged = rudder_damaged = 0;
    engine1_failed = engine2_failed = engine1_fire = engine2_fire = 0;
    fire_spread = delayed_loss_damage = hydraulic_leak = 0;
    damage_tick = hydraulic_leak_tick = 0;
}
