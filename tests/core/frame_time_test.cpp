// The game over time at every frame rate: every rate, every step given per frame, every eased
// term, sampled average and blinking look, run for 128 ticks in frames of 2, 3 and 8 ticks, reads
// the same at the ticks where all three have a frame (24, 48, ..., 120, 128), or as near as the
// tick grid lets frames of 2 or 3 ticks come to what 8-tick frames do; a flight from level flight
// reads the same after the two 1-tick frames of a view change. The reference frames follow the
// game clock, and the turns and eased terms take them as it gives them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cockpit/aiming.h"
#include "cockpit/cockpit_view.h"
#include "cockpit/lamps.h"
#include "cockpit/target_pages.h"
#include "core/ai_aircraft.h"
#include "core/ai_flight_model.h"
#include "core/ai_steering.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/damage_flags.h"
#include "core/flight_checks.h"
#include "core/flight_keys.h"
#include "core/flight_loop.h"
#include "core/flight_model.h"
#include "core/flight_tables.h"
#include "core/frame_time.h"
#include "core/guidance.h"
#include "core/interface_bitmaps.h"
#include "core/joystick_axes.h"
#include "core/own_axes_turn.h"
#include "core/player_state.h"
#include "core/projectiles.h"
#include "core/radar_lock.h"
#include "core/threat_state.h"
#include "core/threats.h"
#include "core/weapon_records.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "render/camera.h"
#include "render/camera_math.h"
#include "render/camera_state.h"
#include "render/trail_puffs.h"
#include "replay/replay_panel.h"
#include "replay/replay_player.h"
#include "replay/replay_state.h"
#include "sound/timer_hook.h"
#include "tests/cockpit/cockpit_fixture.h"

namespace {

constexpr uint32_t START_TICK = 160000;   // a multiple of 16: the blinks start in their first look
constexpr int32_t RUN_TICKS = 128;
constexpr int32_t HIGH = -20000;             // ft
constexpr int32_t ENGINE_HOLD_SPEED = 759;   // ft/s: a computer-flown aircraft's engine stays as it is
constexpr int32_t AI_FULL_COMMAND = 256;

using Reading = std::array<int64_t, 3>;

struct Row {
    const char* what;
    std::function<void()> set_up;   // the state before the first frame
    std::function<void()> frame;    // one frame, with the clock, frame_ticks and the page set
    std::function<Reading()> read;
    // How far the readings in frames of a length may lie from those of 8-tick frames: what the
    // tick grid allows (none when it does not say).
    std::function<int64_t(int32_t length)> allowed = nullptr;
    // For a row that starts from level flight: one frame of it with no commands. The row runs
    // again after the two 1-tick frames of a view change flown so, and reads as 8-tick frames
    // from the start do.
    std::function<void()> level_frame = nullptr;
};

// The clock ticks that run while the two 1-tick frames of a view change take one each (the
// palette loads meanwhile): as many as a frame at 8-tick frames, and an uneven pair whose first
// drops the end of a reference frame.
struct ViewChange {
    int32_t first, second;
};
constexpr ViewChange VIEW_CHANGES[] = {{8, 8}, {11, 5}};

// The ticks, counted from the start, of the readings: every 24 and the last.
std::vector<int32_t> reading_ticks()
{
    std::vector<int32_t> ticks;
    for (int32_t t = 24; t < RUN_TICKS; t += 24) {
        ticks.push_back(t);
    }
    ticks.push_back(RUN_TICKS);
    return ticks;
}

// The frame ends of a run in frames of `length` ticks (the last one shortened to end the run).
std::vector<int32_t> frame_ends(int32_t length)
{
    std::vector<int32_t> ends;
    for (int32_t t = length; t - length < RUN_TICKS; t += length) {
        ends.push_back(std::min(t, RUN_TICKS));
    }
    return ends;
}

// The most ticks by which the first frame of `length` ticks at or after a multiple of 8 comes
// after it: what is done once per 8 ticks is done that much later than in 8-tick frames.
int32_t reference_frame_lag(int32_t length)
{
    int32_t lag = 0;
    for (int32_t k = REFERENCE_FRAME_TICKS; k < RUN_TICKS; k += REFERENCE_FRAME_TICKS) {
        for (int32_t end : frame_ends(length)) {
            if (end >= k) {
                lag = std::max(lag, end - k);
                break;
            }
        }
    }
    return lag;
}

// A guided missile's turn in its first two seconds, offset pixels off its target: a rate that
// grows with its age, (offset × age × g_scale / 160) per 128 ticks, taken in each frame at the
// age the frame ends at. Over frames of `length` ticks and of 8 the stated rate turns it by
// amounts that differ by at most the largest gap at a reading; the game may add a unit for the
// rate's whole number in each 128 ticks of frames and one for the carried shift.
int64_t guided_turn_allowance(int64_t offset, int64_t g_scale, int32_t length)
{
    auto turned = [&](int32_t frame_length, int32_t upto) {
        double sum = 0;
        int32_t start = 0;
        for (int32_t end : frame_ends(frame_length)) {
            if (end > upto) {
                break;
            }
            sum += double(offset * end * g_scale) / 160.0 * (end - start) / 128.0;
            start = end;
        }
        return sum;
    };
    double gap = 0;
    for (int32_t t : reading_ticks()) {
        gap = std::max(gap, std::abs(turned(length, t) - turned(REFERENCE_FRAME_TICKS, t)));
    }
    return static_cast<int64_t>(std::ceil(gap)) + RUN_TICKS / 128 + 1;
}

class FrameTimeTest : public CockpitTest {
protected:
    // Level flight high over the flat map at 500 ft/s, heading north, no commands.
    static void fly_level()
    {
        player_x = player_z = 60 * MAP_CELL_FEET + 4096;
        player_y = HIGH;
        player_x_fine = player_x * 16;
        player_y_fine = player_y * 16;
        player_z_fine = player_z * 16;
        airspeed = 500;
        airspeed_fine = 500 * 256;
        player_pitch = player_roll = player_heading = 0;
        recompute_attitude_terms();
        on_ground = gear_down = brakes_on = flaps_down = 0;
        roll_rate = roll_rate_target = rudder_yaw = yaw_target = 0;
        side_force_smoothed = lift_excess_smoothed = held_lift_excess = 0;
        pitch_command = roll_command = rudder_pedal = 0;
        out_of_control = 0;
        throttle_left = throttle_right = 80;
        afterburner_left = afterburner_right = 0;
        fuel_flow_left = fuel_flow_right = 0;
        tank_select = 0;
        internal_fuel = 8000;
        internal_fuel_fine = 8000 << 16;
        player_carries = PlayerCarries{};
    }

