// The sounds of a replay: silence in every state but play, the recorded sounds once as the
// replay enters an interval, the loops by view, each explosion at its own place, the
// afterburner from the recording only, the touchdown and the radio calls.
#include <cstdint>

#include "core/config.h"
#include "core/player_state.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "core/weapon_records.h"
#include "render/camera_state.h"
#include "replay/flight_recorder.h"
#include "replay/replay_state.h"
#include "replay/world_rebuild.h"
#include "sound/mixer.h"
#include "sound/slots.h"
#include "tests/replay/replay_reset.h"
#include "tests/sound/sound_fixture.h"

namespace sound_test {
namespace {

class ReplaySoundsTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        start_digital(true);
        reset_replayed_state();
        for (int s = 1; s <= 3; ++s) {
            snapshot_ring[s].tick = 1000 + 100 * static_cast<uint32_t>(s);
        }
        playback_state = PLAYBACK_PLAY;
        view_mode = VIEW_CHASE;
        engine_sound_on = 0;
        view_camera = ViewCamera{};
        view_camera.right[0] = 16384;
        view_camera.right_q10[0] = 1024;
        view_camera.forward[2] = 16384;
        view_camera.forward_q10[2] = 1024;
    }
    void TearDown() override
    {
        reset_replayed_state();
        SoundTest::TearDown();
    }
    // The ring and the replay's words, the sound logic, the view, the aircraft, the lock, the
    // radio and the engine setting.
    static void reset_replayed_state()
    {
        reset_replay_globals();
        reset_sound_logic();
        reset_camera_state();
        reset_player_aircraft_state();
        reset_weapon_records();
        reset_radio_messages();
        reset_config_defaults();
    }
    static int32_t* log_of(int s) { return snapshot_ring[s].sound_log; }
    static bool sounding(int slot) { return get_slot_status(slot) != 0; }
};

}   // namespace

TEST_F(ReplaySoundsTest, RecordedSoundsPlayOnceAsPlayEntersAnIntervalAndNeverWhileStopped)
{
    log_of(2)[SFX_HIT] = 1;
    log_of(2)[SFX_MISSILE_1] = 1;
    log_of(3)[SFX_GEAR] = 1;
    // Paused: silence, and the interval under way counts as heard.
    play_sound_slot(SFX_FLAPS, PLAY_ONCE, 0, 255);
    playback_state = PLAYBACK_PAUSE;
    play_replay_sounds(1, 2);
    EXPECT_FALSE(sounding(SFX_FLAPS));
    EXPECT_EQ(last_sound_snapshot, 1);
    playback_state = PLAYBACK_PLAY;
    play_replay_sounds(1, 2);
    EXPECT_FALSE(sounding(SFX_HIT));
    // The next interval plays what its end snapshot recorded, once.
    play_replay_sounds(2, 3);
    EXPECT_TRUE(sounding(SFX_GEAR));
    stop_sound_slot(SFX_GEAR);
    play_replay_sounds(2, 3);
    EXPECT_FALSE(sounding(SFX_GEAR));
    // Back in the first interval from elsewhere: its sounds play.
    play_replay_sounds(1, 2);
    EXPECT_TRUE(sounding(SFX_HIT));
    EXPECT_TRUE(sounding(SFX_MISSILE_1));
}

TEST_F(ReplaySoundsTest, LoopsFollowTheRecordingInTheOutsideViewsAndStopElsewhere)
{
    log_of(2)[SFX_GUN] = PLAY_LOOP;
    log_of(2)[SFX_MISSILE_2] = 1;
    log_of(2)[SFX_HIT] = 1;
    play_sound_slot(SFX_WARNING, PLAY_LOOP, 0, 255);   // not in the recording: stopped
    play_replay_sounds(1, 2);
    EXPECT_EQ(get_slot_status(SFX_GUN), PLAY_LOOP);
    EXPECT_FALSE(sounding(SFX_WARNING));
    EXPECT_TRUE(sounding(SFX_MISSILE_2));

    stop_all_slots();
    view_mode = VIEW_TOWER;
    play_sound_slot(SFX_LOCK_TONE, PLAY_LOOP, 0, 255);
    play_replay_sounds(2, 3);
    play_replay_sounds(1, 2);
    EXPECT_FALSE(sounding(SFX_GUN));
    EXPECT_FALSE(sounding(SFX_LOCK_TONE));
    EXPECT_FALSE(sounding(SFX_MISSILE_2));
    EXPECT_TRUE(sounding(SFX_HIT));   // heard in every view
}

TEST_F(ReplaySoundsTest, TheEngineAndAfterburnerFollowTheRecordingAndTheView)
{
    engine_sound_on = 1;
    snapshot_ring[2].engine_pitch = 110000;
    afterburner_left = 0;      // the recorded (restored) flag
    afterburner_right = 100;   // left over from the flight: not heard
    play_replay_sounds(1, 2);
    EXPECT_EQ(get_slot_status(SFX_ENGINE), PLAY_LOOP);
    EXPECT_EQ(engine_pitch_target.load(), 110000);
    EXPECT_FALSE(sounding(SFX_AFTERBURNER));
    afterburner_left = 100;
    play_replay_sounds(2, 3);
    EXPECT_EQ(get_slot_status(SFX_AFTERBURNER), PLAY_LOOP);
    view_mode = VIEW_REPLAY_FREE_CAMERA;
    play_replay_sounds(1, 2);
    EXPECT_FALSE(sounding(SFX_AFTERBURNER));
    EXPECT_FALSE(sounding(SFX_ENGINE));
}

