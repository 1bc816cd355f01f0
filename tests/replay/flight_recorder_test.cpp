// The flight recorder: when snapshots are taken and where they go, the roll-wrap flags, the
// sound log and the radio entry, what a snapshot copies from the flight, and the snapshot
// layout (every field at its byte offset in the file bytes, and back).
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <type_traits>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/flight_model.h"
#include "core/frame_time.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "core/weapon_records.h"
#include "render/camera_state.h"
#include "render/trail_puffs.h"
#include "replay/flight_recorder.h"
#include "replay/replay_state.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"
#include "tests/replay/replay_reset.h"
#include "tests/sound/sound_fixture.h"

namespace sound_test {
namespace {

// The clock value at which every test starts the recorder; the first snapshot interval in the
// tests below is counted from it.
constexpr uint32_t START = 40000;

// Runs on the sound fixture, so sound slots and digital sound can be driven from the tests, and
// every test begins with cleared recorder, flight, radio and camera state.
class RecorderTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // Clearing comes before start_flight_recorder, so the recorder starts on an empty ring
        // with newest_slot 0 and ring_wrapped 0.
        reset_recorded_state();
        // Eight ticks per frame feeds the roll prediction: a rate of 24,576 turns (24,576 × 8) >>
        // 7 = 1,536 in one frame.
        frame_ticks = 8;
        game_ticks.store(START);
        // Called with the clock at START, it takes no snapshot itself; the next one needs more
        // than 64 ticks past START.
        start_flight_recorder();
    }
    void TearDown() override
    {
        // The recorder and flight state are globals, so they are cleared again to keep one test's
        // values out of the next.
        reset_recorded_state();
        SoundTest::TearDown();
    }
    // The ring and what a snapshot copies (and the recorder's own sound and radio words).
    static void reset_recorded_state()
    {
        // Each reset covers a group of globals that a snapshot reads or the recorder writes.
        reset_replay_globals();
        reset_player_aircraft_state();
        reset_ai_aircraft();
        reset_weapon_records();
        reset_trail_puff_ring();
        reset_flight_shared_state();
        reset_sound_logic();
        reset_radio_messages();
        reset_camera_state();
    }

    // One frame: the clock moves on and the recorder runs.
    static void frame_at(uint32_t tick)
    {
        // The tick is stored first because the recorder reads the clock both to decide whether a
        // snapshot is due and to stamp it.
        game_ticks.store(tick);
        record_flight_snapshot();
    }
};

}   // namespace

TEST_F(RecorderTest, TakesASnapshotOnceMoreThan64TicksHavePassedAndWrapsAfter128)
{
    EXPECT_EQ(newest_slot, 0);   // the call at the start took none
    frame_at(START + 64);
    // 64 ticks are not enough: the gap must exceed 64.
    EXPECT_EQ(newest_slot, 0);
    frame_at(START + 65);
    ASSERT_EQ(newest_slot, 1);
    // The first snapshot of a flight goes to slot 1; slot 0 keeps tick 0 until the ring wraps.
    EXPECT_EQ(snapshot_ring[1].tick, START + 65);
    // With the camera state reset, the recorded view is VIEW_CHASE.
    EXPECT_EQ(snapshot_ring[1].view, VIEW_CHASE);
    EXPECT_EQ(snapshot_ring[0].tick, 0u);

    uint32_t t = START + 65;
    // 126 more snapshots, each 65 ticks after the last, fill slots 2 to 127.
    for (int n = 2; n <= 127; ++n) {
        t += 65;
        frame_at(t);
    }
    EXPECT_EQ(newest_slot, 127);
    EXPECT_EQ(ring_wrapped, 0);
    t += 65;
    frame_at(t);   // the 128th
    // The 128th snapshot goes back to slot 0 and sets ring_wrapped.
    EXPECT_EQ(newest_slot, 0);
    EXPECT_EQ(ring_wrapped, 1);
    EXPECT_EQ(snapshot_ring[0].tick, t);
    t += 65;
    frame_at(t);   // replaces the oldest, the first of the flight
    EXPECT_EQ(newest_slot, 1);
    EXPECT_EQ(snapshot_ring[1].tick, t);
}