    // Record k in the air high up, all others inactive.
    static AiAircraftRecord& ai_at(int k, int32_t speed)
    {
        reset_ai_aircraft();
        AiAircraftRecord& a = ai_aircraft[k];
        a.active = 1;
        a.x = a.z = 60 * MAP_CELL_FEET;
        a.y = HIGH;
        a.fine_x = a.x * 16;
        a.fine_y = a.y * 16;
        a.fine_z = a.z * 16;
        a.speed = speed;
        a.fine_speed = speed * 256;
        a.throttle = 50;
        recompute_ai_attitude_terms(a);
        for (int i = 0; i < AI_AIRCRAFT_COUNT; ++i) {
            ai_aircraft[i].distance = 2147483647;
        }
        return a;
    }

    // Level flight at 500 ft/s and the height it started at, held in every frame: what is read
    // at the end of a frame is then the same at every frame length.
    static void hold_speed_and_height()
    {
        airspeed = 500;
        airspeed_fine = 500 * 256;
        player_y = HIGH;
        player_y_fine = HIGH * 16;
    }
    // The aircraft held at a bank (and at its speed and height): the eased terms head for
    // targets that stay.
    static void hold_attitude(int16_t roll)
    {
        hold_speed_and_height();
        player_heading = player_pitch = 0;
        player_roll = roll;
        recompute_attitude_terms();
    }

    // The target of a guided missile, kept 100,000 ft ahead of it along its axis and 1,750 ft to
    // its right and above it, wherever it turns: 3.5 pixels off in the seeker, which sees whole
    // pixels, 3 and -3.
    static void place_target_of(int32_t x, int32_t y, int32_t z, int16_t heading, int16_t pitch,
                                AiAircraftRecord& target, int64_t right = 1750)
    {
        const int64_t sh = sine_of(heading), ch = cosine_of(heading), sp = sine_of(pitch), cp = cosine_of(pitch);
        const int64_t ahead = 100000, up = 1750;
        target.x = static_cast<int32_t>(x + ((ahead * ((cp * sh) >> 14) + right * ch + up * ((sp * sh) >> 14)) >> 14));
        target.y = static_cast<int32_t>(y + ((-ahead * sp - up * cp) >> 14));
        target.z = static_cast<int32_t>(z + ((ahead * ((cp * ch) >> 14) - right * sh + up * ((sp * ch) >> 14)) >> 14));
    }

    // A pull that commands `eighths` eighths of a g at the player's speed and height, with the
    // eased lift already there: a steady pitch rate.
    static void pull_player(int32_t eighths)
    {
        const int32_t lift = table_lift(flight_table_index(player_y, airspeed));
        pitch_command = (eighths * 256 + lift - 1) / lift;
        lift_excess_smoothed = ((pitch_command * lift) >> 8) * ONE_G_FORCE >> 3;
    }

    // A computer-flown aircraft's pull of `eighths` eighths of a g in level flight, with the
    // eased acceleration already there; its pitch command.
    static int32_t pull_ai(AiAircraftRecord& a, int32_t eighths)
    {
        const int32_t lift = table_lift(flight_table_index(a.y, a.speed));
        const int32_t command = (eighths * 256 + lift - 1) / lift;
        const int32_t load = (((command * lift) >> 8) * ONE_G_FORCE >> 3) + ONE_G_FORCE;
        a.vertical_accel_smoothed = ((load >> 2) << 2) - ONE_G_FORCE;
        return command;
    }

    // A computer-flown aircraft banked at `roll` with the eased accelerations of one g there: a
    // steady turn.
    static void bank_ai(AiAircraftRecord& a, int16_t roll)
    {
        a.roll = roll;
        recompute_ai_attitude_terms(a);
        a.lateral_accel_smoothed = (((ONE_G_FORCE >> 2) * a.sin_roll) >> 14) * 4;
        a.vertical_accel_smoothed = (((ONE_G_FORCE >> 2) * a.cos_roll) >> 14) * 4 - ONE_G_FORCE;
    }

    // One frame of record k with the given commands, held at its speed and height: what is read at
    // the end of a frame is then the same at every frame length (at ENGINE_HOLD_SPEED its engine
    // stays as it is).
    static void fly_held_ai(int k, int32_t roll_cmd, int32_t pitch_cmd)
    {
        AiAircraftRecord& a = ai_aircraft[k];
        a.speed = ENGINE_HOLD_SPEED;
        a.fine_speed = ENGINE_HOLD_SPEED * 256;
        a.y = HIGH;
        a.fine_y = HIGH * 16;
        fly_ai_aircraft(a, roll_cmd, pitch_cmd, 0);
    }
    // One frame of the player's aircraft in level flight, no commands.
    static void fly_player_level()
    {
        hold_speed_and_height();
        update_player_flight_model();
    }

    static Reading player_attitude() { return {player_heading, player_pitch, player_roll}; }
    static Reading ai_attitude(int k) { return {ai_aircraft[k].heading, ai_aircraft[k].pitch, ai_aircraft[k].roll}; }

    // The gun selected and a wingman locked in the radar cone: the cue boxes show "friendly".
    static void lock_wingman()
    {
        selected_station = 0;
        target_locked = target_in_cone = 1;
        locked_aircraft = 0;
        target_screen_x = target_screen_y = 0;
        target_range = 2000;
    }

    // HUD pixels on the draw page in the rectangle of the shoot cue.
    static int64_t shoot_cue_ink()
    {
        int64_t n = 0;
        for (int y = 96; y <= 100; ++y) {
            for (int x = 151; x < 170; ++x) {
                n += px(back_page, x, y) == COLOUR_HUD ? 1 : 0;
            }
        }
        return n;
    }

