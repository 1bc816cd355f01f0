/*
 * Records the flight into a ring of 128 FlightSnapshot slots and converts snapshots to and from
 * their little-endian file bytes. start_flight_recorder seeds the clock and the six previous roll
 * angles. On each later call, record_flight_snapshot predicts from those angles and each
 * aircraft's roll rate whether a roll wraps, and stores a snapshot when one does or when more than
 * SNAPSHOT_INTERVAL ticks have passed. take_snapshot fills the next slot from the live sound,
 * weapon, effect, trail-puff and aircraft tables, and drains the sound play log and the radio
 * flag, so each logged start and radio request lands only in the next snapshot. encode_snapshot
 * and decode_snapshot share one field walk, so their byte orders cannot diverge.
 */
#include "replay/flight_recorder.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "core/ai_aircraft.h"
#include "core/frame_time.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/sound_logic.h"
#include "core/weapon_records.h"
#include "platform/little_endian.h"
#include "render/trail_puffs.h"
#include "replay/replay_player.h"
#include "replay/replay_state.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"

// Static storage, so every slot starts zeroed; a tick of 0 marks a slot free, the same state
// reset_flight_recorder restores.
FlightSnapshot snapshot_ring[RECORDER_SLOTS];
// Only record_flight_snapshot and reset_flight_recorder clear it here; a non-zero value survives
// until the next stored snapshot.
int32_t ring_file_snapshots;
FlightSnapshot ring_file_last_snapshot;

int32_t newest_slot;
int32_t ring_wrapped;
// Starts at 1 because slot 0 holds no snapshot until the ring wraps; start_flight_recorder and
// reset_flight_recorder set it back to 1.
int32_t first_playable = 1;
int32_t last_playable;
uint32_t last_snapshot_tick;
// Index 0 is the player's roll and index 1 + i is ai_aircraft[i].roll, the order both
// record_flight_snapshot and start_flight_recorder use; each entry holds the roll as it was at the
// previous call.
int16_t previous_roll[6];
int32_t radio_request_flag;
int32_t radio_request_id;

