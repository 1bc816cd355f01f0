/*
 * Turns world events into stereo sound heard from the current camera. Explosions alternate between
 * two slots, and each slot's world point is stored so that update_positional_sounds can re-pan and
 * re-level it every frame while it still sounds. Launch sounds alternate between two missile slots
 * in the same way. The fly-by sound starts when an aircraft first crosses inside the fly-by
 * radius, and follows that aircraft while it plays. glide_engine_pitch runs from the mixer's timer
 * tick and shares the atomic engine steps with the flight model.
 */
#include "core/sound_logic.h"

#include <cmath>

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/player_state.h"
#include "render/camera_state.h"
#include "sound/slots.h"
#include "sound/sound_system.h"

// Written when an explosion starts and read each frame by relevel_explosion for as long as its
// slot plays.
int32_t explosion_sound_sources[2][3];
int32_t explosion_slot_toggle;
int32_t missile_slot_toggle;
// Starts at 0 after reset, and 0 is not above FLYBY_RADIUS_FEET, so no aircraft can count as a
// fresh fly-by on the first frame.
int32_t flyby_previous_distance[FLYBY_CANDIDATES];
int32_t flyby_source;
int16_t flyby_volume;
// 0x10000 is a step of 1.0 in 16.16, normal playback speed.
std::atomic<int32_t> engine_pitch_target{0x10000};
std::atomic<int32_t> engine_pitch{0x10000};
std::atomic<int32_t> engine_pitch_delta{0};

namespace {

// Straight-line distance from the camera, in whole feet; 0 counts as 1.
int32_t camera_distance(int32_t x, int32_t y, int32_t z)
{
    // Done in double, so coordinate differences that would overflow int32 when squared still give
    // a true distance; the result is truncated to whole feet.
    const double dx = static_cast<double>(view_camera.x) - x;
    const double dy = static_cast<double>(view_camera.y) - y;
    const double dz = static_cast<double>(view_camera.z) - z;
    const int32_t d = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy + dz * dz));
    return d == 0 ? 1 : d;
}

// Linear pan by the sideways share of the distance: right_feet 500 at distance 1,000 gives 500 *
// 127 / 1000 = 63, and right_feet equal to the distance gives 127. distance is never 0, because
// camera_distance returns at least 1.
int32_t pan_of(int64_t right_feet, int32_t distance) { return static_cast<int32_t>(right_feet * PAN_SCALE / distance); }

// Feet to the right of the camera along its Q10 right row.
int64_t right_feet_q10(int32_t x, int32_t y, int32_t z)
{
    const int64_t sum = static_cast<int64_t>(x - view_camera.x) * view_camera.right_q10[0] +
                        static_cast<int64_t>(y - view_camera.y) * view_camera.right_q10[1] +
                        static_cast<int64_t>(z - view_camera.z) * view_camera.right_q10[2];
    // Drops the Q10 fraction of the dot product, leaving feet.
    return sum >> 10;
}

int32_t explosion_volume(int32_t distance)
{
    // Falls off linearly to 0 at EXPLOSION_AUDIBLE_FEET: at 26,400 ft it is 255 - 26400 * 255 /
    // 52800 = 255 - 127 = 128. It goes negative beyond that distance.
    return 255 - static_cast<int32_t>(static_cast<int64_t>(distance) * 255 / EXPLOSION_AUDIBLE_FEET);
}

int explosion_slot(int index) { return index == 0 ? SFX_EXPLOSION_1 : SFX_EXPLOSION_2; }

void relevel_explosion(int index)
{
    const int slot = explosion_slot(index);
    // A slot that has finished is left alone, so its stale source point is never used.
    if (get_slot_status(slot) == 0) {
        return;
    }
    const int32_t* p = explosion_sound_sources[index];
    const int32_t d = camera_distance(p[0], p[1], p[2]);
    int32_t volume = explosion_volume(d);
    if (volume < 0) {
        volume = 0;
    }
    set_slot_volume_pan(slot, pan_of(right_feet_q10(p[0], p[1], p[2]), d), volume);
}

struct Candidate {
    int32_t x, y, z, heading, pitch;
    bool present;
};

// Indexes 0..4 read the computer-flown aircraft records and 5 reads the player, so the player
// always counts as present.
Candidate flyby_candidate(int k)
{
    if (k == FLYBY_PLAYER) {
        return {player_x, player_y, player_z, player_heading, player_pitch, true};
    }
    const AiAircraftRecord& a = ai_aircraft[k];
    return {a.x, a.y, a.z, a.heading, a.pitch, a.active != 0};
}