    // Runs a row in frames of `length` ticks, after a view change when one is given; its
    // readings at the ticks every length shares.
    static std::vector<Reading> run(const Row& row, int32_t length, const ViewChange* view_change = nullptr)
    {
        game_ticks = START_TICK;
        last_frame_tick = START_TICK;
        back_page = 1;
        reset_weapon_records();
        reset_ai_aircraft();
        reset_trail_puff_ring();
        reset_flight_checks();
        reset_controls();
        input_release_all_keys();
        view_mode = VIEW_COCKPIT;
        cockpit_panel_shown = 1;
        no_damage = 1;
        scenery_detail = 3;
        rudder_on_joystick2 = 0;
        fly_level();
        row.set_up();
        if (view_change != nullptr) {
            // The level frames before the run, the second ending as the run begins.
            last_frame_tick = START_TICK - static_cast<uint32_t>(view_change->first + view_change->second);
            for (int32_t step : {view_change->first, view_change->second}) {
                frame_time_reset = step == view_change->first ? 1 : 2;
                game_ticks = last_frame_tick + static_cast<uint32_t>(step);
                measure_frame_time();
                row.level_frame();
            }
            frame_time_reset = 0;
        }
        std::vector<Reading> readings;
        for (int32_t ticks = 0; ticks < RUN_TICKS;) {
            const int32_t t = std::min(length, RUN_TICKS - ticks);
            ticks += t;
            back_page = 1 - back_page;   // the pages flip as in flight
            set_active_page(back_page);
            game_ticks = START_TICK + static_cast<uint32_t>(ticks);
            measure_frame_time();
            row.frame();
            if (ticks % 24 == 0 || ticks == RUN_TICKS) {
                readings.push_back(row.read());
            }
        }
        return readings;
    }
};

Reading one(int64_t v) { return {v, 0, 0}; }

int64_t panel_presses;   // Enter's presses on the replay panel
int64_t closing_speed_shown;

// The closing speed of a bandit coming head-on while it speeds up by 1 ft/s a tick: its samples
// change by 19,428 / 32,768 knots a tick. A sample taken up to the lag later than in 8-tick
// frames reads that much more, and a whole knot may go either way.
int64_t closing_speed_allowance(int32_t length)
{
    return static_cast<int64_t>(std::ceil(reference_frame_lag(length) * 19428.0 / 32768.0)) + 1;
}

TEST_F(FrameTimeTest, EveryRateStepAndBlinkFollowsTheClockNotTheFrames)
{
    const Row rows[] = {
        // --- rates: value × frame_ticks >> 7, the fraction carried ---------------------------
        {"the player's fuel burns from constant flows", [] { fuel_flow_left = fuel_flow_right = 153; },
         [] { update_player_flight_model(); }, [] { return one(internal_fuel_fine); }},
        {"the lost aircraft's nose drops 10 degrees a second",
         [] {
             out_of_control = 1;
             aircraft_lost_tick = START_TICK;
         },
         [] { update_player_flight_model(); }, [] { return one(player_pitch); }},
        {"the player's roll rate eases down toward the stick's",
         [] {
             roll_command = -1;   // a target of -192 a second
             roll_rate = -152;
         },
         [] {
             roll_command = -1;
             update_player_flight_model();
         },
         [] { return one(roll_rate); }},
        {"a computer-flown aircraft's roll rate eases up toward its command", [] { ai_at(0, 500).roll_rate = -232; },
         [] { fly_ai_aircraft(ai_aircraft[0], -1, 0, 0); }, [] { return one(ai_aircraft[0].roll_rate); }},
        {"a computer-flown aircraft's roll rate eases toward a full command", [] { ai_at(0, ENGINE_HOLD_SPEED); },
         [] { fly_held_ai(0, AI_FULL_COMMAND, 0); }, [] { return one(ai_aircraft[0].roll_rate); }},
        {"a computer-flown aircraft's engine opens 5 % per 8 ticks", [] { ai_at(1, 300).throttle = 20; },
         [] { fly_ai_aircraft(ai_aircraft[1], 0, 0, 0); }, [] { return one(ai_aircraft[1].throttle); }},
        {"a shot-down aircraft's nose drops and it rolls",
         [] {
             AiAircraftRecord& a = ai_at(2, 400);
             a.hit_tick = START_TICK;
             a.active = 0;
         },
         [] { update_ai_aircraft(); },
         [] {
             return Reading{ai_aircraft[2].pitch, ai_aircraft[2].roll, 0};
         }},
        {"chaff sinks at 25 ft/s",
         [] {
             chaff_slots.tick[3] = START_TICK;
             chaff_slots.y[3] = -5000;
         },
         [] { update_and_draw_projectiles(); }, [] { return one(chaff_slots.y[3]); }},
        {"flares sink at 25 ft/s",
         [] {
             flare_slots.tick[4] = START_TICK;
             flare_slots.y[4] = -5000;
         },
         [] { update_and_draw_projectiles(); }, [] { return one(flare_slots.y[4]); }},
        {"a player's missile gains 150 ft/s a second",
         [] {
             PlayerMissileSlot& m = player_missile_slots;
             m.launch_tick[5] = START_TICK;
             m.x[5] = m.z[5] = 500000;
             m.y[5] = HIGH;
             m.speed[5] = 600;
             m.max_speed[5] = 3000;
         },
         [] { update_and_draw_projectiles(); }, [] { return one(player_missile_slots.speed[5]); }},
        {"a player's missile at full speed flies its line",
         [] {
             PlayerMissileSlot& m = player_missile_slots;
             m.launch_tick[6] = START_TICK;
             m.x[6] = m.z[6] = 500000;
             m.y[6] = HIGH;
             m.speed[6] = m.max_speed[6] = 1700;
             m.heading[6] = 5461;   // 30 degrees
             m.pitch[6] = 910;      // 5 degrees up
         },
         [] { update_and_draw_projectiles(); },
         [] {
             return Reading{player_missile_slots.x[6], player_missile_slots.y[6], player_missile_slots.z[6]};
         }},
        {"a rocket gains 150 ft/s a second",
         [] {
             rocket_slots.fire_tick[7] = START_TICK;
             rocket_slots.x[7] = rocket_slots.z[7] = 500000;
             rocket_slots.y[7] = HIGH;
             rocket_slots.speed[7] = 800;
         },
         [] { update_and_draw_projectiles(); }, [] { return one(rocket_slots.speed[7]); }},
        {"a gun round flies 4,096 ft/s",
         [] {
             GunRoundSlot& g = gun_round_slots;
             g.fire_tick[8] = START_TICK;
             g.x[8] = g.z[8] = 500000;
             g.y[8] = HIGH;
             g.heading[8] = -3000;
             g.pitch[8] = -700;
         },
         [] { update_and_draw_projectiles(); },
         [] {
             return Reading{gun_round_slots.x[8], gun_round_slots.y[8], gun_round_slots.z[8]};
         }},
        {"a computer-flown aircraft's missile gains 150 ft/s a second",
         [] {
             AiMissileRecord& m = ai_at(3, 500).missile;
             m.launch_tick = START_TICK;
             m.guided = 0;
             m.x = m.z = 500000;
             m.y = HIGH;
             m.speed = 700;
             m.max_speed = 3000;
         },
         [] { update_and_draw_projectiles(); }, [] { return one(ai_aircraft[3].missile.speed); }},
        {"the SAM gains 200 ft/s a second",
         [] {
             sam_missile.launch_tick = START_TICK;
             sam_missile.active = 0;
             sam_missile.x = sam_missile.z = 500000;
             sam_missile.y = HIGH;
             sam_missile.speed = 1;
         },
         [] { update_and_draw_projectiles(); }, [] { return one(sam_missile.speed); }},
        {"a bomb falls faster by 32.2 ft/s a second",
         [] {
             bomb_slots.release_tick[9] = START_TICK;
             bomb_slots.x[9] = bomb_slots.z[9] = 500000;
             bomb_slots.y[9] = HIGH;
             bomb_slots.vz[9] = 300;
         },
         [] { update_and_draw_projectiles(); },
         [] {
             return Reading{bomb_slots.vy[9], bomb_slots.z[9], 0};
         }},
        {"a player's missile turns toward its target in its first two seconds",
         [] {
             PlayerMissileSlot& m = player_missile_slots;
             m.launch_tick[5] = START_TICK;
             m.kind[5] = WEAPON_AIM9M;
             m.target[5] = 2 + 4;
             m.x[5] = m.z[5] = 500000;
             m.y[5] = HIGH;
         },
         [] {
             PlayerMissileSlot& m = player_missile_slots;
             place_target_of(m.x[5], m.y[5], m.z[5], m.heading[5], m.pitch[5], ai_aircraft[4]);
             steer_player_missile(5);
         },
         [] {
             return Reading{player_missile_slots.heading[5], player_missile_slots.pitch[5], 0};
         },
         [](int32_t length) { return guided_turn_allowance(3, 256, length); }},
        {"a computer-flown aircraft's missile turns toward its target in its first two seconds",
         [] {
             AiMissileRecord& m = ai_at(3, 500).missile;
             m.launch_tick = START_TICK;
             m.guided = 1;
             m.kind = WEAPON_AIM9M;
             m.target = 4;
             m.x = m.z = 500000;
             m.y = HIGH;
         },
         [] {
             AiMissileRecord& m = ai_aircraft[3].missile;
             place_target_of(m.x, m.y, m.z, m.heading, m.pitch, ai_aircraft[4]);
             steer_enemy_missile(3);
         },
         [] {
             return Reading{ai_aircraft[3].missile.heading, ai_aircraft[3].missile.pitch, 0};
         },
         [](int32_t length) { return guided_turn_allowance(3, 16, length); }},
        {"a hydraulic leak drains 5 units a second",
         [] {
             hydraulic_leak = 1;
             hydraulic_pressure = 100;
         },
         [] { update_damage_timers(); }, [] { return one(hydraulic_pressure); }},

        // --- eased terms: a step per reference frame toward a target that stays -----------------
        {"the player's side force eases toward the lift of a 30-degree bank", [] { hold_attitude(5461); },
         [] {
             hold_attitude(5461);
             update_player_flight_model();
         },
         [] { return one(side_force_smoothed); }},
        {"the player's lift excess eases toward a pull", [] { hold_attitude(0); },
         [] {
             hold_attitude(0);
             pitch_command = 40;
             update_player_flight_model();
         },
         [] { return one(lift_excess_smoothed); }},
        {"the player's rudder eases toward the X key's yaw",
         [] {
             hold_attitude(0);
             key_down_table.set(45, 1);
         },
         [] {
             hold_attitude(0);
             update_player_flight_model();
         },
         [] { return one(rudder_yaw); }},
        {"the target page's closing speed averages ten samples of 8 ticks",
         [] {
             AiAircraftRecord& a = ai_at(2, 400);
             a.heading = -32768;   // coming head-on
             a.z = player_z + 60000;
             a.x = player_x;
             recompute_ai_attitude_terms(a);
             locked_aircraft = 2;
             target_range = a.z - player_z;
             // The page shows from the frame at the start on.
             closing_speed_average = ClosingSpeedAverage{};
             closing_speed_shown = sample_closing_speed();
         },
         [] {
             AiAircraftRecord& a = ai_aircraft[2];
             a.speed = 400 + static_cast<int32_t>(game_ticks - START_TICK);
             target_range = a.z - player_z;
             closing_speed_shown = sample_closing_speed();
         },
         [] { return one(closing_speed_shown); }, closing_speed_allowance},

        // --- turns: the attitude turned in the aircraft's own axes -------------------------------
        {"the player rolls slowly", [] { roll_rate = 192; },
         [] {
             roll_command = 1;   // 192 a second
             update_player_flight_model();
         },
         player_attitude},
        {"the player rolls at a moderate rate", [] { roll_rate = 960; },
         [] {
             roll_command = 5;
             update_player_flight_model();
         },
         player_attitude},
        {"the player pulls the nose up slowly", [] { pull_player(1); }, [] { update_player_flight_model(); },
         player_attitude},
        {"the player pulls the nose up at a moderate rate", [] { pull_player(8); },
         [] { update_player_flight_model(); }, player_attitude},
        {"the player yaws slowly on the rudder pedals",
         [] {
             rudder_on_joystick2 = 1;
             rudder_pedal = 64;
             rudder_yaw = static_cast<int16_t>(angle_of((27532 * 64) >> 8, airspeed * 1140));
         },
         [] { update_player_flight_model(); }, player_attitude},
        {"the player yaws on the rudder keys",
         [] {
             key_down_table.set(45, 1);
             rudder_yaw = static_cast<int16_t>(angle_of(27532, airspeed * 1140));
         },
         [] { update_player_flight_model(); }, player_attitude},
        {"the player rolls from level flight at full stick", [] { hold_speed_and_height(); },
         [] {
             hold_speed_and_height();
             roll_command = 128;
             update_player_flight_model();
         },
         player_attitude, nullptr, fly_player_level},
        {"the player pulls from level flight", [] { hold_speed_and_height(); },
         [] {
             hold_speed_and_height();
             pitch_command = 40;
             update_player_flight_model();
         },
         player_attitude, nullptr, fly_player_level},
        {"the player rolls and pulls at once", [] { hold_speed_and_height(); },
         [] {
             hold_speed_and_height();
             roll_command = 64;
             pitch_command = 30;
             update_player_flight_model();
         },
         player_attitude, nullptr, fly_player_level},
        {"the player yaws on the X key from the rudder's rest",
         [] {
             hold_speed_and_height();
             key_down_table.set(45, 1);
         },
         [] {
             hold_speed_and_height();
             update_player_flight_model();
         },
         player_attitude},
        {"a computer-flown aircraft rolls slowly", [] { ai_at(0, 500).roll_rate = 192; },
         [] { fly_ai_aircraft(ai_aircraft[0], 1, 0, 0); }, [] { return ai_attitude(0); }},
        {"a computer-flown aircraft rolls at a moderate rate", [] { ai_at(0, 500).roll_rate = 960; },
         [] { fly_ai_aircraft(ai_aircraft[0], 5, 0, 0); }, [] { return ai_attitude(0); }},
        {"a computer-flown aircraft rolls from level flight at full command", [] { ai_at(0, ENGINE_HOLD_SPEED); },
         [] { fly_held_ai(0, AI_FULL_COMMAND, 0); }, [] { return ai_attitude(0); }, nullptr,
         [] { fly_held_ai(0, 0, 0); }},
        {"a computer-flown aircraft pulls from level flight at full command", [] { ai_at(1, ENGINE_HOLD_SPEED); },
         [] { fly_held_ai(1, 0, AI_FULL_COMMAND); }, [] { return ai_attitude(1); }, nullptr,
         [] { fly_held_ai(1, 0, 0); }},
        {"a computer-flown aircraft rolls and pulls at once at full command", [] { ai_at(2, ENGINE_HOLD_SPEED); },
         [] { fly_held_ai(2, AI_FULL_COMMAND, AI_FULL_COMMAND); }, [] { return ai_attitude(2); }, nullptr,
         [] { fly_held_ai(2, 0, 0); }},
        {"a computer-flown aircraft pulls the nose up slowly", [] { pull_ai(ai_at(1, 500), 1); },
         [] {
             AiAircraftRecord& a = ai_aircraft[1];
             fly_ai_aircraft(a, 0,
                             (255 + table_lift(flight_table_index(a.y, a.speed))) /
                                 table_lift(flight_table_index(a.y, a.speed)),
                             0);
         },
         [] { return ai_attitude(1); }},
        {"a computer-flown aircraft turns slowly, banked 5 degrees", [] { bank_ai(ai_at(2, 500), 910); },
         [] { fly_ai_aircraft(ai_aircraft[2], 0, 0, 0); }, [] { return ai_attitude(2); }},
        {"a computer-flown aircraft turns banked 30 degrees", [] { bank_ai(ai_at(3, 500), 5461); },
         [] { fly_ai_aircraft(ai_aircraft[3], 0, 0, 0); }, [] { return ai_attitude(3); }},

        // --- steps given per frame: one per 8 ticks --------------------------------------------
        {"the keyboard stick moves while an arrow key is held",
         [] {
             stick_type = 0;
             key_down_table.set(SCAN_UP, 1);
         },
         [] { read_stick_input(); }, [] { return one(stick_pitch); }},
        {"Ctrl and an arrow pan the moving map",
         [] {
             moving_map_pan_x = 0;
             key_down_table.set(SCAN_CTRL, 1);
             key_down_table.set(SCAN_RIGHT, 1);
         },
         [] { handle_flight_keys(); }, [] { return one(moving_map_pan_x); }},
        {"the screen darkens under a high load held long",
         [] {
             no_blackouts = 0;
             blackout_level = 0;
             load_factor = 50;
             moderate_load_tick = START_TICK - 1000;
         },
         [] { update_blackout(); }, [] { return one(blackout_level); }},
        {"a look-around button held in the replay", [] { reset_replay_state(); },
         [] { act_on_held_camera_control(PANEL_BUTTON_LOOK_RIGHT); }, [] { return one(look_yaw); }},
        {"a free-camera button held in the replay",
         [] {
             reset_replay_state();
             look_yaw = 5461;
             free_camera_x = free_camera_z = 400000;
             free_camera_y = -3000;
         },
         [] { act_on_held_camera_control(PANEL_BUTTON_FORWARD); },
         [] {
             return Reading{free_camera_x, free_camera_y, free_camera_z};
         }},
        {"a direction key held on the replay panel",
         [] {
             reset_replay_panel();
             key_down_table.set(SCAN_DOWN, 1);
         },
         [] {
             int32_t pressed = 0, x = 0, y = 0;
             read_panel_keyboard(&pressed, &x, &y);
         },
         [] { return one(panel_selection); }},
        {"Enter held on the replay panel",
         [] {
             reset_replay_panel();
             panel_presses = 0;
             key_down_table.set(SCAN_ENTER, 1);
         },
         [] {
             int32_t pressed = 0, x = 0, y = 0;
             read_panel_keyboard(&pressed, &x, &y);
             panel_presses += pressed;
         },
         [] { return one(panel_presses); }},
        {"a rocket lays its trail of puffs",
         [] {
             rocket_slots.fire_tick[2] = START_TICK;
             rocket_slots.x[2] = rocket_slots.z[2] = 500000;
             rocket_slots.y[2] = HIGH;
             rocket_slots.speed[2] = 1000;
         },
         [] {
             time_trail_puffs();
             update_and_draw_projectiles();
         },
         [] {
             int64_t n = 0;
             for (uint32_t birth : trail_puff_ring.birth_tick) {
                 n += birth != 0 ? 1 : 0;
             }
             return one(n);
         }},

        // --- what blinks, blinks by the clock on both pages -------------------------------------
        {"the launch lamp blinks while a heat-seeker comes",
         [] {
             lamp_cache = LampCache{};
             lamp_heat_missile = 1;
         },
         [] { draw_warning_lights(); }, [] { return one(px(COCKPIT_PAGE, 209, 136)); }},
        {"the cue boxes blink 'friendly' on a locked wingman", [] { lock_wingman(); }, [] { draw_warning_lights(); },
         [] {
             return Reading{px(COCKPIT_PAGE, 80, 126), px(COCKPIT_PAGE, 81, 127), px(COCKPIT_PAGE, 236, 125)};
         }},
        {"the master warning strip blinks while an engine burns", [] { lamp_engine_fire = 1; },
         [] { draw_warning_lights(); }, [] { return one(px(COCKPIT_PAGE, 131, 110)); }},
        {"the HUD's shoot cue blinks",
         [] {
             station_weapon_type[1] = WEAPON_AIM9M;
             station_count[1] = 2;
             selected_station = 1;
             target_locked = target_in_cone = 1;
             locked_aircraft = 2;
             target_screen_x = target_screen_y = 0;
             target_range = 6000;
             launch_ready = 1;
         },
         [] {
             weapon_cue_state = WEAPON_CUE_SHOOT;
             fill_page(back_page, 0);
             set_active_page(back_page);
             draw_aiming_symbols();
         },
         [] { return one(shoot_cue_ink()); }},
        {"the gun's muzzle streak shows every other 8 ticks",
         [] {
             selected_station = 0;
             station_weapon_type[0] = WEAPON_M61_GUN;
             GunRoundSlot& g = gun_round_slots;
             g.fire_tick[0] = START_TICK;
             g.x[0] = g.z[0] = 500000;
             g.y[0] = HIGH;
         },
         [] {
             fire_pressed = 1;
             fill_page(back_page, 0);
             set_active_page(back_page);
             update_and_draw_projectiles();
         },
         [] { return one(px(back_page, 160, view_centre_row + 6)); }},
        {"the screen shakes by a line every 8 ticks", [] { overspeed = 1; }, [] { update_screen_shake(); },
         [] { return one(screen_shake_phase); }},
    };
    for (const Row& row : rows) {
        const std::vector<Reading> reference = run(row, REFERENCE_FRAME_TICKS);
        // A reading that never changes would show nothing.
        EXPECT_NE(reference.front(), reference.back()) << row.what;
        auto compare = [&](int32_t length, const ViewChange* view_change) {
            const std::vector<Reading> readings = run(row, length, view_change);
            const int64_t allowed = row.allowed ? row.allowed(length) : 0;
            ASSERT_EQ(readings.size(), reference.size()) << row.what;
            for (size_t i = 0; i < readings.size(); ++i) {
                for (size_t k = 0; k < 3; ++k) {
                    EXPECT_LE(std::abs(readings[i][k] - reference[i][k]), allowed)
                        << row.what << " in frames of " << length << " ticks"
                        << (view_change ? " after a view change of " : "")
                        << (view_change ? std::to_string(view_change->first) + " and " +
                                              std::to_string(view_change->second) + " clock ticks"
                                        : "")
                        << ", reading " << i << "." << k << ": " << readings[i][k] << " where 8-tick frames give "
                        << reference[i][k];
                }
            }
        };
        for (int32_t length : {2, 3}) {
            compare(length, nullptr);
        }
        if (row.level_frame) {
            for (const ViewChange& change : VIEW_CHANGES) {
                for (int32_t length : {REFERENCE_FRAME_TICKS, 2, 3}) {
                    compare(length, &change);
                }
            }
        }
    }
}

// In its first two seconds a guided missile 3 pixels off its target turns at a rate that grows
// with its age, (3 × age × g_scale) / 160 per 128 ticks, which is not a whole number of units a
// frame: the frames' turns add up to the rate's whole turn, Σ rate × frame ticks >> 7 over the
// frames, at 8-tick frames as at 2-tick ones, and toward a target to its left it turns as far but
// for the unit the shift rounds down. Both kinds of missile: g_scale 256 for the player's, 16 for
// a computer-flown aircraft's.
TEST_F(FrameTimeTest, AGuidedTurnAddsUpItsRateAndIsTheSameToBothSides)
{
    reset_weapon_records();
    AiMissileRecord& m = ai_at(3, 500).missile;
    PlayerMissileSlot& p = player_missile_slots;
    constexpr int SLOT = 5;
    for (bool player : {false, true}) {
        const int64_t g_scale = player ? 256 : 16;
        for (int32_t length : {REFERENCE_FRAME_TICKS, 2}) {
            int64_t turned = 0;
            for (int32_t age = length; age <= 256; age += length) {
                turned += (3 * age * g_scale) / 160 * length;
            }
            const int64_t expected = turned >> 7;
            int16_t headings[2] = {};
            for (int side = 0; side < 2; ++side) {
                game_ticks = START_TICK;
                frame_ticks = frame_clock_ticks = length;
                m = AiMissileRecord{};
                m.guided = 1;
                m.kind = WEAPON_AIM9M;
                m.target = 4;
                m.launch_tick = START_TICK;
                m.x = m.z = 500000;
                m.y = HIGH;
                projectile_carries = ProjectileCarries{};
                p.launch_tick[SLOT] = START_TICK;
                p.kind[SLOT] = WEAPON_AIM9M;
                p.target[SLOT] = 2 + 4;
                p.x[SLOT] = p.z[SLOT] = 500000;
                p.y[SLOT] = HIGH;
                p.heading[SLOT] = p.pitch[SLOT] = 0;
                for (int32_t t = length; t <= 256; t += length) {
                    game_ticks = START_TICK + static_cast<uint32_t>(t);
                    const int64_t right = side == 0 ? 1750 : -1750;
                    if (player) {
                        place_target_of(p.x[SLOT], p.y[SLOT], p.z[SLOT], p.heading[SLOT], p.pitch[SLOT], ai_aircraft[4],
                                        right);
                        steer_player_missile(SLOT);
                    } else {
                        place_target_of(m.x, m.y, m.z, m.heading, m.pitch, ai_aircraft[4], right);
                        steer_enemy_missile(3);
                    }
                }
                headings[side] = player ? p.heading[SLOT] : m.heading;
            }
            const std::string what =
                std::string(player ? "a player's missile" : "a computer-flown aircraft's missile") + " in frames of " +
                std::to_string(length) + " ticks";
            EXPECT_EQ(headings[0], expected) << what;
            EXPECT_LE(std::abs(headings[0] + headings[1]), 1)
                << what << ": " << headings[0] << " to the right, " << headings[1] << " to the left";
        }
    }
}

// After a live replay the aircraft move on one tick before the flight goes on. The clock stood
// still meanwhile, so that tick ends no reference frame, on the grid or off it: in a full roll
// from level flight the roll rate, an eased term, moves by no more than one tick's share of its
// step, whatever tick the replay resumes at (the flight's own, or one the menu's time moved on).
TEST_F(FrameTimeTest, AResumeFromALiveReplayEndsNoReferenceFrame)
{
    const struct {
        int32_t length, frames, menu_ticks;
    } cases[] = {{8, 10, 0}, {8, 10, 5}, {8, 10, 8}, {2, 20, 0}, {2, 21, 0}, {2, 21, 6}, {3, 16, 0}, {3, 17, 0}};
    for (const auto& c : cases) {
        const uint32_t resume_tick = START_TICK + static_cast<uint32_t>(c.length * c.frames + c.menu_ticks);
        const std::string what = "frames of " + std::to_string(c.length) + " ticks, resumed at tick " +
                                 std::to_string(resume_tick % REFERENCE_FRAME_TICKS) + " of a reference frame";
        int32_t frame = 0;
        int32_t before = 0, after = 0, one_tick = 0;
        const Row roll{"", [] { hold_speed_and_height(); },
                       [&] {
                           hold_speed_and_height();
                           roll_command = 128;
                           update_player_flight_model();
                           if (++frame == c.frames) {
                               before = roll_rate;
                               one_tick = std::abs(roll_rate_target - roll_rate) / 128 + 1;
                               resume_after_replay(REPLAY_LIVE, resume_tick);
                               after = roll_rate;
                           }
                       },
                       [] { return one(0); }};
        run(roll, c.length);
        ASSERT_EQ(frame, (RUN_TICKS + c.length - 1) / c.length) << what;
        EXPECT_GT(one_tick, 1) << what << ": the roll rate still eases";
        EXPECT_LE(std::abs(after - before), one_tick) << what << ": " << before << " to " << after;
    }
}

// The missile camera steers the missile it follows on a copy, to see where it goes; the missile
// itself is steered once a frame, by the projectile update. A shot at a target some 5 pixels off
// its axis flies the same, frame by frame, watched or not, at every frame length.
TEST_F(FrameTimeTest, AMissileFliesTheSameWhetherTheCameraFollowsItOrNot)
{
    constexpr int SLOT = 5;
    struct Flown {
        int16_t heading, pitch;
        int32_t x, y, z, speed, target;
        FlyingCarries carries;
    };
    for (int32_t length : {REFERENCE_FRAME_TICKS, 2, 3}) {
        std::vector<Flown> flights[2];
        for (int watched = 0; watched < 2; ++watched) {
            std::vector<Flown>& flown = flights[watched];
            const Row shot{"",
                           [] {
                               PlayerMissileSlot& m = player_missile_slots;
                               m.launch_tick[SLOT] = START_TICK;
                               m.kind[SLOT] = WEAPON_AIM9M;
                               m.target[SLOT] = 2 + 4;
                               m.x[SLOT] = m.z[SLOT] = 500000;
                               m.y[SLOT] = HIGH;
                               m.speed[SLOT] = 1000;
                               m.max_speed[SLOT] = 2657;
                               AiAircraftRecord& target = ai_aircraft[4];
                               target.active = 1;
                               target.x = 500000 + 2500;
                               target.y = HIGH - 1750;
                               target.z = 500000 + 100000;
                           },
                           [&] {
                               if (watched != 0) {
                                   missile_camera = 1;
                                   missile_camera_slot = SLOT;
                                   set_up_view_camera();
                               }
                               update_and_draw_projectiles();
                               const PlayerMissileSlot& m = player_missile_slots;
                               flown.push_back({m.heading[SLOT], m.pitch[SLOT], m.x[SLOT], m.y[SLOT], m.z[SLOT],
                                                m.speed[SLOT], m.target[SLOT],
                                                projectile_carries.player_missile[SLOT]});
                           },
                           [] { return one(0); }};
            run(shot, length);
            missile_camera = 0;
            missile_camera_slot = -1;
            view_mode = VIEW_COCKPIT;
        }
        ASSERT_EQ(flights[0].size(), flights[1].size());
        EXPECT_NE(flights[0].back().heading, 0) << "the missile turns toward its target";
        for (size_t f = 0; f < flights[0].size(); ++f) {
            const Flown &a = flights[0][f], &b = flights[1][f];
            const std::array<int64_t, 7> unwatched{a.heading, a.pitch, a.x, a.y, a.z, a.speed, a.target};
            const std::array<int64_t, 7> followed{b.heading, b.pitch, b.x, b.y, b.z, b.speed, b.target};
            ASSERT_EQ(unwatched, followed) << "frames of " << length << " ticks, frame " << f;
            ASSERT_EQ(std::memcmp(&a.carries, &b.carries, sizeof a.carries), 0)
                << "frames of " << length << " ticks, frame " << f;
        }
    }
}

}   // namespace

