// The software mixer (resampling, wrapping, summing, the lock) and the effect slots on it
// (volume and pan, the output modes, the status rules).
#include "core/sound_logic.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/sound_drivers.h"
#include "sound/drivers.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/slots.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"
#include "tests/sound/sound_fixture.h"

namespace sound_test {
namespace {

// The block the mixer posted last, read through its DriverPlayRequest.
const uint8_t* posted_block()
{
    // The play request starts with a real-mode far pointer: the offset, then the segment. That
    // pointer is turned into a linear address as segment × 16 + offset.
    uint32_t request = mixer.request;
    uint32_t offset = peek16(request);
    uint32_t segment = peek16(request + 2);
    return linear_to_host(segment * 16 + offset, MIXER_BLOCK_SAMPLES);
}

int16_t matrix_cell(uint32_t row, uint32_t column)
{
    // The entries are signed 16-bit, one row per output sample. In stereo, the rows alternate left
    // and right.
    return static_cast<int16_t>(peek16(mixer.matrix + MIX_ROW_STRIDE * row + 2 * column));
}

// Shows what the mixer stores for sample s at a given volume: s is centred on 128, scaled, then
// shifted down 4. For example, s = 0 at volume 255 gives -128 × 255 >> 4 = -2,040, and s = 255
// gives 2,024.
int16_t table_value(int s, int volume) { return static_cast<int16_t>(((s - 128) * volume) >> 4); }

class MixerTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        start_digital();
        // The first blocks after start-up: leave the driver's queue empty again.
        machine_wait_ns(300'000'000);
        stop_all_slots();
    }
    void TearDown() override
    {
        shutdown_sound_system();
        SoundTest::TearDown();
    }

    // Runs one mixer tick with a block due (the driver is given time to drain first).
    void mix_one_block()
    {
        // Waits until the driver clears its pending flag, so the tick below finds a block due.
        // Exactly one block must then be posted.
        sound_drivers_device(machine_now_ns() + 1'000'000'000);
        uint32_t posted = sound_drivers_digital_status().blocks_posted;
        while (peek16(mixer.pending_flag_address) != 0) {
            machine_poll();
        }
        mixer_tick();
        ASSERT_EQ(sound_drivers_digital_status().blocks_posted, posted + 1);
    }
};

TEST_F(MixerTest, SilenceAndSingleVoiceExtremes)
{
    mix_one_block();
    const uint8_t* block = posted_block();
    for (uint32_t i = 0; i < MIXER_BLOCK_SAMPLES; ++i) {
        // With no voice playing, every byte of the block is the silent level 128.
        ASSERT_EQ(block[i], 128) << i;
    }
    static uint8_t zeros[2048];
    static uint8_t full[2048];
    std::memset(zeros, 0, sizeof zeros);
    std::memset(full, 255, sizeof full);
    struct Case {
        const uint8_t* sample;
        uint8_t expected;
    };
    // The extremes are not symmetric: table_value gives -2,040 and +2,024. An all-0 sample reaches
    // 0, but an all-255 sample only 254.
    for (const Case& c : {Case{zeros, 0}, Case{full, 254}}) {
        // The arguments that follow the sample are length, one-shot flag, volume, pan, a 16.16
        // step (0x10000 is 1.0) and the voice number.
        start_voice(c.sample, sizeof zeros, 0, 255, 0, 0x10000, 27);
        mix_one_block();
        block = posted_block();
        EXPECT_EQ(block[0], c.expected);
        EXPECT_EQ(block[1023], c.expected);
        stop_voice(27);
    }
}

TEST_F(MixerTest, LoopingSampleWrapsWithinTheBlock)
{
    static uint8_t sample[1000];
    for (int i = 0; i < 1000; ++i) {
        sample[i] = static_cast<uint8_t>(i % 253);
    }
    start_voice(sample, 1000, 0, 255, 0, 0x10000, 26);
    mix_one_block();
    for (uint32_t row = 0; row < 1000; ++row) {
        ASSERT_EQ(matrix_cell(row, 0), table_value(sample[row], 255)) << row;
    }
    // The 1,000-byte loop wraps inside the block: rows 1000..1023 replay bytes 0..23, leaving the
    // position at 24.
    for (uint32_t row = 1000; row < 1024; ++row) {
        ASSERT_EQ(matrix_cell(row, 0), table_value(sample[row - 1000], 255)) << row;
    }
    EXPECT_EQ(get_voice_position(26), 24u);
    mix_one_block();
    EXPECT_EQ(matrix_cell(0, 0), table_value(sample[24], 255));
    EXPECT_EQ(is_voice_active(26), 1);
}

TEST_F(MixerTest, OneShotEndsAndLeavesTheMixSet)
{
    static uint8_t sample[100];
    for (int i = 0; i < 100; ++i) {
        sample[i] = static_cast<uint8_t>(50 + i);
    }
    start_voice(sample, 100, 1, 200, 0, 0x10000, 25);
    // The active-voice entry holds the voice number plus one.
    EXPECT_EQ(active_voices[25], 26);
    mix_one_block();
    for (uint32_t row = 0; row < 100; ++row) {
        ASSERT_EQ(matrix_cell(row, 0), table_value(sample[row], 200)) << row;
    }
    // After the 100 bytes, the ended one-shot adds 0 for the rest of the block.
    for (uint32_t row = 100; row < 1024; ++row) {
        ASSERT_EQ(matrix_cell(row, 0), 0) << row;
    }
    EXPECT_EQ(is_voice_active(25), 0);
    // The voice is inactive but still in the mix set. It is removed only at the next tick, which
    // also drops the count by one.
    EXPECT_EQ(active_voices[25], 26);
    int16_t count = active_voice_count;
    mix_one_block();
    EXPECT_EQ(active_voices[25], 0);
    EXPECT_EQ(active_voice_count, count - 1);
}

TEST_F(MixerTest, StepAboveOneSkipsSourceBytes)
{
    static uint8_t sample[4096];
    for (int i = 0; i < 4096; ++i) {
        sample[i] = static_cast<uint8_t>(i * 7);
    }
    // 0x18000 is a step of 1.5, so row r reads byte floor(r × 1.5): 0, 1, 3, 4, 6, 7, 9.
    start_voice(sample, sizeof sample, 0, 255, 0, 0x18000, 28);
    mix_one_block();
    const int expected_source[] = {0, 1, 3, 4, 6, 7, 9};
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(matrix_cell(static_cast<uint32_t>(row), 0), table_value(sample[expected_source[row]], 255)) << row;
    }
    // The fraction is dropped at the end of the block: 1,024 steps of 1.5 from 0.
    EXPECT_EQ(get_voice_position(28), 1536u);
    // A step below 1.0 plays at 1.0.
    start_voice(sample, sizeof sample, 0, 255, 0, 0x8000, 28);
    mix_one_block();
    EXPECT_EQ(get_voice_position(28), 1024u);
}