// The layout, field by field.
static_assert(offsetof(FlightSnapshot, view) == 4);
// Memory offsets double as file offsets: the struct has no padding and the field walks below visit
// fields in declaration order, so a reordered or resized member fails to compile here instead of
// silently moving bytes in recording and movie files.
static_assert(offsetof(FlightSnapshot, look_pitch) == 8);
static_assert(offsetof(FlightSnapshot, look_yaw) == 10);
static_assert(offsetof(FlightSnapshot, camera_x) == 12);
// sound_log starts at 24: tick 4 + view 4 + look_pitch 2 + look_yaw 2 + three camera words 12.
static_assert(offsetof(FlightSnapshot, sound_log) == 24);
// Twenty-five four-byte sound log entries from 24 end at 24 + 100 = 124.
static_assert(offsetof(FlightSnapshot, reserved_124) == 124);
// The 28 reserved bytes bring the explosion sources to 124 + 28 = 152.
static_assert(offsetof(FlightSnapshot, explosion_b_x) == 152);
static_assert(offsetof(FlightSnapshot, explosion_a_z) == 172);
static_assert(offsetof(FlightSnapshot, radio_id) == 176);
static_assert(offsetof(FlightSnapshot, engine_pitch) == 180);
static_assert(offsetof(FlightSnapshot, locked_aircraft) == 184);
static_assert(offsetof(FlightSnapshot, sam_tick) == 188);
static_assert(offsetof(FlightSnapshot, sam_x) == 192);
static_assert(offsetof(FlightSnapshot, sam_pitch) == 204);
static_assert(offsetof(FlightSnapshot, sam_heading) == 206);
static_assert(offsetof(FlightSnapshot, explosion_tick) == 208);
static_assert(offsetof(FlightSnapshot, smoke_tick) == 272);
static_assert(offsetof(FlightSnapshot, explosion_x) == 336);
static_assert(offsetof(FlightSnapshot, smoke_z) == 656);
static_assert(offsetof(FlightSnapshot, puff_tick) == 720);
// 512 four-byte puff ticks from 720 end at 720 + 2,048 = 2,768.
static_assert(offsetof(FlightSnapshot, puff_colour) == 2768);
// One byte per puff colour gives 2,768 + 512 = 3,280, which keeps the int32 arrays that follow
// four-byte aligned.
static_assert(offsetof(FlightSnapshot, puff_x) == 3280);
static_assert(offsetof(FlightSnapshot, puff_z) == 7376);
static_assert(offsetof(FlightSnapshot, gear) == 9424);
static_assert(offsetof(FlightSnapshot, afterburner) == 9428);
static_assert(offsetof(FlightSnapshot, bomb_tick) == 9432);
static_assert(offsetof(FlightSnapshot, flare_tick) == 9752);
static_assert(offsetof(FlightSnapshot, player_x) == 9816);
static_assert(offsetof(FlightSnapshot, bomb_x) == 9828);
static_assert(offsetof(FlightSnapshot, gun_x) == 10020);
static_assert(offsetof(FlightSnapshot, rocket_x) == 10212);
static_assert(offsetof(FlightSnapshot, missile_x) == 10404);
static_assert(offsetof(FlightSnapshot, chaff_x) == 10596);
static_assert(offsetof(FlightSnapshot, flare_x) == 10788);
static_assert(offsetof(FlightSnapshot, flare_z) == 10916);
static_assert(offsetof(FlightSnapshot, player_pitch) == 10980);
static_assert(offsetof(FlightSnapshot, rocket_pitch) == 10986);
static_assert(offsetof(FlightSnapshot, rocket_heading) == 11018);
static_assert(offsetof(FlightSnapshot, missile_pitch) == 11050);
static_assert(offsetof(FlightSnapshot, missile_heading) == 11082);
static_assert(offsetof(FlightSnapshot, reserved_11114) == 11114);
static_assert(offsetof(FlightSnapshot, player_roll_wrapped) == 11120);
static_assert(offsetof(FlightSnapshot, reserved_11124) == 11124);
// Five 60-byte aircraft from 11,136 end at 11,436, equal to SNAPSHOT_BYTES.
static_assert(offsetof(FlightSnapshot, aircraft) == 11136);
static_assert(offsetof(SnapshotAircraft, roll_wrapped) == 12);
static_assert(offsetof(SnapshotAircraft, pitch) == 16);
static_assert(offsetof(SnapshotAircraft, missile_heading) == 24);
static_assert(offsetof(SnapshotAircraft, x) == 28);
static_assert(offsetof(SnapshotAircraft, missile_x) == 40);
static_assert(offsetof(SnapshotAircraft, missile_tick) == 52);
// hit_tick at 56 plus its four bytes gives the 60 bytes of SNAPSHOT_AIRCRAFT_BYTES.
static_assert(offsetof(SnapshotAircraft, hit_tick) == 56);