namespace {

// A frame of `clock` ticks of the game clock, `factor` game ticks to each, after the last one.
void next_frame(int32_t clock, int32_t factor = 1)
{
    last_frame_tick += static_cast<uint32_t>(clock);
    frame_clock_ticks = clock;
    frame_ticks = clock * factor;
}

}   // namespace

// The reference frames of a frame follow the clock: they end where it passes a multiple of 8,
// whatever the frames before were; a reset frame covers only its one tick.
TEST(ReferenceFramesTest, EndWhereTheClockPassesAMultipleOfEight)
{
    struct Case {
        uint32_t end;
        int32_t clock;
        uint32_t running_start;
        int32_t into, ending;
    };
    const Case cases[] = {
        {808, 8, 800, 0, 1},         // an 8-tick frame on the grid
        {811, 8, 800, 3, 1},         // off it
        {806, 3, 800, 3, 0},         // a short frame inside one
        {810, 3, 800, 7, 1},         // ... and one across an end
        {808, 1, 800, 7, 1},         // a reset frame's one tick ends one
        {805, 1, 800, 4, 0},         // ... or none
        {832, 32, 800, 0, 4},        // a long frame ends several
        {800, 0, 800, 0, 0},         // no time
        {3, 5, 0xFFFFFFF8u, 6, 1},   // the clock wrapping
    };
    for (const Case& c : cases) {
        last_frame_tick = c.end;
        frame_clock_ticks = c.clock;
        frame_ticks = c.clock * TIME_FACTOR;   // T held: the game ticks do not move the clock
        const ReferenceFrames r = reference_frames_of_frame();
        EXPECT_EQ(r.running_start, c.running_start) << c.end << " " << c.clock;
        EXPECT_EQ(r.ticks_into, c.into) << c.end << " " << c.clock;
        EXPECT_EQ(r.ending, c.ending) << c.end << " " << c.clock;
    }
}