TEST_F(ReplaySoundsTest, EachExplosionIsHeardWhereItHappened)
{
    FlightSnapshot& b = snapshot_ring[2];
    b.explosion_a_x = 3000;    // SFX_EXPLOSION_1's source
    b.explosion_b_x = -3000;   // SFX_EXPLOSION_2's source
    b.sound_log[SFX_EXPLOSION_1] = 1;
    play_replay_sounds(1, 2);
    const int index = explosion_slot_toggle == 1 ? 0 : 1;
    EXPECT_EQ(explosion_sound_sources[index][0], 3000);
    b.sound_log[SFX_EXPLOSION_1] = 0;
    b.sound_log[SFX_EXPLOSION_2] = 1;
    play_replay_sounds(2, 3);
    play_replay_sounds(1, 2);
    const int next = explosion_slot_toggle == 1 ? 0 : 1;
    EXPECT_EQ(explosion_sound_sources[next][0], -3000);
}

// A recording's explosion places far outside the world are bounded like its other places
// before the sound's distance and side are worked out from them.
TEST_F(ReplaySoundsTest, ExplosionPlacesOutOfRangeAreBounded)
{
    FlightSnapshot& b = snapshot_ring[2];
    b.explosion_a_x = INT32_MAX;
    b.explosion_a_y = INT32_MIN;
    b.explosion_a_z = INT32_MAX;
    b.sound_log[SFX_EXPLOSION_1] = 1;
    play_replay_sounds(1, 2);
    const int index = explosion_slot_toggle == 1 ? 0 : 1;
    EXPECT_EQ(explosion_sound_sources[index][0], REPLAY_POSITION_LIMIT);
    EXPECT_EQ(explosion_sound_sources[index][1], -REPLAY_POSITION_LIMIT);
    EXPECT_EQ(explosion_sound_sources[index][2], REPLAY_POSITION_LIMIT);
    b.sound_log[SFX_EXPLOSION_1] = 0;
    b.explosion_b_x = INT32_MIN;
    b.sound_log[SFX_EXPLOSION_2] = 1;
    play_replay_sounds(2, 3);
    play_replay_sounds(1, 2);
    const int next = explosion_slot_toggle == 1 ? 0 : 1;
    EXPECT_EQ(explosion_sound_sources[next][0], -REPLAY_POSITION_LIMIT);
}

TEST_F(ReplaySoundsTest, ATouchdownAtTheCameraIsCentredAndTheRadioTakesOnlyItsOwnLines)
{
    log_of(2)[SFX_TOUCHDOWN] = 1;
    player_x = player_y = player_z = 0;   // the camera on the aircraft
    play_replay_sounds(1, 2);
    ASSERT_TRUE(sounding(SFX_TOUCHDOWN));
    EXPECT_EQ(mixer_voices[SFX_TOUCHDOWN].left_volume, mixer_voices[SFX_TOUCHDOWN].right_volume);
    // Nearer is louder, and it sounds from the side it is on.
    struct Case {
        int32_t x, z, pan, volume;
    };
    const Case cases[] = {
        {4096, 0, 127, 128},       // 4,096 ft to the right: half the distance, half as loud
        {-2000, 3000, -70, 143},   // 3,605 ft away, 2,000 ft to the left
    };
    for (const Case& c : cases) {
        stop_all_slots();
        play_sound_slot(SFX_TOUCHDOWN, PLAY_ONCE, c.pan, c.volume);
        const int16_t left = mixer_voices[SFX_TOUCHDOWN].left_volume;
        const int16_t right = mixer_voices[SFX_TOUCHDOWN].right_volume;
        stop_all_slots();
        player_x = c.x;
        player_z = c.z;
        play_replay_sounds(2, 3);
        play_replay_sounds(1, 2);
        EXPECT_EQ(mixer_voices[SFX_TOUCHDOWN].left_volume, left) << c.x;
        EXPECT_EQ(mixer_voices[SFX_TOUCHDOWN].right_volume, right) << c.x;
    }
    // Beyond 8,192 ft it is not heard.
    stop_all_slots();
    player_x = 0;
    player_z = 8192;
    play_replay_sounds(2, 3);
    play_replay_sounds(1, 2);
    EXPECT_FALSE(sounding(SFX_TOUCHDOWN));

    write_file(radio_clip_name(RADIO_COMPANY), Bytes(400, 128));
    log_of(2)[SFX_RADIO_CLIP] = 1;
    for (int32_t id : {3, 99, -1}) {   // no clip, out of the table
        snapshot_ring[2].radio_id = id;
        play_replay_sounds(2, 3);
        play_replay_sounds(1, 2);
        EXPECT_EQ(radio_queue.current, 0) << id;
    }
    snapshot_ring[2].radio_id = RADIO_COMPANY;
    play_replay_sounds(2, 3);
    play_replay_sounds(1, 2);
    EXPECT_EQ(radio_queue.current, RADIO_COMPANY);
}

}   // namespace sound_test