namespace {

// Calls visit(field) for every field of a snapshot in file order; a field is a scalar or an
// array of scalars. The walk covers every byte, reserved ones included.
template <class Aircraft, class Visit>
void visit_aircraft_fields(Aircraft& a, Visit&& visit)
{
    // Visit order must follow the declaration order of SnapshotAircraft, because the encoder
    // places each field at the running byte position rather than at its offset.
    visit(a.active);
    visit(a.low);
    visit(a.afterburner);
    visit(a.roll_wrapped);
    visit(a.pitch);
    visit(a.roll);
    visit(a.heading);
    visit(a.missile_pitch);
    visit(a.missile_heading);
    visit(a.reserved_26);
    visit(a.x);
    visit(a.y);
    visit(a.z);
    visit(a.missile_x);
    visit(a.missile_y);
    visit(a.missile_z);
    visit(a.missile_tick);
    visit(a.hit_tick);
}

// Templated on the snapshot type so that one walk serves both a const snapshot when encoding and a
// writable one when decoding.
template <class Snapshot, class Visit>
void visit_snapshot_fields(Snapshot& s, Visit&& visit)
{
    visit(s.tick);
    visit(s.view);
    visit(s.look_pitch);
    visit(s.look_yaw);
    visit(s.camera_x);
    visit(s.camera_y);
    visit(s.camera_z);
    visit(s.sound_log);
    visit(s.reserved_124);
    visit(s.explosion_b_x);
    visit(s.explosion_a_x);
    visit(s.explosion_b_y);
    visit(s.explosion_a_y);
    visit(s.explosion_b_z);
    visit(s.explosion_a_z);
    visit(s.radio_id);
    visit(s.engine_pitch);
    visit(s.locked_aircraft);
    visit(s.sam_tick);
    visit(s.sam_x);
    visit(s.sam_y);
    visit(s.sam_z);
    visit(s.sam_pitch);
    visit(s.sam_heading);
    visit(s.explosion_tick);
    visit(s.smoke_tick);
    visit(s.explosion_x);
    visit(s.explosion_y);
    visit(s.explosion_z);
    visit(s.smoke_x);
    visit(s.smoke_y);
    visit(s.smoke_z);
    visit(s.puff_tick);
    visit(s.puff_colour);
    visit(s.puff_x);
    visit(s.puff_y);
    visit(s.puff_z);
    visit(s.gear);
    visit(s.afterburner);
    visit(s.bomb_tick);
    visit(s.gun_tick);
    visit(s.rocket_tick);
    visit(s.missile_tick);
    visit(s.chaff_tick);
    visit(s.flare_tick);
    visit(s.player_x);
    visit(s.player_y);
    visit(s.player_z);
    visit(s.bomb_x);
    visit(s.bomb_y);
    visit(s.bomb_z);
    visit(s.gun_x);
    visit(s.gun_y);
    visit(s.gun_z);
    visit(s.rocket_x);
    visit(s.rocket_y);
    visit(s.rocket_z);
    visit(s.missile_x);
    visit(s.missile_y);
    visit(s.missile_z);
    visit(s.chaff_x);
    visit(s.chaff_y);
    visit(s.chaff_z);
    visit(s.flare_x);
    visit(s.flare_y);
    visit(s.flare_z);
    visit(s.player_pitch);
    visit(s.player_roll);
    visit(s.player_heading);
    visit(s.rocket_pitch);
    visit(s.rocket_heading);
    visit(s.missile_pitch);
    visit(s.missile_heading);
    visit(s.reserved_11114);
    visit(s.player_roll_wrapped);
    visit(s.reserved_11124);
    // The five aircraft come last, each walked with the same visitor, which matches aircraft lying
    // at offset 11,136.
    for (auto& a : s.aircraft) {
        visit_aircraft_fields(a, visit);
    }
}

// Little-endian stores and loads of one scalar, advancing the byte cursor.
struct Encoder {
    // Byte cursor; nothing bounds it, so the caller's buffer must have room for all SNAPSHOT_BYTES
    // the walk writes.
    uint8_t* out;
    template <class T>
    void put(T value)
    {
        // Going through the unsigned type of the same size stores a signed value as its
        // two's-complement bit pattern; for example, int16 -2 becomes the bytes FE FF.
        const auto u = static_cast<std::make_unsigned_t<T>>(value);
        if constexpr (sizeof(T) == 4) {
            store_le32(out, 0, u);
        } else if constexpr (sizeof(T) == 2) {
            store_le16(out, 0, u);
        } else {
            // The snapshot holds only 1-, 2- and 4-byte scalars; a field of any other size stops
            // the build here.
            static_assert(sizeof(T) == 1);
            *out = u;
        }
        // Advancing by the field's own size keeps the cursor equal to the field's offset in the
        // unpadded struct.
        out += sizeof(T);
    }
    template <class T>
    void operator()(const T& field)
    {
        // Arrays are written element by element, so each element gets its own little-endian
        // conversion.
        if constexpr (std::is_array_v<T>) {
            for (const auto& e : field) {
                put(e);
            }
        } else {
            put(field);
        }
    }
};

struct Decoder {
    // Read cursor; the source must hold SNAPSHOT_BYTES bytes.
    const uint8_t* in;
    template <class T>
    void get(T& value)
    {
        if constexpr (sizeof(T) == 4) {
            // Converting the unsigned load back to T restores negative values: bytes FE FF read
            // into an int16 give 0xFFFE and then -2.
            value = static_cast<T>(load_le_u32(in, 0));
        } else if constexpr (sizeof(T) == 2) {
            value = static_cast<T>(load_le_u16(in, 0));
        } else {
            static_assert(sizeof(T) == 1);
            value = static_cast<T>(*in);
        }
        in += sizeof(T);
    }
    template <class T>
    void operator()(T& field)
    {
        if constexpr (std::is_array_v<T>) {
            for (auto& e : field) {
                get(e);
            }
        } else {
            get(field);
        }
    }
};

// Whether a roll angle, starting from its value at the previous call and turning at its rate
// (binary-angle units per 128 ticks) for this frame, passed ±32,768.
bool roll_wrapped_this_frame(int16_t previous, int32_t rate)
{
    // Widening to 64 bits keeps rate times frame_ticks from overflowing. For example, with
    // previous 32,000, rate 4,096 and frame_ticks 32, the product 131,072 shifted right by 7 gives
    // 1,024, and 33,024 > 32,767, so the roll wrapped. A negative rate shifts arithmetically, so
    // -4,096 gives -1,024.
    const int64_t predicted = previous + ((static_cast<int64_t>(rate) * frame_ticks) >> 7);
    return predicted > 32767 || predicted < -32768;
}

// Copies the first SNAPSHOT_SLOTS (16) ticks and coordinates of one table; each source array must
// hold at least 16 entries.
void copy_slots(uint32_t* ticks, int32_t* xs, int32_t* ys, int32_t* zs, const uint32_t* from_ticks,
                const int32_t* from_x, const int32_t* from_y, const int32_t* from_z)
{
    std::memcpy(ticks, from_ticks, SNAPSHOT_SLOTS * sizeof(uint32_t));
    std::memcpy(xs, from_x, SNAPSHOT_SLOTS * sizeof(int32_t));
    std::memcpy(ys, from_y, SNAPSHOT_SLOTS * sizeof(int32_t));
    std::memcpy(zs, from_z, SNAPSHOT_SLOTS * sizeof(int32_t));
}

void take_snapshot(FlightSnapshot& s, const bool wrapped[6])
{
    // Clearing each entry after copying it means a sound start is logged only in the next snapshot
    // taken.
    for (int i = 0; i < SOUND_LOG_ENTRIES; ++i) {
        s.sound_log[i] = slot_play_log[i];
        slot_play_log[i] = 0;
    }
    // Looping slots are then overwritten with their status at this moment, so a loop started and
    // stopped between two snapshots leaves no trace.
    for (int slot : LOOPING_SLOTS) {
        s.sound_log[slot] = get_slot_status(slot) == PLAY_LOOP ? PLAY_LOOP : 0;
    }
    // The radio flag is consumed like the play log, but radio_request_id is left as it is, so
    // radio_id repeats the last id in later snapshots whose flag is 0.
    s.sound_log[SFX_RADIO_CLIP] = radio_request_flag != 0 ? 1 : 0;
    radio_request_flag = 0;
    s.radio_id = radio_request_id;

    s.explosion_a_x = explosion_sound_sources[0][0];
    s.explosion_a_y = explosion_sound_sources[0][1];
    s.explosion_a_z = explosion_sound_sources[0][2];
    s.explosion_b_x = explosion_sound_sources[1][0];
    s.explosion_b_y = explosion_sound_sources[1][1];
    s.explosion_b_z = explosion_sound_sources[1][2];
    s.engine_pitch = engine_pitch_target.load();
    s.view = 8;   // VIEW_CHASE
    s.tick = game_ticks.load();
    s.locked_aircraft = locked_aircraft;
    s.sam_tick = sam_missile.launch_tick;
    s.sam_x = sam_missile.x;
    s.sam_y = sam_missile.y;
    s.sam_z = sam_missile.z;
    s.sam_pitch = sam_missile.pitch;
    s.sam_heading = sam_missile.heading;

    copy_slots(s.explosion_tick, s.explosion_x, s.explosion_y, s.explosion_z, explosion_slots.tick, explosion_slots.x,
               explosion_slots.y, explosion_slots.z);
    copy_slots(s.smoke_tick, s.smoke_x, s.smoke_y, s.smoke_z, smoke_slots.tick, smoke_slots.x, smoke_slots.y,
               smoke_slots.z);
    // Each puff array is copied at the snapshot's size of 512 entries; the ring's next index is
    // not recorded.
    std::memcpy(s.puff_tick, trail_puff_ring.birth_tick, sizeof s.puff_tick);
    std::memcpy(s.puff_colour, trail_puff_ring.colour, sizeof s.puff_colour);
    std::memcpy(s.puff_x, trail_puff_ring.x, sizeof s.puff_x);
    std::memcpy(s.puff_y, trail_puff_ring.y, sizeof s.puff_y);
    std::memcpy(s.puff_z, trail_puff_ring.z, sizeof s.puff_z);

    copy_slots(s.bomb_tick, s.bomb_x, s.bomb_y, s.bomb_z, bomb_slots.release_tick, bomb_slots.x, bomb_slots.y,
               bomb_slots.z);
    copy_slots(s.gun_tick, s.gun_x, s.gun_y, s.gun_z, gun_round_slots.fire_tick, gun_round_slots.x, gun_round_slots.y,
               gun_round_slots.z);
    copy_slots(s.rocket_tick, s.rocket_x, s.rocket_y, s.rocket_z, rocket_slots.fire_tick, rocket_slots.x,
               rocket_slots.y, rocket_slots.z);
    copy_slots(s.missile_tick, s.missile_x, s.missile_y, s.missile_z, player_missile_slots.launch_tick,
               player_missile_slots.x, player_missile_slots.y, player_missile_slots.z);
    copy_slots(s.chaff_tick, s.chaff_x, s.chaff_y, s.chaff_z, chaff_slots.tick, chaff_slots.x, chaff_slots.y,
               chaff_slots.z);
    copy_slots(s.flare_tick, s.flare_x, s.flare_y, s.flare_z, flare_slots.tick, flare_slots.x, flare_slots.y,
               flare_slots.z);
    for (int i = 0; i < SNAPSHOT_SLOTS; ++i) {
        s.rocket_pitch[i] = rocket_slots.pitch[i];
        s.rocket_heading[i] = rocket_slots.heading[i];
        s.missile_pitch[i] = player_missile_slots.pitch[i];
        s.missile_heading[i] = player_missile_slots.heading[i];
    }

    // wrapped uses record_flight_snapshot's indexing: 0 for the player, 1 + k for ai_aircraft[k].
    s.player_roll_wrapped = wrapped[0] ? 1 : 0;
    s.gear = gear_down;
    s.afterburner = afterburner_left;
    s.player_x = player_x;
    s.player_y = player_y;
    s.player_z = player_z;
    s.player_pitch = player_pitch;
    s.player_roll = player_roll;
    s.player_heading = player_heading;

    // SNAPSHOT_AIRCRAFT equals AI_AIRCRAFT_COUNT, as asserted in record_flight_snapshot, so every
    // computer-flown aircraft is copied.
    for (int k = 0; k < SNAPSHOT_AIRCRAFT; ++k) {
        const AiAircraftRecord& r = ai_aircraft[k];
        SnapshotAircraft& a = s.aircraft[k];
        a.active = r.active;
        a.low = r.low;
        a.afterburner = r.afterburner;
        a.roll_wrapped = wrapped[1 + k] ? 1 : 0;
        a.pitch = r.pitch;
        a.roll = r.roll;
        a.heading = r.heading;
        a.missile_pitch = r.missile.pitch;
        a.missile_heading = r.missile.heading;
        a.x = r.x;
        a.y = r.y;
        a.z = r.z;
        a.missile_x = r.missile.x;
        a.missile_y = r.missile.y;
        a.missile_z = r.missile.z;
        a.missile_tick = r.missile.launch_tick;
        a.hit_tick = r.hit_tick;
    }
}

}   // namespace