// A reset frame (a view change's palette switch) takes one clock tick, the last the clock ran,
// four game ticks while T is held: the ticks before it are dropped, and so is the end of a
// reference frame among them.
TEST(ReferenceFramesTest, AResetFrameCoversTheLastTickOnly)
{
    // The T key is read from a machine of the test's own, stopped however the test ends.
    struct Machine {
        Machine() { machine_start_virtual_for_tests(); }
        ~Machine() { machine_stop(); }
    } machine;
    input_release_all_keys();
    for (bool t_held : {false, true}) {
        key_down_table.set(SCAN_TIME_FACTOR_KEY, t_held ? 1 : 0);
        last_frame_tick = 800 + 6;
        game_ticks = 800 + 6 + 5;
        frame_time_reset = 1;
        measure_frame_time();
        frame_time_reset = 0;
        EXPECT_EQ(frame_ticks, t_held ? TIME_FACTOR : 1);
        EXPECT_EQ(frame_clock_ticks, 1);
        EXPECT_EQ(last_frame_tick, 811u);
        const ReferenceFrames r = reference_frames_of_frame();
        EXPECT_EQ(r.running_start, 808u);
        EXPECT_EQ(r.ticks_into, 2);
        EXPECT_EQ(r.ending, 0);
    }
    input_release_all_keys();
}