TEST_F(RecorderTest, ARollThatWrapsForcesASnapshotFlaggedForThatAircraftOnly)
{
    // A regular snapshot first, so that any later change of newest_slot can only come from a
    // forced snapshot.
    frame_at(START + 65);
    ASSERT_EQ(newest_slot, 1);
    // (rate x 8 ticks) >> 7 = predicted turn this frame.
    struct Case {
        int aircraft;   // 0 the player, 1..5 the computer-flown aircraft 0..4
        int16_t previous;
        int32_t rate;
        bool wraps;
    };
    const Case cases[] = {
        {0, 32000, 24576, true},      // 32,000 + 1,536
        {0, 32000, 12272, false},     // exactly 32,767
        {0, -32000, -12288, false},   // exactly -32,768
        {0, -32000, -12304, true},    // -32,769
        {3, 32000, 24576, true},
    };
    uint32_t t = START + 65;
    for (const Case& c : cases) {
        const int32_t slot_before = newest_slot;
        t += 1;   // far less than the interval
        // The player's previous roll is previous_roll[0]; computer-flown aircraft i keeps it in
        // previous_roll[i + 1] and its rate in ai_aircraft[i].
        if (c.aircraft == 0) {
            previous_roll[0] = c.previous;
            roll_rate = c.rate;
        } else {
            previous_roll[c.aircraft] = c.previous;
            ai_aircraft[c.aircraft - 1].roll_rate = c.rate;
        }
        frame_at(t);
        // Rates are cleared after each frame so the next case predicts a turn only for its own
        // aircraft.
        roll_rate = 0;
        for (AiAircraftRecord& a : ai_aircraft) {
            a.roll_rate = 0;
        }
        // A change of newest_slot means a snapshot was forced; it must happen exactly for the
        // cases whose predicted roll passes 32,767 or -32,768.
        ASSERT_EQ(newest_slot != slot_before, c.wraps) << c.aircraft << " " << c.previous << " " << c.rate;
        if (!c.wraps) {
            continue;
        }
        const FlightSnapshot& s = snapshot_ring[newest_slot];
        // Only the aircraft whose roll wraps is flagged; the others, the player included, read 0.
        EXPECT_EQ(s.player_roll_wrapped, c.aircraft == 0 ? 1 : 0);
        for (int k = 0; k < SNAPSHOT_AIRCRAFT; ++k) {
            EXPECT_EQ(s.aircraft[k].roll_wrapped, c.aircraft == k + 1 ? 1 : 0) << k;
        }
    }
    // The next snapshot carries the flags clear again, and previous_roll follows the roll.
    player_roll = 1234;
    // 65 ticks later a regular snapshot is due; it must not carry the earlier flags, and
    // previous_roll[0] now holds the player's roll of 1,234.
    frame_at(t + 65);
    EXPECT_EQ(snapshot_ring[newest_slot].player_roll_wrapped, 0);
    EXPECT_EQ(previous_roll[0], 1234);
}

TEST_F(RecorderTest, TheSoundLogKeepsStartsLoopsThatStillSoundAndTheRadioRequest)
{
    // The sound log is filled only once digital sound has started; the next test shows what is
    // kept without it.
    start_digital();
    play_sound_slot(SFX_HIT, PLAY_ONCE, 0, 255);
    play_sound_slot(SFX_HIT, PLAY_ONCE, 0, 255);       // twice: still 1
    play_sound_slot(SFX_GUN, PLAY_LOOP, 0, 255);       // still looping at the snapshot
    play_sound_slot(SFX_WARNING, PLAY_LOOP, 0, 255);   // started and stopped again
    stop_sound_slot(SFX_WARNING);
    play_sound_slot(SFX_AFTERBURNER, PLAY_LOOP, 0, 255);
    // A 400-byte clip file for RADIO_COMPANY is written before the radio state is cleared and the
    // message requested.
    write_file(radio_clip_name(RADIO_COMPANY), Bytes(400, 128));
    reset_radio_messages();
    request_radio_message(RADIO_COMPANY);
    frame_at(START + 65);
    const FlightSnapshot& s = snapshot_ring[1];
    // A start is logged as its play mode, not as a count, so two starts of SFX_HIT still read
    // PLAY_ONCE.
    EXPECT_EQ(s.sound_log[SFX_HIT], PLAY_ONCE);
    EXPECT_EQ(s.sound_log[SFX_GUN], PLAY_LOOP);
    // A loop stopped before the snapshot leaves 0.
    EXPECT_EQ(s.sound_log[SFX_WARNING], 0);
    EXPECT_EQ(s.sound_log[SFX_AFTERBURNER], PLAY_LOOP);
    // The radio request shows as 1 in the SFX_RADIO_CLIP entry, and taking it clears
    // radio_request_flag.
    EXPECT_EQ(s.sound_log[SFX_RADIO_CLIP], 1);
    EXPECT_EQ(s.radio_id, RADIO_COMPANY);
    EXPECT_EQ(radio_request_flag, 0);
    // Taking the entry clears it in slot_play_log, so the same start is not logged again in the
    // next snapshot (n.sound_log[SFX_HIT] is 0 below).
    EXPECT_EQ(slot_play_log[SFX_HIT], 0);   // taken

    // The next snapshot: the gun still loops, nothing else was started, the radio id stays.
    frame_at(START + 130);
    const FlightSnapshot& n = snapshot_ring[2];
    // The gun is logged again because its loop still sounds, while SFX_AFTERBURNER, PLAY_LOOP in
    // the first snapshot, reads 0 here.
    EXPECT_EQ(n.sound_log[SFX_GUN], PLAY_LOOP);
    EXPECT_EQ(n.sound_log[SFX_HIT], 0);
    EXPECT_EQ(n.sound_log[SFX_AFTERBURNER], 0);
    EXPECT_EQ(n.sound_log[SFX_RADIO_CLIP], 0);
    // The radio id is copied again, while the clip entry was set only in the snapshot that took
    // the request.
    EXPECT_EQ(n.radio_id, RADIO_COMPANY);
}

