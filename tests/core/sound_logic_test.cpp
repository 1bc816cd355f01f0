// Positional sound: explosions by distance and side, slot alternation and re-levelling, the
// fly-by, and the engine pitch glide.
#include "core/ai_aircraft.h"
#include "core/player_state.h"
#include "core/sound_logic.h"
#include "render/camera_state.h"
#include "sound/mixer.h"
#include "sound/slots.h"
#include "sound/sound_system.h"
#include "tests/sound/sound_fixture.h"

namespace sound_test {
namespace {

class SoundLogicTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        reset_sound_logic();
        reset_camera_state();
        reset_ai_aircraft();
        reset_player_aircraft_state();
        // The camera at the origin looking north: right is +x.
        view_camera = ViewCamera{};
        view_camera.right[0] = 16384;
        view_camera.right_q10[0] = 1024;
        view_camera.forward[2] = 16384;
        view_camera.forward_q10[2] = 1024;
    }
    // The sound fixture leaves a fresh machine behind; it is stopped too.
    void TearDown() override
    {
        SoundTest::TearDown();
        machine_stop();
    }

    // The voice volumes a slot has after set_slot_volume_pan(slot, pan, volume).
    static std::pair<int16_t, int16_t> volumes_for(int slot, int32_t pan, int32_t volume)
    {
        set_slot_volume_pan(slot, pan, volume);
        return {mixer_voices[slot].left_volume, mixer_voices[slot].right_volume};
    }
    static std::pair<int16_t, int16_t> volumes_of(int slot)
    {
        return {mixer_voices[slot].left_volume, mixer_voices[slot].right_volume};
    }
};

}   // namespace

TEST_F(SoundLogicTest, ExplosionsAreHeardByDistanceAndSide)
{
    start_digital(true);
    struct Case {
        int32_t x, z, pan, volume;
    };
    const Case cases[] = {
        {0, 26400, 0, 128},      // 255 - 26,400 x 255 / 52,800
        {1000, 0, 127, 251},     // directly to the right
        {-500, 500, -89, 252},   // 707 ft
    };
    for (const Case& c : cases) {
        play_sound_at_position(c.x, 0, c.z);
        const int slot = explosion_slot_toggle == 1 ? SFX_EXPLOSION_1 : SFX_EXPLOSION_2;
        ASSERT_NE(get_slot_status(slot), 0) << c.x;
        update_positional_sounds();
        const auto heard = volumes_of(slot);
        EXPECT_EQ(heard, volumes_for(slot, c.pan, c.volume)) << c.x;
    }

    // Beyond 52,800 ft: silent, but the toggle flips, the source is stored and the play logged.
    stop_all_slots();
    const int32_t toggle = explosion_slot_toggle;
    slot_play_log[SFX_EXPLOSION_1] = slot_play_log[SFX_EXPLOSION_2] = 0;
    play_sound_at_position(0, 0, 60000);
    EXPECT_EQ(explosion_slot_toggle, 1 - toggle);
    const int far_slot = explosion_slot_toggle == 1 ? SFX_EXPLOSION_1 : SFX_EXPLOSION_2;
    EXPECT_EQ(get_slot_status(far_slot), 0);
    EXPECT_EQ(slot_play_log[far_slot], PLAY_ONCE);
    EXPECT_EQ(explosion_sound_sources[far_slot == SFX_EXPLOSION_1 ? 0 : 1][2], 60000);

    // Three in one frame: the third replaces the first.
    play_sound_at_position(0, 0, 100);
    play_sound_at_position(0, 0, 200);
    play_sound_at_position(0, 0, 300);
    EXPECT_EQ(explosion_sound_sources[explosion_slot_toggle == 1 ? 0 : 1][2], 300);
    EXPECT_EQ(explosion_sound_sources[explosion_slot_toggle == 1 ? 1 : 0][2], 200);

    // Re-levelled as the camera moves away: a negative volume is held at 0, still sounding.
    const int slot = explosion_slot_toggle == 1 ? SFX_EXPLOSION_1 : SFX_EXPLOSION_2;
    view_camera.z = -70000;
    update_positional_sounds();
    EXPECT_NE(get_slot_status(slot), 0);
    EXPECT_EQ(volumes_of(slot), (std::pair<int16_t, int16_t>{0, 0}));

    // Launch sounds alternate between the two missile slots.
    play_alternating_sound(0);
    EXPECT_NE(get_slot_status(SFX_MISSILE_2), 0);
    EXPECT_EQ(get_slot_status(SFX_MISSILE_1), 0);
    play_alternating_sound(0);
    EXPECT_NE(get_slot_status(SFX_MISSILE_1), 0);
    shutdown_sound_system();
}