// An eased term takes one step of (target - value) × g >> 7, carried, for each reference frame of
// the clock that ends in a frame and keeps it (g: 8 game ticks, 32 while T is held); a frame that
// ends none flies with the value one step would give, keeping nothing.
TEST(EasedTermTest, StepsOncePerReferenceFrameOfTheClock)
{
    struct Case {
        int32_t factor;
        int32_t shown, one, three;   // the value shown before the first end, after it, after two more
    };
    for (const Case& c : {Case{1, 100, 100, 281}, Case{TIME_FACTOR, 400, 400, 925}}) {
        last_frame_tick = START_TICK;
        int32_t value = 0, carry = 0;
        for (int f = 0; f < 2; ++f) {
            next_frame(3, c.factor);
            EXPECT_EQ(eased_term(&value, 1600, &carry), c.shown) << c.factor;
            EXPECT_EQ(value, 0) << c.factor;
            EXPECT_EQ(carry, 0) << c.factor;
        }
        next_frame(2, c.factor);   // the reference frame ends
        EXPECT_EQ(eased_term(&value, 1600, &carry), c.one) << c.factor;
        EXPECT_EQ(value, c.one) << c.factor;
        next_frame(2 * REFERENCE_FRAME_TICKS, c.factor);   // two end in one frame
        EXPECT_EQ(eased_term(&value, 1600, &carry), c.three) << c.factor;
        EXPECT_EQ(value, c.three) << c.factor;
    }
}