TEST_F(RecorderTest, WithoutDigitalSoundOnlyTheRadioEntryIsKept)
{
    // With no start_digital, neither a fresh start nor a PLAY_LOOP entry left in slot_play_log
    // reaches the snapshot.
    play_sound_slot(SFX_HIT, PLAY_ONCE, 0, 255);
    slot_play_log[SFX_GUN] = PLAY_LOOP;   // even a stale entry of a loop slot
    // The request is raised directly through the flag and id, with no clip file written.
    radio_request_flag = 1;
    radio_request_id = 2;
    frame_at(START + 65);
    const FlightSnapshot& s = snapshot_ring[1];
    for (int i = 0; i < SOUND_LOG_ENTRIES; ++i) {
        // Every entry but SFX_RADIO_CLIP must be 0.
        EXPECT_EQ(s.sound_log[i], i == SFX_RADIO_CLIP ? 1 : 0) << i;
    }
}

TEST_F(RecorderTest, ASnapshotCopiesTheFlight)
{
    // Each global gets its own value, so a field copied from the wrong source shows.
    player_x = 1000;
    player_y = -2000;
    player_z = 3000;
    player_pitch = 11;
    player_roll = -22;
    player_heading = 33;
    gear_down = 1;
    afterburner_left = 100;
    locked_aircraft = 3;
    engine_pitch_target = 123456;
    sam_missile.launch_tick = START + 10;
    sam_missile.x = 5;
    sam_missile.heading = -7;
    // The first index picks the source, 0 for A and 1 for B; the second picks the axis, 0 for x
    // and 2 for z.
    explosion_sound_sources[0][0] = 41;   // SFX_EXPLOSION_1: source A
    explosion_sound_sources[1][2] = 42;   // SFX_EXPLOSION_2: source B
    bomb_slots.release_tick[3] = START + 1;
    bomb_slots.y[3] = -77;
    gun_round_slots.fire_tick[15] = START + 2;
    rocket_slots.heading[4] = 999;
    player_missile_slots.pitch[5] = -998;
    flare_slots.z[6] = 66;
    chaff_slots.tick[7] = START + 3;
    smoke_slots.x[8] = 88;
    explosion_slots.tick[9] = START + 4;
    trail_puff_ring.birth_tick[511] = START + 5;
    trail_puff_ring.colour[511] = 56;
    // ai_aircraft[4] maps to s.aircraft[4], with none of the shift by one that previous_roll has.
    ai_aircraft[4].active = 1;
    ai_aircraft[4].afterburner = 50;
    ai_aircraft[4].low = 1;
    ai_aircraft[4].heading = 1111;
    ai_aircraft[4].hit_tick = START + 6;
    ai_aircraft[4].missile.launch_tick = START + 7;
    ai_aircraft[4].missile.z = -4444;
    frame_at(START + 65);
    const FlightSnapshot& s = snapshot_ring[1];
    // The snapshot is stamped with the clock of the frame that took it, START + 65.
    EXPECT_EQ(s.tick, START + 65);
    EXPECT_EQ(s.player_x, 1000);
    EXPECT_EQ(s.player_y, -2000);
    EXPECT_EQ(s.player_z, 3000);
    EXPECT_EQ(s.player_pitch, 11);
    EXPECT_EQ(s.player_roll, -22);
    EXPECT_EQ(s.player_heading, 33);
    EXPECT_EQ(s.gear, 1);
    EXPECT_EQ(s.afterburner, 100);
    EXPECT_EQ(s.locked_aircraft, 3);
    EXPECT_EQ(s.engine_pitch, 123456);
    EXPECT_EQ(s.sam_tick, START + 10);
    EXPECT_EQ(s.sam_x, 5);
    EXPECT_EQ(s.sam_heading, -7);
    EXPECT_EQ(s.explosion_a_x, 41);
    EXPECT_EQ(s.explosion_b_z, 42);
    EXPECT_EQ(s.bomb_tick[3], START + 1);
    EXPECT_EQ(s.bomb_y[3], -77);
    EXPECT_EQ(s.gun_tick[15], START + 2);
    EXPECT_EQ(s.rocket_heading[4], 999);
    EXPECT_EQ(s.missile_pitch[5], -998);
    EXPECT_EQ(s.flare_z[6], 66);
    EXPECT_EQ(s.chaff_tick[7], START + 3);
    EXPECT_EQ(s.smoke_x[8], 88);
    EXPECT_EQ(s.explosion_tick[9], START + 4);
    EXPECT_EQ(s.puff_tick[511], START + 5);
    EXPECT_EQ(s.puff_colour[511], 56);
    const SnapshotAircraft& a = s.aircraft[4];
    EXPECT_EQ(a.active, 1);
    EXPECT_EQ(a.afterburner, 50);
    EXPECT_EQ(a.low, 1);
    EXPECT_EQ(a.heading, 1111);
    EXPECT_EQ(a.hit_tick, START + 6);
    EXPECT_EQ(a.missile_tick, START + 7);
    EXPECT_EQ(a.missile_z, -4444);
}

}   // namespace sound_test