int32_t abs32(int32_t v) { return v < 0 ? -v : v; }

}   // namespace

void reset_sound_logic()
{
    for (auto& source : explosion_sound_sources) {
        source[0] = source[1] = source[2] = 0;
    }
    explosion_slot_toggle = missile_slot_toggle = 0;
    for (int32_t& d : flyby_previous_distance) {
        d = 0;
    }
    flyby_source = 0;
    flyby_volume = 0;
    engine_pitch_target = 0x10000;
    engine_pitch = 0x10000;
    engine_pitch_delta = 0;
}

void play_sound_at_player()
{
    // The toggle flips on each call: 0→1 uses slot index 0 and 1→0 uses index 1. Two explosions in
    // a row therefore land on different slots, and a second one does not cut the first off.
    explosion_slot_toggle = 1 - explosion_slot_toggle;
    const int index = explosion_slot_toggle == 1 ? 0 : 1;
    explosion_sound_sources[index][0] = player_x;
    explosion_sound_sources[index][1] = player_y;
    explosion_sound_sources[index][2] = player_z;
    // At the player's own aircraft the sound plays centred (pan 0) at full volume.
    play_sound_slot(explosion_slot(index), PLAY_ONCE, 0, 255);
}

void play_sound_at_position(int32_t x, int32_t y, int32_t z)
{
    const int32_t d = camera_distance(x, y, z);
    const int32_t pan = pan_of(right_feet_q10(x, y, z), d);
    const int32_t volume = explosion_volume(d);
    explosion_slot_toggle = 1 - explosion_slot_toggle;
    const int index = explosion_slot_toggle == 1 ? 0 : 1;
    explosion_sound_sources[index][0] = x;
    explosion_sound_sources[index][1] = y;
    explosion_sound_sources[index][2] = z;
    play_sound_slot(explosion_slot(index), PLAY_ONCE, pan, volume);
}

void play_alternating_sound(int32_t pan)
{
    missile_slot_toggle = 1 - missile_slot_toggle;
    play_sound_slot(missile_slot_toggle == 1 ? SFX_MISSILE_2 : SFX_MISSILE_1, PLAY_ONCE, pan, 255);
}

void update_positional_sounds()
{
    // Each call only touches a slot that is still playing; see relevel_explosion.
    relevel_explosion(1);
    relevel_explosion(0);
}

int32_t compute_stereo_pan(int32_t x, int32_t y, int32_t z)
{
    // The same sideways dot product as right_feet_q10, but against the camera's right row shifted
    // down by 14 bits instead of 10.
    const int64_t sum = static_cast<int64_t>(x - view_camera.x) * view_camera.right[0] +
                        static_cast<int64_t>(y - view_camera.y) * view_camera.right[1] +
                        static_cast<int64_t>(z - view_camera.z) * view_camera.right[2];
    return pan_of(sum >> 14, camera_distance(x, y, z));
}

int32_t compute_engine_facing_loudness(int32_t x, int32_t y, int32_t z, int32_t heading, int32_t pitch)
{
    const int32_t ox = x - view_camera.x;
    const int32_t oz = z - view_camera.z;
    const int32_t b = angle_of(ox, oz);
    const int32_t sb = sine_of(b);
    const int32_t cb = cosine_of(b);
    int32_t hd;
    if (ox >= -32767 && ox <= 32767 && oz >= -32767 && oz <= 32767) {
        // Horizontal range along the bearing b, built from |ox·sin b| + |oz·cos b|. The sines
        // carry a factor of 2^14, which the shift removes. Offsets within ±32,767 keep each
        // product inside int32.
        hd = (abs32(ox * sb) + abs32(oz * cb)) >> 14;
    } else {
        // For larger offsets, 4 bits are taken off the sines before multiplying, and 4 fewer
        // afterwards, so the products still fit in int32 at a small loss of precision.
        hd = (abs32(ox * (sb >> 4)) + abs32(oz * (cb >> 4))) >> 10;
    }
    // e is the elevation of the camera as seen from the aircraft, from its height difference and
    // horizontal range.
    const int32_t e = angle_of(view_camera.y - y, hd);
    const int32_t se = sine_of(e);
    const int32_t ce = cosine_of(e);
    const int32_t sh = sine_of(heading);
    const int32_t ch = cosine_of(heading);
    const int32_t sp = sine_of(pitch);
    const int32_t cp = cosine_of(pitch);
    // The negated sum of products of the bearing and elevation terms with the aircraft's heading
    // and pitch terms, each product scaled by two factors of 2^14. It grows as the aircraft's nose
    // turns toward the camera, and any negative result counts as 0.
    const int64_t l = -(static_cast<int64_t>(sb) * sh + static_cast<int64_t>((se * cb) >> 14) * ((sp * ch) >> 14) +
                        static_cast<int64_t>((ce * cb) >> 14) * ((cp * ch) >> 14));
    return l < 0 ? 0 : static_cast<int32_t>(l);
}

