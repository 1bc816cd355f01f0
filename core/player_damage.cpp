// A hit on the player's aircraft that does not destroy it outright fails one more system,
// chosen at random among those still working; with none left the aircraft is lost.
#include "core/player_damage.h"

#include "core/config.h"
#include "core/damage_flags.h"
#include "core/game_rand.h"
#include "core/player_state.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"

// Picks a system by index into the flag table below, skipping forward past any that have already
// failed; an index past the table, whether drawn or reached by skipping, loses the aircraft.
void damage_player_aircraft()
{
    if (no_damage != 0) {
        return;
    }
    int32_t* const flags[10] = {&roll_control_damaged, &pitch_control_damaged, &rudder_damaged, &engine1_failed,
                                &engine2_failed,       &engine1_fire,          &engine2_fire,   &fire_spread,
                                &delayed_loss_damage,  &hydraulic_leak};
    int32_t n = game_rand() % 11;
    // The scan runs upward once, so a run of failed systems is skipped as a whole. A draw of 0
    // after the controls were hit passes 1 and 2, whose flags are set together, and lands on
    // engine 1 at 3.
    for (int32_t j = 0; j < 10; ++j) {
        if (n == j && *flags[j] != 0) {
            n = j + 1;
        }
    }
    const uint32_t now = game_ticks;
    switch (n) {
    case 0:
    case 1:
    case 2: roll_control_damaged = pitch_control_damaged = rudder_damaged = 1; break;
    case 3: engine1_failed = 1; break;
    case 4: engine2_failed = 1; break;
    case 5:
        engine1_fire = engine1_failed = 1;
        damage_tick = now;
        break;
    case 6:
        engine2_fire = engine2_failed = 1;
        damage_tick = now;
        break;
    case 7:
        fire_spread = 1;
        damage_tick = now;
        break;
    case 8:
        delayed_loss_damage = 1;
        damage_tick = now;
        break;
    case 9:
        hydraulic_leak = 1;
        hydraulic_leak_tick = now;
        break;
    default:
        // The loss tick is back-dated 65 ticks, and every control and engine flag is set.
        aircraft_lost_tick = now - 65;
        play_sound_slot(SFX_CRASH, PLAY_ONCE, 0, 255);
        out_of_control = overspeed = 1;
        roll_control_damaged = pitch_control_damaged = rudder_damaged = 1;
        engine1_failed = engine2_failed = delayed_loss_damage = 1;
        break;
    }
    // Runs for an engine failed by this hit or an earlier one. It zeroes that engine's flow,
    // afterburner and throttle and marks the engine display for redraw.
    if (engine1_failed != 0) {
        engine_display_dirty = 1;
        fuel_flow_left = afterburner_left = throttle_left = 0;
    }
    if (engine2_failed != 0) {
        engine_display_dirty = 1;
        fuel_flow_right = afterburner_right = throttle_right = 0;
    }
}