namespace {

// A field of the layout: its byte offset, element width and element count, and where it lies
// in the structure.
struct Field {
    const char* name;
    size_t offset;
    int width;
    int count;
    // Returns the address of the field's first element inside the snapshot passed in.
    std::function<void*(FlightSnapshot&)> at;
};

// Width and count come from the member's type: an int32_t[16] member gives width 4 and count 16, a
// scalar gives count 1.
template <class T>
Field field(const char* name, size_t offset, T FlightSnapshot::*member)
{
    using Element = std::remove_all_extents_t<T>;
    return Field{name, offset, static_cast<int>(sizeof(Element)), static_cast<int>(sizeof(T) / sizeof(Element)),
                 [member](FlightSnapshot& s) -> void* { return &(s.*member); }};
}
// #member gives each Field the member's own spelling as its name, which the failure messages
// print.
#define FIELD(name, offset, member) field(#member, offset, &FlightSnapshot::member)

std::vector<Field> snapshot_fields()
{
    // Offsets rise in file order; the gaps between them are the reserved bytes at 124 to 152,
    // 11,114 to 11,120 and 11,124 to 11,136.
    std::vector<Field> f = {
        FIELD(tick, 0, tick),
        FIELD(view, 4, view),
        FIELD(look_pitch, 8, look_pitch),
        FIELD(look_yaw, 10, look_yaw),
        FIELD(camera_x, 12, camera_x),
        FIELD(camera_y, 16, camera_y),
        FIELD(camera_z, 20, camera_z),
        FIELD(sound_log, 24, sound_log),
        FIELD(explosion_b_x, 152, explosion_b_x),
        FIELD(explosion_a_x, 156, explosion_a_x),
        FIELD(explosion_b_y, 160, explosion_b_y),
        FIELD(explosion_a_y, 164, explosion_a_y),
        FIELD(explosion_b_z, 168, explosion_b_z),
        FIELD(explosion_a_z, 172, explosion_a_z),
        FIELD(radio_id, 176, radio_id),
        FIELD(engine_pitch, 180, engine_pitch),
        FIELD(locked_aircraft, 184, locked_aircraft),
        FIELD(sam_tick, 188, sam_tick),
        FIELD(sam_x, 192, sam_x),
        FIELD(sam_y, 196, sam_y),
        FIELD(sam_z, 200, sam_z),
        FIELD(sam_pitch, 204, sam_pitch),
        FIELD(sam_heading, 206, sam_heading),
        FIELD(explosion_tick, 208, explosion_tick),
        FIELD(smoke_tick, 272, smoke_tick),
        FIELD(explosion_x, 336, explosion_x),
        FIELD(explosion_y, 400, explosion_y),
        FIELD(explosion_z, 464, explosion_z),
        FIELD(smoke_x, 528, smoke_x),
        FIELD(smoke_y, 592, smoke_y),
        FIELD(smoke_z, 656, smoke_z),
        FIELD(puff_tick, 720, puff_tick),
        FIELD(puff_colour, 2768, puff_colour),
        FIELD(puff_x, 3280, puff_x),
        FIELD(puff_y, 5328, puff_y),
        FIELD(puff_z, 7376, puff_z),
        FIELD(gear, 9424, gear),
        FIELD(afterburner, 9428, afterburner),
        FIELD(bomb_tick, 9432, bomb_tick),
        FIELD(gun_tick, 9496, gun_tick),
        FIELD(rocket_tick, 9560, rocket_tick),
        FIELD(missile_tick, 9624, missile_tick),
        FIELD(chaff_tick, 9688, chaff_tick),
        FIELD(flare_tick, 9752, flare_tick),
        FIELD(player_x, 9816, player_x),
        FIELD(player_y, 9820, player_y),
        FIELD(player_z, 9824, player_z),
        FIELD(bomb_x, 9828, bomb_x),
        FIELD(bomb_y, 9892, bomb_y),
        FIELD(bomb_z, 9956, bomb_z),
        FIELD(gun_x, 10020, gun_x),
        FIELD(gun_y, 10084, gun_y),
        FIELD(gun_z, 10148, gun_z),
        FIELD(rocket_x, 10212, rocket_x),
        FIELD(rocket_y, 10276, rocket_y),
        FIELD(rocket_z, 10340, rocket_z),
        FIELD(missile_x, 10404, missile_x),
        FIELD(missile_y, 10468, missile_y),
        FIELD(missile_z, 10532, missile_z),
        FIELD(chaff_x, 10596, chaff_x),
        FIELD(chaff_y, 10660, chaff_y),
        FIELD(chaff_z, 10724, chaff_z),
        FIELD(flare_x, 10788, flare_x),
        FIELD(flare_y, 10852, flare_y),
        FIELD(flare_z, 10916, flare_z),
        FIELD(player_pitch, 10980, player_pitch),
        FIELD(player_roll, 10982, player_roll),
        FIELD(player_heading, 10984, player_heading),
        FIELD(rocket_pitch, 10986, rocket_pitch),
        FIELD(rocket_heading, 11018, rocket_heading),
        FIELD(missile_pitch, 11050, missile_pitch),
        FIELD(missile_heading, 11082, missile_heading),
        FIELD(player_roll_wrapped, 11120, player_roll_wrapped),
    };
    // The five aircraft, 60 bytes each from 11,136.
    struct AircraftField {
        const char* name;
        size_t offset;
        int width;
        std::function<void*(SnapshotAircraft&)> at;
    };
    // Offsets within one 60-byte aircraft record; bytes 26 and 27 are left out as reserved.
    const AircraftField aircraft_fields[] = {
        {"active", 0, 4, [](SnapshotAircraft& a) -> void* { return &a.active; }},
        {"low", 4, 4, [](SnapshotAircraft& a) -> void* { return &a.low; }},
        {"afterburner", 8, 4, [](SnapshotAircraft& a) -> void* { return &a.afterburner; }},
        {"roll_wrapped", 12, 4, [](SnapshotAircraft& a) -> void* { return &a.roll_wrapped; }},
        {"pitch", 16, 2, [](SnapshotAircraft& a) -> void* { return &a.pitch; }},
        {"roll", 18, 2, [](SnapshotAircraft& a) -> void* { return &a.roll; }},
        {"heading", 20, 2, [](SnapshotAircraft& a) -> void* { return &a.heading; }},
        {"missile_pitch", 22, 2, [](SnapshotAircraft& a) -> void* { return &a.missile_pitch; }},
        {"missile_heading", 24, 2, [](SnapshotAircraft& a) -> void* { return &a.missile_heading; }},
        {"x", 28, 4, [](SnapshotAircraft& a) -> void* { return &a.x; }},
        {"y", 32, 4, [](SnapshotAircraft& a) -> void* { return &a.y; }},
        {"z", 36, 4, [](SnapshotAircraft& a) -> void* { return &a.z; }},
        {"missile_x", 40, 4, [](SnapshotAircraft& a) -> void* { return &a.missile_x; }},
        {"missile_y", 44, 4, [](SnapshotAircraft& a) -> void* { return &a.missile_y; }},
        {"missile_z", 48, 4, [](SnapshotAircraft& a) -> void* { return &a.missile_z; }},
        {"missile_tick", 52, 4, [](SnapshotAircraft& a) -> void* { return &a.missile_tick; }},
        {"hit_tick", 56, 4, [](SnapshotAircraft& a) -> void* { return &a.hit_tick; }},
    };
    // Appended after the top-level fields, so element numbers run on; aircraft k's field lies at
    // 11,136 + 60k plus its own offset, e.g. aircraft 2's hit_tick at 11,136 + 120 + 56 = 11,312.
    for (int k = 0; k < SNAPSHOT_AIRCRAFT; ++k) {
        for (const AircraftField& a : aircraft_fields) {
            // The accessor and k are copied into the lambda, since a and the loop variable are
            // gone by the time it is called.
            auto at = a.at;
            f.push_back(Field{a.name, 11136 + 60 * static_cast<size_t>(k) + a.offset, a.width, 1,
                              [at, k](FlightSnapshot& s) { return at(s.aircraft[k]); }});
        }
    }
    return f;
}

// A value whose bytes differ from those of every other element: the element's running number
// in the high bits, a marker in the low byte.
uint32_t sentinel(uint32_t element) { return 0x80000000u | (element << 8) | 0xA5u; }

}   // namespace

