// Missile guidance: the seeker of a guided missile looks along its own axis; a target inside
// the cone is chased by turning toward it, once a frame; a target outside it, judged once per
// reference frame of the clock, makes the missile explode.
#include "core/guidance.h"

#include <cmath>

#include "core/ai_aircraft.h"
#include "core/cockpit_state.h"
#include "core/designation.h"
#include "core/frame_time.h"
#include "core/impacts.h"
#include "core/player_state.h"
#include "core/sound_logic.h"
#include "core/weapon_records.h"
#include "sound/timer_hook.h"

namespace {

// Turns heading and pitch toward the cone's screen offsets. During the first two seconds the
// turn is a rate that grows with the missile's age (g_scale is 16 for a computer missile and 256
// for a player missile), each angle carrying what its step drops (the missile's carries); after
// them the missile points at the target in each frame.
void turn_toward_target(uint32_t launch_tick, int32_t g_scale, int16_t* heading, int16_t* pitch, FlyingCarries* carries)
{
    const int64_t age = static_cast<uint32_t>(game_ticks - launch_tick);
    const int64_t sx = cone_screen_x, sy = cone_screen_y;
    int64_t turn_h, turn_p;
    if (age > 256) {
        turn_h = (sx * 8192) / 160;
        turn_p = (sy * 8192) / 160;
    } else {
        const int64_t g = age * g_scale;
        turn_h = rate_step((sx * g) / 160, &carries->turn_heading);
        turn_p = rate_step((sy * g) / 160, &carries->turn_pitch);
    }
    *heading = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(*heading) + turn_h));
    *pitch = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(*pitch) - turn_p));
}

}   // namespace

int32_t judged_target_lost(SeekerEye* eye, int32_t target_x, int32_t target_y, int32_t target_z, int32_t x, int32_t y,
                           int32_t z, int16_t heading, int16_t pitch)
{
    if (eye->set == 0) {
        *eye = SeekerEye{x, y, z, heading, pitch, 1};
    }
    if (reference_frames_of_frame().ending == 0) {
        return 0;
    }
    return point_in_seeker_cone(target_x, target_y, target_z, eye->x, eye->y, eye->z, eye->heading, eye->pitch) == 0
               ? 1
               : 0;
}

void keep_seeker_eye(SeekerEye* eye, int32_t x, int32_t y, int32_t z, int16_t heading, int16_t pitch)
{
    if (reference_frames_of_frame().ending > 0) {
        *eye = SeekerEye{x, y, z, heading, pitch, 1};
    }
}

void steer_enemy_missile(int32_t i)
{
    if (i < 0 || i >= AI_AIRCRAFT_COUNT) {
        return;
    }
    AiMissileRecord& m = ai_aircraft[i].missile;
    if (m.guided == 0) {
        return;
    }
    if (m.kind == WEAPON_AIM9M || m.kind == WEAPON_AIM7M) {
        if (m.target >= 0 && m.target < AI_AIRCRAFT_COUNT) {
            m.target_x = ai_aircraft[m.target].x;
            m.target_y = ai_aircraft[m.target].y;
            m.target_z = ai_aircraft[m.target].z;
        } else if (m.target == AI_TARGET_PLAYER) {
            m.target_x = player_x;
            m.target_y = player_y;
            m.target_z = player_z;
        }
    }
    FlyingCarries& carries = projectile_carries.ai_missile[i];
    if (judged_target_lost(&carries.eye, m.target_x, m.target_y, m.target_z, m.x, m.y, m.z, m.heading, m.pitch) == 0) {
        // Between the judgements a target outside the cone leaves the missile flying on unturned.
        if (point_in_seeker_cone(m.target_x, m.target_y, m.target_z, m.x, m.y, m.z, m.heading, m.pitch) != 0) {
            turn_toward_target(m.launch_tick, 16, &m.heading, &m.pitch, &carries);
        }
        return;
    }
    m.guided = 0;
    m.launch_tick = 0;
    play_sound_at_position(m.x, m.y, m.z);
    add_explosion(m.x, m.y, m.z);
}

void steer_player_missile(int32_t slot)
{
    if (slot < 0 || slot >= PROJECTILE_SLOTS) {
        return;
    }
    PlayerMissileSlot& m = player_missile_slots;
    const int32_t target = m.target[slot];
    if (target == 0) {
        return;
    }
    const int32_t kind = m.kind[slot];
    if (kind == WEAPON_AIM7M || kind == WEAPON_AIM9M) {
        const int32_t k = target - 2;
        if (k >= 0 && k < AI_AIRCRAFT_COUNT) {
            m.target_x[slot] = ai_aircraft[k].x;
            m.target_y[slot] = ai_aircraft[k].y;
            m.target_z[slot] = ai_aircraft[k].z;
        }
    }
    if (kind == WEAPON_AIM7M && launch_ready == 0) {
        return;
    }
    FlyingCarries& carries = projectile_carries.player_missile[slot];
    if (judged_target_lost(&carries.eye, m.target_x[slot], m.target_y[slot], m.target_z[slot], m.x[slot], m.y[slot],
                           m.z[slot], m.heading[slot], m.pitch[slot]) == 0) {
        if (point_in_seeker_cone(m.target_x[slot], m.target_y[slot], m.target_z[slot], m.x[slot], m.y[slot], m.z[slot],
                                 m.heading[slot], m.pitch[slot]) != 0) {
            const double dx = static_cast<double>(m.target_x[slot]) - m.x[slot];
            const double dy = static_cast<double>(m.target_y[slot]) - m.y[slot];
            const double dz = static_cast<double>(m.target_z[slot]) - m.z[slot];
            m.target_distance[slot] = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy + dz * dz));
            turn_toward_target(m.launch_tick[slot], 256, &m.heading[slot], &m.pitch[slot], &carries);
        }
        return;
    }
    m.target[slot] = 0;
    m.launch_tick[slot] = 0;
    play_sound_at_position(m.x[slot], m.y[slot], m.z[slot]);
    add_explosion(m.x[slot], m.y[slot], m.z[slot]);
    if (seeker_missile_slot == slot) {
        seeker_missile_slot = -1;
    }
}