// Writes exactly SNAPSHOT_BYTES (11,436) bytes in file order, reserved bytes included.
void encode_snapshot(const FlightSnapshot& snapshot, uint8_t* bytes)
{
    Encoder e{bytes};
    visit_snapshot_fields(snapshot, e);
}

// Reads SNAPSHOT_BYTES bytes and overwrites every field of snapshot, reserved bytes too.
void decode_snapshot(const uint8_t* bytes, FlightSnapshot& snapshot)
{
    Decoder d{bytes};
    visit_snapshot_fields(snapshot, d);
}

void record_flight_snapshot()
{
    // The six-entry wrapped and previous_roll arrays assume one player plus exactly five
    // computer-flown aircraft.
    static_assert(AI_AIRCRAFT_COUNT == SNAPSHOT_AIRCRAFT);
    bool wrapped[6];
    bool any_wrapped = false;
    // previous_roll is updated on every call, whether or not a snapshot is stored, so each
    // prediction covers only the step since the last call.
    for (int i = 0; i < 6; ++i) {
        const int16_t roll = i == 0 ? player_roll : ai_aircraft[i - 1].roll;
        const int32_t rate = i == 0 ? roll_rate : ai_aircraft[i - 1].roll_rate;
        wrapped[i] = roll_wrapped_this_frame(previous_roll[i], rate);
        any_wrapped = any_wrapped || wrapped[i];
        previous_roll[i] = roll;
    }
    const uint32_t now = game_ticks.load();
    // A snapshot is due once now exceeds last_snapshot_tick + 64. With last 1,000, a now of 1,064
    // returns and a now of 1,065 stores. A predicted wrap stores one at once, whatever the
    // interval.
    if (!any_wrapped && last_snapshot_tick + SNAPSHOT_INTERVAL >= now) {
        return;
    }
    last_snapshot_tick = now;
    // The mask works because RECORDER_SLOTS is a power of two: slot 127 steps to 0, which sets
    // ring_wrapped, and the first snapshot after start steps from 0 to 1.
    newest_slot = (newest_slot + 1) & (RECORDER_SLOTS - 1);
    if (newest_slot == 0) {
        ring_wrapped = 1;
    }
    ring_file_snapshots = 0;   // the ring no longer holds a loaded file as it was
    // The slot's older snapshot is overwritten in full.
    take_snapshot(snapshot_ring[newest_slot], wrapped);
}

