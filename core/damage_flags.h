// SystemDamageFlags: the systems of the player's aircraft that hits have failed, in the order
// in which a hit chooses them, and the ticks of the timers they start.
#pragma once

#include <cstdint>

extern int32_t roll_control_damaged;
extern int32_t pitch_control_damaged;
extern int32_t rudder_damaged;
extern int32_t engine1_failed;
extern int32_t engine2_failed;
extern int32_t engine1_fire;
extern int32_t engine2_fire;
extern int32_t fire_spread;
extern int32_t delayed_loss_damage;
extern int32_t hydraulic_leak;
extern uint32_t damage_tick;
extern uint32_t hydraulic_leak_tick;

// Every flag (rudder_damaged too) and both ticks to 0.
void clear_system_damage();