// A turn shows in every frame, not only once per reference frame: every short frame turns a
// steady roll by some of its share and none by much more than its share.
TEST(OwnAxesTurnTest, ASteadyRollMovesInEveryFrameByAboutItsShare)
{
    for (int32_t rate : {192, 960, 16000, -960}) {
        for (int32_t length : {2, 3}) {
            int16_t heading = 0, pitch = 1000, roll = 3000;
            OwnAxesTurn turn{};
            last_frame_tick = START_TICK;
            const int64_t share = std::abs(int64_t(rate) * length) / 128;
            for (int f = 0; f < 32; ++f) {
                next_frame(length);
                const int16_t before = roll;
                turn_in_own_axes(&heading, &pitch, &roll, 0, 0, rate, false, &turn);
                const int64_t moved = static_cast<int16_t>(roll - before) * (rate < 0 ? -1 : 1);
                EXPECT_GE(moved, 1) << rate << " in frames of " << length << ", frame " << f;
                EXPECT_LE(moved, share + 2) << rate << " in frames of " << length << ", frame " << f;
            }
        }
    }
}

// A reference frame's turn is made at the rates its last frame gives, over all of its ticks: a
// roll rate that changes in its last frame turns the reference frame as if it had been that rate
// all along, as one 8-tick frame at that rate does.
TEST(OwnAxesTurnTest, AReferenceFrameTurnsAtTheRatesOfItsLastFrame)
{
    last_frame_tick = START_TICK;
    int16_t heading = 0, pitch = 0, roll = 0;
    OwnAxesTurn turn{};
    for (int32_t rate : {100, 500, 2000, 4000}) {
        next_frame(2);
        turn_in_own_axes(&heading, &pitch, &roll, 0, 0, rate, false, &turn);
    }
    EXPECT_NEAR(roll, 4000 * 8 / 128, 1);   // (read back from a rotation: truncated)

    last_frame_tick = START_TICK;
    next_frame(REFERENCE_FRAME_TICKS);
    int16_t h8 = 0, p8 = 0, r8 = 0;
    OwnAxesTurn one{};
    turn_in_own_axes(&h8, &p8, &r8, 0, 0, 4000, false, &one);
    EXPECT_EQ((std::array<int16_t, 3>{heading, pitch, roll}), (std::array<int16_t, 3>{h8, p8, r8}));
}