void update_flyby_sound()
{
    bool fresh[FLYBY_CANDIDATES] = {};
    for (int k = 0; k < FLYBY_CANDIDATES; ++k) {
        const Candidate c = flyby_candidate(k);
        const int32_t d = camera_distance(c.x, c.y, c.z);
        // Fresh only on the frame an aircraft crosses the radius inward. For example, a last
        // distance of 2,100 and a current one of 2,000 is fresh, but staying at 1,500 on the next
        // frame is not, because the last distance of 2,000 is not above 2,048.
        fresh[k] = c.present && d <= FLYBY_RADIUS_FEET && flyby_previous_distance[k] > FLYBY_RADIUS_FEET;
        // Every frame, so an aircraft that stays close sounds once.
        flyby_previous_distance[k] = d;
    }
    // While a fly-by plays it only follows its source with the stored volume. Crossings that
    // happen meanwhile are not played, although their distances were still updated above.
    if (get_slot_status(SFX_FLYBY) != 0) {
        // A stored source outside 0..5 falls back to the player.
        const int k = flyby_source >= 0 && flyby_source < FLYBY_CANDIDATES ? flyby_source : FLYBY_PLAYER;
        const Candidate c = flyby_candidate(k);
        set_slot_volume_pan(SFX_FLYBY, compute_stereo_pan(c.x, c.y, c.z), flyby_volume);
        return;
    }
    int32_t loudness[FLYBY_CANDIDATES] = {};
    for (int k = 0; k < FLYBY_CANDIDATES; ++k) {
        if (fresh[k]) {
            const Candidate c = flyby_candidate(k);
            loudness[k] = compute_engine_facing_loudness(c.x, c.y, c.z, c.heading, c.pitch);
        }
    }
    // The loudest; on a tie the first in candidate order.
    int chosen = 0;
    for (int k = 1; k < FLYBY_CANDIDATES; ++k) {
        if (loudness[k] > loudness[chosen]) {
            chosen = k;
        }
    }
    // No fresh candidate, or all of them facing away: nothing plays.
    if (loudness[chosen] == 0) {
        return;
    }
    const Candidate c = flyby_candidate(chosen);
    const int32_t pan = compute_stereo_pan(c.x, c.y, c.z);
    // Every loudness above 0 plays at full volume.
    flyby_volume = 255;
    flyby_source = chosen;
    play_sound_slot(SFX_FLYBY, PLAY_ONCE, pan, flyby_volume);
}

void glide_engine_pitch()
{
    // The gap is measured from the voice's actual step, but the change is added to engine_pitch
    // below.
    const int32_t current = static_cast<int32_t>(get_slot_pitch(SFX_ENGINE));
    // A 32nd of the gap. Target 0x14000 against current 0x10000 gives 16,384 >> 5 = 512.
    int32_t delta = static_cast<int32_t>(static_cast<int64_t>(engine_pitch_target.load()) - current) >> 5;
    // Small moves are raised to a magnitude of 256. A positive gap of 32..8,191 therefore moves
    // exactly 256 and can pass the target, while a gap under 32 gives 0 and no move.
    if (delta > 0 && delta < 256) {
        delta = 256;
    } else if (delta < 0 && delta > -256) {
        delta = -256;
    }
    // With output off the voice's step stands still; accumulating would run engine_pitch away.
    if (digital_output_mode == OUTPUT_OFF) {
        return;
    }
    engine_pitch += delta;
    engine_pitch_delta = delta;
    // Only the value of engine_pitch reaches the voice; engine_pitch_delta records the last step
    // taken.
    set_slot_pitch(SFX_ENGINE, static_cast<uint32_t>(engine_pitch.load()));
}