TEST_F(MixerTest, SixteenBitSumsWrapBeforeClamping)
{
    static uint8_t zeros[4096];
    std::memset(zeros, 0, sizeof zeros);
    struct Case {
        int voices;
        uint8_t expected;
    };
    // Each voice adds -2,040: 16 voices still fit 16 bits (-32,640); 17 wrap to +30,856.
    const Case cases[] = {{1, 0}, {2, 0}, {16, 0}, {17, 255}, {30, 255}};
    for (const Case& c : cases) {
        // Every voice but 0 is stopped, then a block is mixed so that they leave the mix set
        // before the case starts.
        for (int v = 1; v < MIXER_VOICE_COUNT; ++v) {
            stop_voice(v);
        }
        mix_one_block();
        for (int v = 1; v <= c.voices && v < MIXER_VOICE_COUNT; ++v) {
            start_voice(zeros, sizeof zeros, 0, 255, 0, 0x10000, v);
        }
        // For 30 voices, voice 0 joins as well.
        if (c.voices == 30) {
            start_voice(zeros, sizeof zeros, 0, 255, 0, 0x10000, 0);
        }
        mix_one_block();
        EXPECT_EQ(posted_block()[5], c.expected) << c.voices;
    }
}

TEST_F(MixerTest, StereoWritesLeftAndRightRows)
{
    shutdown_sound_system();
    reset_everything();
    start_digital(true);
    EXPECT_EQ(digital_output_mode, OUTPUT_STEREO);
    machine_wait_ns(300'000'000);
    static uint8_t sample[600];
    for (int i = 0; i < 600; ++i) {
        sample[i] = static_cast<uint8_t>(i);
    }
    // Pan -64 keeps the left at 255 and scales the right to 255 × 64 / 128 = 127.
    start_voice(sample, 600, 1, 255, -64, 0x10000, 29);
    EXPECT_EQ(mixer_voices[29].left_volume, 255);
    EXPECT_EQ(mixer_voices[29].right_volume, 127);
    mix_one_block();
    for (uint32_t frame = 0; frame < 512; ++frame) {
        ASSERT_EQ(matrix_cell(2 * frame, 0), table_value(sample[frame], 255)) << frame;
        ASSERT_EQ(matrix_cell(2 * frame + 1, 0), table_value(sample[frame], 127)) << frame;
    }
    // 600 bytes are enough for the 512 stereo frames, so the position ends at 512.
    EXPECT_EQ(get_voice_position(29), 512u);
}