TEST_F(SoundLogicTest, AFlyBySoundsOnceAsAnAircraftComesClose)
{
    start_digital(true);
    // Computer-flown aircraft 2, 2,000 ft ahead, flying south toward the camera.
    AiAircraftRecord& a = ai_aircraft[2];
    a.x = 0;
    a.z = 2000;
    a.heading = static_cast<int16_t>(0x8000);
    for (int32_t& d : flyby_previous_distance) {
        d = 3000;
    }
    player_x = 100000;   // the player far away
    a.active = 0;
    update_flyby_sound();
    EXPECT_EQ(get_slot_status(SFX_FLYBY), 0);   // inactive: never new

    flyby_previous_distance[2] = 3000;
    a.active = 1;
    update_flyby_sound();
    EXPECT_NE(get_slot_status(SFX_FLYBY), 0);
    EXPECT_EQ(flyby_source, 2);
    EXPECT_EQ(flyby_volume, 255);
    EXPECT_EQ(flyby_previous_distance[2], 2000);

    // Staying close does not sound again.
    stop_sound_slot(SFX_FLYBY);
    update_flyby_sound();
    EXPECT_EQ(get_slot_status(SFX_FLYBY), 0);

    // Of two new ones the louder (the one pointing straight at the camera) is chosen; a faint
    // one still plays at full volume.
    a.heading = static_cast<int16_t>(0x9000);
    AiAircraftRecord& b = ai_aircraft[3];
    b.active = 1;
    b.x = 1500;
    b.z = 0;
    b.heading = static_cast<int16_t>(0xC000);   // flying west, at the camera
    flyby_previous_distance[2] = flyby_previous_distance[3] = 3000;
    update_flyby_sound();
    EXPECT_EQ(flyby_source, 3);
    EXPECT_EQ(compute_engine_facing_loudness(0, 0, 2000, 0x8000, 0), 1 << 28);
    EXPECT_EQ(compute_engine_facing_loudness(0, 0, 2000, 0, 0), 0);
    EXPECT_GT(compute_engine_facing_loudness(0, 0, 2000, 0x4001, 0), 0);
    EXPECT_LT(compute_engine_facing_loudness(0, 0, 2000, 0x4001, 0), 1 << 16);
    stop_sound_slot(SFX_FLYBY);
    ai_aircraft[3].active = 0;
    a.heading = 0x4001;
    flyby_previous_distance[2] = 3000;
    update_flyby_sound();
    EXPECT_EQ(flyby_source, 2);
    EXPECT_EQ(flyby_volume, 255);
    shutdown_sound_system();
}

TEST_F(SoundLogicTest, EnginePitchGlidesAThirtySecondOfTheGapAtLeast256)
{
    start_digital();
    play_sound_slot(SFX_ENGINE, PLAY_LOOP, 0, 255);
    struct Case {
        int32_t voice, target, delta;
    };
    const Case cases[] = {
        {0x10000, 0x14000, 0x200}, {0x10200, 0x14000, 0x1F0}, {0x10000, 0x10000 + 32 * 256 - 1, 256},
        {0x10000, 0x10001, 0},     {0x10000, 0x1001F, 0},     {0x10000, 0x10000, 0},
        {0x10000, 0x0FFFF, -256},  {0x10000, 0x0FFE1, -256},  {0x14000, 0x10000, -0x200},
    };
    for (const Case& c : cases) {
        set_slot_pitch(SFX_ENGINE, static_cast<uint32_t>(c.voice));
        engine_pitch = c.voice;
        engine_pitch_target = c.target;
        glide_engine_pitch();
        EXPECT_EQ(engine_pitch_delta.load(), c.delta) << std::hex << c.target;
        EXPECT_EQ(get_slot_pitch(SFX_ENGINE), static_cast<uint32_t>(c.voice + c.delta)) << std::hex << c.target;
    }
    // With the output off nothing accumulates.
    set_digital_output_mode(OUTPUT_OFF);
    engine_pitch = 0x10000;
    engine_pitch_target = 0x20000;
    glide_engine_pitch();
    EXPECT_EQ(engine_pitch.load(), 0x10000);
    shutdown_sound_system();
}

}   // namespace sound_test