void start_flight_recorder()
{
    // Because the clock has just been taken, the call at the end stores a snapshot only if a roll
    // wrap is predicted or more than 64 ticks pass in between. Otherwise it only re-seeds
    // previous_roll, and slot 1 fills once the interval has passed.
    last_snapshot_tick = game_ticks.load();
    previous_roll[0] = player_roll;
    for (int i = 0; i < AI_AIRCRAFT_COUNT; ++i) {
        previous_roll[1 + i] = ai_aircraft[i].roll;
    }
    // Slots are not cleared: snapshots of an earlier flight stay until they are overwritten, and
    // ring_file_snapshots and last_playable are left as they are.
    newest_slot = 0;
    radio_request_flag = 0;
    ring_wrapped = 0;
    replay_active = 0;
    first_playable = 1;
    record_flight_snapshot();
}

void reset_flight_recorder()
{
    // All-zero slots read as free, since a tick of 0 marks a free slot.
    std::memset(snapshot_ring, 0, sizeof snapshot_ring);
    std::memset(&ring_file_last_snapshot, 0, sizeof ring_file_last_snapshot);
    ring_file_snapshots = 0;
    newest_slot = 0;
    ring_wrapped = 0;
    first_playable = 1;
    last_playable = 0;
    last_snapshot_tick = 0;
    for (int16_t& r : previous_roll) {
        r = 0;
    }
    radio_request_flag = 0;
    radio_request_id = 0;
}