TEST_F(MixerTest, HeldLockSkipsMixingButNotTheClock)
{
    static uint8_t sample[4096] = {};
    start_voice(sample, sizeof sample, 0, 255, 0, 0x10000, 25);
    sound_drivers_device(machine_now_ns() + 1'000'000'000);
    uint32_t posted = sound_drivers_digital_status().blocks_posted;
    // With the lock held, the tick still counts game time, but it posts nothing and leaves the
    // voice where it is.
    uint32_t ticks = game_ticks.load();
    mixer_lock.lock();
    mixer_tick();
    mixer_tick();
    mixer_lock.unlock();
    EXPECT_EQ(game_ticks.load(), ticks + 2);
    EXPECT_EQ(sound_drivers_digital_status().blocks_posted, posted);
    EXPECT_EQ(get_voice_position(25), 0u);
    // The block that was due is mixed at the next tick.
    mixer_tick();
    EXPECT_EQ(sound_drivers_digital_status().blocks_posted, posted + 1);
}

TEST_F(MixerTest, StoppedMixerForgetsItsBlock)
{
    // Stopping frees the mixer's block.
    stop_mixer_output();
    EXPECT_EQ(mixer.ready.load(), 0);
    EXPECT_EQ(mixer.block, 0u);
    EXPECT_EQ(conventional_block_table.count, 2);   // the driver and the vector service
    uint32_t ticks = game_ticks.load();
    // Game ticks go on without a mixer block.
    mixer_tick();
    EXPECT_EQ(game_ticks.load(), ticks + 1);
    stop_mixer_output();   // a second stop frees nothing
    EXPECT_EQ(conventional_block_table.count, 2);
    // Restarting allocates the block again.
    EXPECT_EQ(restart_mixer(), 1);
    EXPECT_EQ(conventional_block_table.count, 3);
}

TEST_F(MixerTest, EmptyClipNeverStarts)
{
    static uint8_t sample[16] = {};
    // A zero-length voice never starts. The slot with length 0 stays silent too.
    start_voice(sample, 0, 1, 255, 0, 0x10000, 25);
    EXPECT_EQ(is_voice_active(25), 0);
    sound_slots[SFX_HIT].length = 0;
    play_sound_slot(SFX_HIT, PLAY_ONCE, 0, 255);
    EXPECT_EQ(get_slot_status(SFX_HIT), 0);
}

// A voice number out of range changes no voice and reads as a silent voice.
TEST_F(MixerTest, VoiceNumbersOutOfRangeAreIgnored)
{
    static uint8_t sample[16] = {};
    // Voices at both ends of the range are started, so any stray write from the out-of-range calls
    // would show on them.
    start_voice(sample, 16, 0, 255, 0, 0x10000, 0);
    start_voice(sample, 16, 0, 255, 0, 0x10000, MIXER_VOICE_COUNT - 1);
    for (const int voice : {-1, MIXER_VOICE_COUNT}) {
        set_voice_pitch_locked(voice, 7);
        set_voice_left_volume_locked(voice, 9);
        stop_voice(voice);
        EXPECT_EQ(is_voice_active(voice), 0) << voice;
        EXPECT_EQ(get_voice_pitch_locked(voice), 0u) << voice;
    }
    for (const int voice : {0, MIXER_VOICE_COUNT - 1}) {
        EXPECT_EQ(is_voice_active(voice), 1) << voice;
        EXPECT_EQ(get_voice_pitch_locked(voice), 0x10000u) << voice;
    }
}

// ---- slots ------------------------------------------------------------------------------------

TEST_F(MixerTest, VolumeAndPanFollowTheOutputMode)
{
    struct Case {
        int32_t mode;
        int32_t pan;
        int32_t volume;
        uint16_t base;
        int16_t left;
        int16_t right;
    };
    // The stereo cases fit volume × base / 255, with the pan then reducing the far side by (128 −
    // |pan|) / 128. For example, 100 × 128 / 255 = 50 on both sides, and pan 127 leaves 255 / 128
    // = 1 on the left. In swapped mode the sides trade places, and in mono the pan is ignored.
    const Case cases[] = {
        {OUTPUT_STEREO, 0, 255, 255, 255, 255},
        {OUTPUT_STEREO, -128, 255, 255, 255, 0},
        {OUTPUT_STEREO, 127, 255, 255, 1, 255},
        {OUTPUT_STEREO, 200, 255, 255, 1, 255},   // pan clamped to 127
        {OUTPUT_STEREO, -64, 200, 255, 200, 100},
        {OUTPUT_STEREO, 0, 300, 128, 128, 128},   // volume clamped to 255, then the base
        {OUTPUT_STEREO, 0, 100, 128, 50, 50},
        {OUTPUT_STEREO_SWAPPED, -128, 255, 255, 0, 255},
        {OUTPUT_MONO, 64, 255, 255, 255, 255},
        {OUTPUT_MONO, -64, 255, 255, 255, 255},
    };
    sound_drivers_set_digital_accepts_stereo(true);
    for (const Case& c : cases) {
        ASSERT_EQ(set_digital_output_mode(c.mode), 1) << c.mode;
        set_slot_base_volume(SFX_GEAR, c.base);
        play_sound_slot(SFX_GEAR, PLAY_ONCE, c.pan, c.volume);
        EXPECT_EQ(mixer_voices[SFX_GEAR].left_volume, c.left) << c.mode << " pan " << c.pan << " vol " << c.volume;
        EXPECT_EQ(mixer_voices[SFX_GEAR].right_volume, c.right) << c.mode << " pan " << c.pan << " vol " << c.volume;
    }
    // Re-levelling uses the master volume, not the slot's base.
    set_digital_output_mode(OUTPUT_STEREO);
    set_master_sfx_volume(128);
    set_slot_base_volume(SFX_GEAR, 10);
    play_sound_slot(SFX_GEAR, PLAY_LOOP, 0, 255);
    // Re-levelling with the master volume 128 gives 255 × 128 / 255 = 128 on the left. The slot's
    // base of 10 plays no part.
    set_slot_volume_pan(SFX_GEAR, -128, 255);
    EXPECT_EQ(mixer_voices[SFX_GEAR].left_volume, 128);
    EXPECT_EQ(mixer_voices[SFX_GEAR].right_volume, 0);
    // Setting the master volume clamps it to 255 and also sets the slots' base volume, as
    // SFX_FLAPS shows.
    set_master_sfx_volume(999);
    EXPECT_EQ(master_sfx_volume, 255);
    EXPECT_EQ(sound_slots[SFX_FLAPS].base_volume, 255);
}

TEST_F(MixerTest, SilentPlaysAreStillLogged)
{
    slot_play_log[SFX_CRASH] = 0;
    // At volume 0 the play is logged but no voice starts.
    play_sound_slot(SFX_CRASH, PLAY_LOOP, 0, 0);
    EXPECT_EQ(slot_play_log[SFX_CRASH], PLAY_LOOP);
    EXPECT_EQ(get_slot_status(SFX_CRASH), 0);
    play_sound_slot(SFX_CRASH, 5, 0, 255);   // any mode but once loops
    EXPECT_EQ(get_slot_status(SFX_CRASH), PLAY_LOOP);
    play_sound_slot(SFX_CRASH, PLAY_ONCE, 0, 255);
    EXPECT_EQ(get_slot_status(SFX_CRASH), PLAY_ONCE);
}

TEST_F(MixerTest, StoppingSlotsSparesTheMusicStream)
{
    static uint8_t ring[4096] = {};
    start_voice(ring, sizeof ring, 0, 255, 0, 0x10000, SFX_MOD_STREAM);
    play_sound_slot(SFX_WARNING, PLAY_LOOP, 0, 255);
    play_sound_slot(SFX_FLYBY, PLAY_ONCE, 0, 255);
    // The stream slot cannot be stopped through the slot calls, including stop_all_slots below.
    // Stopping looping slots leaves one-shots playing.
    stop_sound_slot(SFX_MOD_STREAM);
    EXPECT_EQ(get_slot_status(SFX_MOD_STREAM), PLAY_LOOP);
    stop_looping_slots();
    EXPECT_EQ(get_slot_status(SFX_WARNING), 0);
    EXPECT_EQ(get_slot_status(SFX_FLYBY), PLAY_ONCE);
    stop_all_slots();
    EXPECT_EQ(get_slot_status(SFX_FLYBY), 0);
    EXPECT_EQ(get_slot_status(SFX_MOD_STREAM), PLAY_LOOP);
}

TEST_F(MixerTest, OutputModeChangesAndRefusals)
{
    play_sound_slot(SFX_WARNING, PLAY_LOOP, 0, 255);
    // The driver refuses stereo here: the mode falls back to mono.
    sound_drivers_set_digital_accepts_stereo(false);
    EXPECT_EQ(set_digital_output_mode(OUTPUT_STEREO), 0);
    EXPECT_EQ(digital_output_mode, OUTPUT_MONO);
    EXPECT_EQ(mixer.channels, 1);
    EXPECT_EQ(get_slot_status(SFX_WARNING), 0);   // a mode change silences every slot
    EXPECT_EQ(mixer.running.load(), 1);
    // An unknown mode returns 0 but is still stored as the mode.
    EXPECT_EQ(set_digital_output_mode(9), 0);
    EXPECT_EQ(digital_output_mode, 9);
    // Output off: effects do nothing, the mixer keeps running in mono.
    EXPECT_EQ(set_digital_output_mode(OUTPUT_OFF), 1);
    play_sound_slot(SFX_WARNING, PLAY_LOOP, 0, 255);
    EXPECT_EQ(get_slot_status(SFX_WARNING), 0);
    EXPECT_EQ(slot_play_log[SFX_WARNING], PLAY_LOOP);   // the earlier play
    // With output off, pitch changes are ignored too.
    uint32_t before = get_slot_pitch(SFX_ENGINE);
    set_slot_pitch(SFX_ENGINE, 0x20000);
    EXPECT_EQ(get_slot_pitch(SFX_ENGINE), before);
    EXPECT_EQ(mixer.running.load(), 1);
    EXPECT_EQ(mixer.channels, 1);
}

TEST_F(SoundTest, TimerOnlySoundMakesEveryEffectCallHarmless)
{
    write_config(SOUND_TYPE_TIMER_ONLY);
    ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
    // Every call is a no-op here. Status and log stay 0, the pitch reads 1.0, stereo is refused,
    // and no module plays.
    play_sound_slot(SFX_ENGINE, PLAY_LOOP, 0, 255);
    set_slot_volume_pan(SFX_ENGINE, 10, 10);
    set_slot_pitch(SFX_ENGINE, 0x30000);
    stop_all_slots();
    stop_looping_slots();
    reload_sound_slot("missing.raw", SFX_VOICE_CLIP);
    EXPECT_EQ(get_slot_status(SFX_ENGINE), 0);
    EXPECT_EQ(slot_play_log[SFX_ENGINE], 0);
    EXPECT_EQ(get_slot_pitch(SFX_ENGINE), 0x10000u);
    EXPECT_EQ(set_digital_output_mode(OUTPUT_STEREO), 0);
    play_mod_music("KICKIN.MOD");
    EXPECT_EQ(mod_music.playing, 0);
    shutdown_sound_system();
}

TEST_F(MixerTest, EngineGlideRunsInsideTheTickWithoutDeadlock)
{
    play_sound_slot(SFX_ENGINE, PLAY_LOOP, 0, 255);
    // Each tick moves the engine pitch 1/32 of the remaining distance toward the target: 0x4000 >>
    // 5 = 0x200, then 0x3E00 >> 5 = 0x1F0.
    engine_pitch = 0x10000;
    engine_pitch_target = 0x14000;
    mix_one_block();
    EXPECT_EQ(get_slot_pitch(SFX_ENGINE), 0x10200u);
    mix_one_block();
    EXPECT_EQ(get_slot_pitch(SFX_ENGINE), 0x103F0u);
    // The globals are put back so that no glide carries into later tests.
    engine_pitch = engine_pitch_target = 0x10000;
}

}   // namespace
}   // namespace sound_test