TEST(SnapshotLayout, EveryFieldLiesAtItsOffsetAndComesBackUnchanged)
{
    // Static keeps the two large snapshot structures off the test's stack.
    static FlightSnapshot original, decoded;
    // Zeroing first gives every byte not written below, the reserved ones included, a known value
    // for the final memcmp.
    std::memset(&original, 0, sizeof original);
    const std::vector<Field> fields = snapshot_fields();
    uint32_t element = 1;
    for (const Field& f : fields) {
        // Elements are numbered from 1 in field order, and each gets the first f.width bytes of
        // its sentinel.
        auto* base = static_cast<uint8_t*>(f.at(original));
        for (int i = 0; i < f.count; ++i, ++element) {
            const uint32_t v = sentinel(element);
            std::memcpy(base + static_cast<size_t>(i) * f.width, &v, static_cast<size_t>(f.width));
        }
    }
    // Reserved bytes travel too.
    original.reserved_124[27] = 0x3C;
    // Like reserved_124[27], this marker in the first byte of the 12-byte block at 11,124 must
    // reach its file offset and come back.
    original.reserved_11124[0] = 0x3D;

    static uint8_t bytes[SNAPSHOT_BYTES];
    // encode_snapshot writes the file image into bytes; the loop then rebuilds the same sentinel
    // sequence and checks every byte.
    encode_snapshot(original, bytes);
    // Restarting at 1 regenerates the same numbers in the same field order.
    element = 1;
    size_t covered = 0;
    for (const Field& f : fields) {
        for (int i = 0; i < f.count; ++i, ++element) {
            const uint32_t v = sentinel(element);
            const size_t at = f.offset + static_cast<size_t>(i) * f.width;
            for (int b = 0; b < f.width; ++b) {
                // The file holds each element least significant byte first: an element numbered 3
                // has sentinel 0x800003A5 and shows as A5 03 00 80, or as A5 03 in a 2-byte field.
                ASSERT_EQ(bytes[at + b], static_cast<uint8_t>(v >> (8 * b))) << f.name << "[" << i << "] byte " << b;
            }
        }
        // The covered total is checked against the snapshot size less the reserved bytes.
        covered += static_cast<size_t>(f.width) * f.count;
    }
    // Byte 151 is reserved_124[27], at 124 + 27.
    EXPECT_EQ(bytes[124 + 27], 0x3C);
    EXPECT_EQ(bytes[11124], 0x3D);
    // Everything but the 48 reserved bytes (28 + 6 + 12 + 2 in each of the five aircraft).
    EXPECT_EQ(covered, static_cast<size_t>(SNAPSHOT_BYTES - 28 - 6 - 12 - 2 * 5));

    // Filling the target with 0xEE makes any byte that decode_snapshot leaves unwritten differ
    // from the zeroed original.
    std::memset(&decoded, 0xEE, sizeof decoded);
    decode_snapshot(bytes, decoded);
    // The whole structure must match, reserved bytes included.
    EXPECT_EQ(std::memcmp(&decoded, &original, sizeof original), 0);
}
