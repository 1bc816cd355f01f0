// The flight recorder: when snapshots are taken and where they go, the roll-wrap flags, the
// sound log and the radio entry, and what a snapshot copies from the flight.
#include "core/ai_aircraft.h"
#include "core/flight_loop.h"
#include "core/flight_model.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "core/weapon_records.h"
#include "render/camera_state.h"
#include "render/trail_puffs.h"
#include "replay/flight_recorder.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"
#include "tests/sound/sound_fixture.h"

namespace sound_test {
namespace {

constexpr uint32_t START = 40000;

class RecorderTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        reset_flight_recorder();
        reset_player_aircraft_state();
        reset_ai_aircraft();
        reset_weapon_records();
        reset_trail_puff_ring();
        reset_flight_shared_state();
        reset_sound_logic();
        reset_camera_state();
        frame_ticks = 8;
        game_ticks.store(START);
        start_flight_recorder();
    }

    // One frame: the clock moves on and the recorder runs.
    static void frame_at(uint32_t tick)
    {
        game_ticks.store(tick);
        record_flight_snapshot();
    }
};

}  // namespace

TEST_F(RecorderTest, TakesASnapshotOnceMoreThan64TicksHavePassedAndWrapsAfter128)
{
    EXPECT_EQ(newest_slot, 0);   // the call at the start took none
    frame_at(START + 64);
    EXPECT_EQ(newest_slot, 0);
    frame_at(START + 65);
    ASSERT_EQ(newest_slot, 1);
    EXPECT_EQ(snapshot_ring[1].tick, START + 65);
    EXPECT_EQ(snapshot_ring[1].view, VIEW_CHASE);
    EXPECT_EQ(snapshot_ring[0].tick, 0u);

    uint32_t t = START + 65;
    for (int n = 2; n <= 127; ++n) {
        t += 65;
        frame_at(t);
    }
    EXPECT_EQ(newest_slot, 127);
    EXPECT_EQ(ring_wrapped, 0);
    t += 65;
    frame_at(t);   // the 128th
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
        {0, 32000, 24576, true},     // 32,000 + 1,536
        {0, 32000, 12272, false},    // exactly 32,767
        {0, -32000, -12288, false},  // exactly -32,768
        {0, -32000, -12304, true},   // -32,769
        {3, 32000, 24576, true},
    };
    uint32_t t = START + 65;
    for (const Case& c : cases) {
        const int32_t slot_before = newest_slot;
        t += 1;   // far less than the interval
        if (c.aircraft == 0) {
            previous_roll[0] = c.previous;
            roll_rate = c.rate;
        } else {
            previous_roll[c.aircraft] = c.previous;
            ai_aircraft[c.aircraft - 1].roll_rate = c.rate;
        }
        frame_at(t);
        roll_rate = 0;
        for (AiAircraftRecord& a : ai_aircraft) {
            a.roll_rate = 0;
        }
        ASSERT_EQ(newest_slot != slot_before, c.wraps) << c.aircraft << " " << c.previous << " " << c.rate;
        if (!c.wraps) {
            continue;
        }
        const FlightSnapshot& s = snapshot_ring[newest_slot];
        EXPECT_EQ(s.player_roll_wrapped, c.aircraft == 0 ? 1 : 0);
        for (int k = 0; k < SNAPSHOT_AIRCRAFT; ++k) {
            EXPECT_EQ(s.aircraft[k].roll_wrapped, c.aircraft == k + 1 ? 1 : 0) << k;
        }
    }
    // The next snapshot carries the flags clear again, and previous_roll follows the roll.
    player_roll = 1234;
    frame_at(t + 65);
    EXPECT_EQ(snapshot_ring[newest_slot].player_roll_wrapped, 0);
    EXPECT_EQ(previous_roll[0], 1234);
}

TEST_F(RecorderTest, TheSoundLogKeepsStartsLoopsThatStillSoundAndTheRadioRequest)
{
    start_digital();
    play_sound_slot(SFX_HIT, PLAY_ONCE, 0, 255);
    play_sound_slot(SFX_HIT, PLAY_ONCE, 0, 255);        // twice: still 1
    play_sound_slot(SFX_GUN, PLAY_LOOP, 0, 255);        // still looping at the snapshot
    play_sound_slot(SFX_WARNING, PLAY_LOOP, 0, 255);    // started and stopped again
    stop_sound_slot(SFX_WARNING);
    play_sound_slot(SFX_AFTERBURNER, PLAY_LOOP, 0, 255);
    write_file(radio_clip_name(RADIO_COMPANY), Bytes(400, 128));
    reset_radio_messages();
    request_radio_message(RADIO_COMPANY);
    frame_at(START + 65);
    const FlightSnapshot& s = snapshot_ring[1];
    EXPECT_EQ(s.sound_log[SFX_HIT], PLAY_ONCE);
    EXPECT_EQ(s.sound_log[SFX_GUN], PLAY_LOOP);
    EXPECT_EQ(s.sound_log[SFX_WARNING], 0);
    EXPECT_EQ(s.sound_log[SFX_AFTERBURNER], PLAY_LOOP);
    EXPECT_EQ(s.sound_log[SFX_RADIO_CLIP], 1);
    EXPECT_EQ(s.radio_id, RADIO_COMPANY);
    EXPECT_EQ(radio_request_flag, 0);
    EXPECT_EQ(slot_play_log[SFX_HIT], 0);   // taken

    // The next snapshot: the gun still loops, nothing else was started, the radio id stays.
    frame_at(START + 130);
    const FlightSnapshot& n = snapshot_ring[2];
    EXPECT_EQ(n.sound_log[SFX_GUN], PLAY_LOOP);
    EXPECT_EQ(n.sound_log[SFX_HIT], 0);
    EXPECT_EQ(n.sound_log[SFX_AFTERBURNER], 0);
    EXPECT_EQ(n.sound_log[SFX_RADIO_CLIP], 0);
    EXPECT_EQ(n.radio_id, RADIO_COMPANY);
}

TEST_F(RecorderTest, WithoutDigitalSoundOnlyTheRadioEntryIsKept)
{
    play_sound_slot(SFX_HIT, PLAY_ONCE, 0, 255);
    slot_play_log[SFX_GUN] = PLAY_LOOP;   // even a stale entry of a loop slot
    radio_request_flag = 1;
    radio_request_id = 2;
    frame_at(START + 65);
    const FlightSnapshot& s = snapshot_ring[1];
    for (int i = 0; i < SOUND_LOG_ENTRIES; ++i) {
        EXPECT_EQ(s.sound_log[i], i == SFX_RADIO_CLIP ? 1 : 0) << i;
    }
}

TEST_F(RecorderTest, ASnapshotCopiesTheFlight)
{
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
    ai_aircraft[4].active = 1;
    ai_aircraft[4].afterburner = 50;
    ai_aircraft[4].low = 1;
    ai_aircraft[4].heading = 1111;
    ai_aircraft[4].hit_tick = START + 6;
    ai_aircraft[4].missile.launch_tick = START + 7;
    ai_aircraft[4].missile.z = -4444;
    frame_at(START + 65);
    const FlightSnapshot& s = snapshot_ring[1];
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

}  // namespace sound_test