// An attitude that something else set between two frames is where the turn goes on from; a
// turn about the vertical alone (the nose wheel) keeps what was gathered.
TEST(OwnAxesTurnTest, AnAttitudeSetElsewhereIsWhereTheTurnGoesOnFrom)
{
    last_frame_tick = START_TICK;
    int16_t heading = 0, pitch = 0, roll = 0;
    OwnAxesTurn turn{};
    next_frame(2);
    turn_in_own_axes(&heading, &pitch, &roll, 0, 0, 960, false, &turn);
    EXPECT_EQ(roll, 14);
    roll = 0;   // the wings levelled
    next_frame(2);
    turn_in_own_axes(&heading, &pitch, &roll, 0, 0, 960, false, &turn);
    EXPECT_EQ(roll, 14);

    // Pitching up slowly on the ground: the nose wheel turns the heading in between.
    last_frame_tick = START_TICK;
    OwnAxesTurn ground{};
    heading = pitch = roll = 0;
    int16_t alone_heading = 0, alone_pitch = 0, alone_roll = 0;
    OwnAxesTurn alone{};
    for (int f = 0; f < 12; ++f) {
        next_frame(2);
        turn_in_own_axes(&heading, &pitch, &roll, 0, 192, 0, true, &ground);
        turn_in_own_axes(&alone_heading, &alone_pitch, &alone_roll, 0, 192, 0, true, &alone);
        heading = static_cast<int16_t>(heading + 5);
    }
    EXPECT_EQ(pitch, alone_pitch);
    EXPECT_EQ(heading, 60);
    EXPECT_EQ(roll, 0);
}

// A reference frame whose end falls in clock ticks that no frame covered (a reset frame drops
// the ticks before its own one) closes with the turn its frames showed: a roll of 6 ticks at
// 960 a second stays when the roll stops, before and after the next reference frame ends (but for
// the unit its rotation's read-back may drop).
TEST(OwnAxesTurnTest, AReferenceFrameEndingInDroppedTicksKeepsTheTurnShown)
{
    last_frame_tick = START_TICK;
    int16_t heading = 0, pitch = 0, roll = 0;
    OwnAxesTurn turn{};
    for (int f = 0; f < 2; ++f) {
        next_frame(3);
        EXPECT_EQ(reference_frame_under_way(turn, pitch, roll), f == 1);   // its start is the base
        turn_in_own_axes(&heading, &pitch, &roll, 0, 0, 960, false, &turn);
    }
    const int16_t shown = roll;
    EXPECT_NEAR(shown, 960 * 6 / 128, 1);   // (read back from a rotation: truncated)
    last_frame_tick += 4;                   // the clock runs on past the end of the reference frame
    next_frame(1);
    // The reference frame running now began in the dropped ticks: no frame saw its start.
    EXPECT_FALSE(reference_frame_under_way(turn, pitch, roll));
    turn_in_own_axes(&heading, &pitch, &roll, 0, 0, 0, false, &turn);
    EXPECT_EQ(roll, shown);
    for (int f = 0; f < 3; ++f) {
        next_frame(3);
        turn_in_own_axes(&heading, &pitch, &roll, 0, 0, 0, false, &turn);
        EXPECT_NEAR(roll, shown, 1) << "frame " << f;   // (a reference frame's rotation read back)
    }
}

// At 8-tick frames on the clock's grid a turn is one rotation a frame, of the frame's whole
// turn, also while time runs four times as fast (32 game ticks to the frame's 8 clock ticks),
// and also after a reset frame's one tick that ends a reference frame.
TEST(OwnAxesTurnTest, AtEightTickFramesEachFrameIsOneRotation)
{
    for (int32_t factor : {1, TIME_FACTOR}) {
        for (bool after_reset : {false, true}) {
            last_frame_tick = START_TICK;
            int16_t heading = 3000, pitch = 2000, roll = -4000;
            OwnAxesTurn turn{};
            int32_t carries[3] = {0, 0, 0};
            if (after_reset) {
                // The clock runs on 8 ticks while the frame takes its last one.
                last_frame_tick += REFERENCE_FRAME_TICKS - 1;
                next_frame(1, factor);
                turn_in_own_axes(&heading, &pitch, &roll, 700, -300, 900, false, &turn);
                rate_step(700, &carries[0]);
                rate_step(-300, &carries[1]);
                rate_step(900, &carries[2]);
            }
            int16_t expected[3] = {heading, pitch, roll};
            for (int f = 0; f < 3; ++f) {
                next_frame(REFERENCE_FRAME_TICKS, factor);
                turn_in_own_axes(&heading, &pitch, &roll, 700, -300, 900, false, &turn);
                const int32_t dy = rate_step(700, &carries[0]), dp = rate_step(-300, &carries[1]);
                const int32_t dr = rate_step(900, &carries[2]);
                attitude_scratch.matrix =
                    combine_rotations(rotation_rows_of_angles(dy, dp, dr),
                                      rotation_rows_of_angles(expected[0], expected[1], expected[2]));
                matrix_to_angles();
                expected[0] = attitude_scratch.heading;
                expected[1] = attitude_scratch.pitch;
                expected[2] = attitude_scratch.roll;
                EXPECT_EQ((std::array<int16_t, 3>{heading, pitch, roll}),
                          (std::array<int16_t, 3>{expected[0], expected[1], expected[2]}))
                    << "time factor " << factor << ", frame " << f << ", after a reset frame " << after_reset;
            }
        }
    }
}
