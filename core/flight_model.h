// The player's flight model: one frame of fuel, forces, attitude, position, touchdown, crash,
// the lost aircraft's dive, the ejected pilot's descent and the engine sounds.
#pragma once

#include <cstdint>

// Moves the player's aircraft (PlayerAircraftState) through one frame of frame_ticks ticks.
void update_player_flight_model();
// The Q14 sines and cosines of the player's heading, pitch and roll from the angles.
void recompute_attitude_terms();

// The downward speed in ft/s that gravity (32.2 ft/s²) adds over a frame of t ticks, t × 515 >> 11,
// carried (carried_shift): the shift alone would drop all of it at 2 or 3 ticks and nothing
// would ever fall.
int32_t gravity_step(int32_t t, int32_t* carry);

// What the shifts of a move along a path drop, kept for the next frame: the horizontal part
// and each axis.
struct PathCarries {
    int32_t horizontal, x, y, z;
};
// Moves (x, y, z) through one frame (frame_ticks) at `speed` position units a second along a
// heading and a path angle given by their Q14 sines and cosines (y grows downward): the
// horizontal part speed × cos path goes along the heading, the vertical part speed × sin path
// up. Each axis keeps what its shift drops, so a slow or slanting move adds up over short
// frames as over long ones.
void step_along_path(int32_t* x, int32_t* y, int32_t* z, int64_t speed, int32_t sin_heading, int32_t cos_heading,
                     int32_t sin_path, int32_t cos_path, PathCarries* carries);

// The turns of an attitude in the aircraft's own axes, taken a reference frame of the clock at a
// time. A turn is a rotation built from table sines and read back as angles truncated toward
// zero, which loses up to about one unit of angle each time, however small or large the turn.
// So the rotation is made once per reference frame of the clock (a frame that spans the end of
// one is split there), from the attitude at its start, by the rates of the frame that ends it
// over all of its game ticks; the frames before it show the turn so far at their own rates
// applied to that attitude, so the aircraft moves smoothly in every frame and nothing of the
// shown turns adds up. A reference frame that ended in clock ticks no frame covered (the ticks a
// reset frame drops, a clock set back) closes with the turn its last frame showed.
struct OwnAxesTurn {
    int32_t yaw, pitch, roll;                                       // what the shifts of the turns drop
    int32_t shown_carry_yaw, shown_carry_pitch, shown_carry_roll;   // what the shown turn's shifts drop
    uint32_t reference_frame_tick;                                  // the clock tick its reference frame began
    int32_t gathered_game_ticks;                                    // the game ticks of it turned so far
    int32_t base_valid;                                             // 0: the next turn starts anew
    int16_t base_heading, base_pitch, base_roll;                    // the attitude when it began
    int16_t shown_heading, shown_pitch, shown_roll;                 // the attitude the turn left last frame
};
// Turns (heading, pitch, roll) by yaw, pitch and roll rates (binary angle per 128 ticks) in the
// aircraft's own axes over this frame (frame_ticks, on the clock ticks of the frame); on the
// ground only the pitch follows. An attitude that something else changed since the last frame
// (the ground, a touchdown, the loop over the top, a replay) is where the turn goes on from.
void turn_in_own_axes(int16_t* heading, int16_t* pitch, int16_t* roll, int64_t yaw_rate, int64_t pitch_rate,
                      int64_t roll_rate, bool on_ground, OwnAxesTurn* turn);
// A frame in which the attitude was not turned in its own axes: the next turn starts from the
// attitude it finds.
void turn_not_made(OwnAxesTurn* turn);
// Whether a reference frame of the turn is under way from an earlier frame with the attitude the
// turn left: its start is then the turn's base attitude, not the attitude now.
bool reference_frame_under_way(const OwnAxesTurn& turn, int16_t pitch, int16_t roll);
// The Q14 sine and cosine of the bank an eased term splits the lift by: the roll at the start of
// the running reference frame while one is under way (reference_frame_under_way), otherwise the
// roll now, whose terms the caller holds.
struct BankTerms {
    int64_t sine, cosine;
};
BankTerms reference_frame_bank(const OwnAxesTurn& turn, int16_t pitch, int16_t roll, int32_t sin_roll,
                               int32_t cos_roll);

// What the shifts of the rate steps of the player's aircraft and of the ejected pilot drop,
// one word per quantity, kept for the next frame (rate_step), and the carries of the eased terms
// (eased_term). The eased terms (side force, lift excess, roll rate, rudder) ease from the bank
// at the start of the reference frame.
struct PlayerCarries {
    int32_t fuel;                                             // 16.16 lb
    int32_t airspeed;                                         // airspeed_fine
    int32_t side_force, lift_excess, roll_rate, rudder_yaw;   // the eased terms
    OwnAxesTurn turn;                                         // the attitude's turns
    int32_t nose_wheel;                                       // the heading on the ground
    PathCarries path;                                         // the fine position
    int32_t pilot_gravity;                                    // the pilot's speeds
    PathCarries pilot;                                        // the pilot's position
};
extern PlayerCarries player_carries;

// Force of 1 g, the unit of every force of the flight models.
constexpr int32_t ONE_G_FORCE = 36710;

// The instructor's landing-fault flags, set at every touchdown check.
extern int32_t landing_fault_gear_up;
extern int32_t landing_fault_too_fast;
extern int32_t landing_fault_nose_low;
extern int32_t landing_fault_pitch_high;
extern int32_t landing_fault_roll_negative;
extern int32_t landing_fault_roll_positive;

// Frame time and its reset flag, the carries, control values, rudder damage and landing faults back to 0 (tests).
void reset_flight_shared_state();
