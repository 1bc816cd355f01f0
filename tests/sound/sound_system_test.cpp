// DRIVERS.CFG, the start-up paths, the game clock's rates and BIOS chaining in virtual time,
// and the restore of the timer and vectors on every way out.
#include <sys/stat.h>

#include <string>

#include "platform/dpmi.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/sound_drivers.h"
#include "platform/timer.h"
#include "sound/drivers.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/slots.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"
#include "tests/sound/sound_fixture.h"

namespace sound_test {
namespace {

// Converts seconds of machine time to nanoseconds, e.g. 0.5 gives 500,000,000.
uint64_t seconds(double s) { return static_cast<uint64_t>(s * 1e9); }

TEST_F(SoundTest, DriversCfgDecidesWhetherSoundIsConfigured)
{
    struct Case {
        const char* what;
        Bytes file;   // empty with missing = true: no file
        bool missing;
        int expected;
        int32_t type_after;
    };
    // These are one byte over and one byte under the eight-byte layout; both must be refused.
    Bytes nine = le32_pair(1, 1);
    nine.push_back(0);
    Bytes seven = le32_pair(1, 1);
    seven.pop_back();
    const Case cases[] = {
        {"missing", {}, true, 0, 0},
        {"9 bytes", nine, false, 0, 0},
        {"7 bytes", seven, false, 0, 0},
        {"type 0", le32_pair(0, 1), false, 0, 0},
        {"second value 0", le32_pair(2, 0), false, 0, 0},
        {"timer-only", le32_pair(1, 1), false, 1, SOUND_TYPE_TIMER_ONLY},
        {"unknown type runs the clock alone", le32_pair(7, 3), false, 1, SOUND_TYPE_TIMER_ONLY},
        {"negative type", le32_pair(-2, 1), false, 1, SOUND_TYPE_TIMER_ONLY},
    };
    // The file is removed before each case so that the "missing" case really has no file; removing
    // a file that is absent is harmless.
    for (const Case& c : cases) {
        reset_everything();
        std::remove("DRIVERS.CFG");
        if (!c.missing) {
            write_file("DRIVERS.CFG", c.file);
        }
        EXPECT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), c.expected) << c.what;
        if (c.expected == 0) {
            EXPECT_EQ(sound_initialised, 0) << c.what;
            // Unconfigured sound must leave the clock interrupt with the BIOS handler and the
            // timer at its default divisor.
            EXPECT_EQ(dos_get_vector(8), bios_clock_handler) << c.what;
            EXPECT_EQ(pit_divisor(), 65536u) << c.what;
        } else {
            EXPECT_EQ(sound_type, c.type_after) << c.what;
            // Every configured case in this table ends up timer-only, so each one expects the
            // timer-only divisor.
            EXPECT_EQ(pit_divisor(), TIMER_ONLY_DIVISOR) << c.what;
            shutdown_sound_system();
        }
    }
}

// A sound type that is neither known one runs the game clock alone, and one line names the file
// and the value, since the game is then silent; the known types say nothing.
TEST_F(SoundTest, AnUnknownSoundTypeIsNamed)
{
    for (int32_t type : {7, -2, 1}) {
        reset_everything();
        write_file("DRIVERS.CFG", le32_pair(type, 1));
        // Uses gtest's internal capture so the exact message text can be compared; type 1 is the
        // timer-only type and must print nothing.
        testing::internal::CaptureStderr();
        EXPECT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), type == 1
                                                              ? ""
                                                              : "DRIVERS.CFG: sound type " + std::to_string(type) +
                                                                    " is unknown; the game runs without sound\n");
        shutdown_sound_system();
    }
}

// The set-up is only read: a write-protected DRIVERS.CFG, as in an install the player cannot
// write to, configures the sound as well as any.
TEST_F(SoundTest, WriteProtectedDriversCfgIsRead)
{
    write_config(SOUND_TYPE_TIMER_ONLY);
    // Mode 0444 makes the file read-only for everyone, so an open for writing would fail.
    ASSERT_EQ(chmod("DRIVERS.CFG", 0444), 0);
    EXPECT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
    EXPECT_EQ(sound_type, SOUND_TYPE_TIMER_ONLY);
    shutdown_sound_system();
}

TEST_F(SoundTest, TimerOnlyCountsAndChainsEverySeventhTick)
{
    write_config(SOUND_TYPE_TIMER_ONLY);
    ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
    // 1,193,182 Hz / 9,362 gives about 127.449 interrupts a second; chaining every seventh gives
    // about 18.2 Hz, the BIOS rate.
    EXPECT_EQ(pit_divisor(), 9362u);
    uint32_t bios_before = bios_tick_count();
    uint64_t irq_before = pit_irq_count();
    // Polling one interrupt at a time stops at exactly 2,100, so 2,100 / 7 gives exactly 300 BIOS
    // ticks.
    while (pit_irq_count() - irq_before < 7 * 300) {
        machine_poll();
    }
    EXPECT_EQ(game_ticks.load(), 7u * 300u);
    EXPECT_EQ(bios_tick_count() - bios_before, 300u);
    // 127.449 ticks a second.
    uint32_t ticks_before = game_ticks.load();
    machine_wait_ns(seconds(10));
    EXPECT_NEAR((game_ticks.load() - ticks_before) / 10.0, 127.449, 0.11);
    shutdown_sound_system();
    expect_machine_restored();
}

TEST_F(SoundTest, DigitalHookChainsToBiosAtItsAverageRate)
{
    start_digital();
    // 1,193,182 / 9,321 gives about 128.01 Hz. Chaining on average once per 65,536 / 9,321, about
    // 7.03 interrupts, keeps the BIOS at its rate.
    EXPECT_EQ(pit_divisor(), 9321u);
    EXPECT_EQ(dos_get_vector(8), timer_irq_handler);
    uint32_t bios_before = bios_tick_count();
    uint32_t ticks_before = game_ticks.load();
    uint64_t irq_before = pit_irq_count();
    // Each one-second wait adds about 128 interrupts, fewer than the 200 margin. The loop
    // therefore switches to single polls before it can pass 65,536, and the counts compared below
    // come out exact: 9,321 chains after 65,536 interrupts.
    while (pit_irq_count() - irq_before < 65536) {
        machine_wait_ns(seconds(1));
        if (65536 - (pit_irq_count() - irq_before) < 200) {
            while (pit_irq_count() - irq_before < 65536) {
                machine_poll();
            }
        }
    }
    EXPECT_EQ(game_ticks.load() - ticks_before, 65536u);
    EXPECT_EQ(bios_tick_count() - bios_before, 9321u);
    shutdown_sound_system();
    expect_machine_restored();
}

TEST_F(SoundTest, DigitalWithoutDriverFileFallsBackToTimerOnly)
{
    write_drivers();
    // With the digital driver file gone, start-up still succeeds as timer-only, and playing a slot
    // neither starts it nor logs it.
    std::remove("SOUNDRV.COM");
    write_clips();
    write_config(SOUND_TYPE_DIGITAL);
    ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
    EXPECT_EQ(sound_type, SOUND_TYPE_TIMER_ONLY);
    EXPECT_EQ(pit_divisor(), 9362u);
    play_sound_slot(SFX_SELECT, PLAY_ONCE, 0, 255);
    EXPECT_EQ(get_slot_status(SFX_SELECT), 0);
    EXPECT_EQ(slot_play_log[SFX_SELECT], 0);
    shutdown_sound_system();
    expect_machine_restored();
}

TEST_F(SoundTest, MixerWithoutConventionalMemoryStillRunsTheClock)
{
    write_drivers();
    write_clips();
    write_config(SOUND_TYPE_DIGITAL);
    // Room for the driver images but not for the mixer's block.
    dpmi_set_dos_memory_limit(200);
    ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
    EXPECT_EQ(sound_type, SOUND_TYPE_DIGITAL);
    EXPECT_EQ(mixer.running.load(), 0);
    EXPECT_EQ(pit_divisor(), 9321u);
    uint32_t before = game_ticks.load();
    machine_wait_ns(seconds(10));
    // Without its block the mixer does not run, yet the clock keeps the digital divisor's rate of
    // about 128.01 ticks a second.
    EXPECT_NEAR((game_ticks.load() - before) / 10.0, 128.01, 0.11);
    // Nothing can end a voice now: every slot reads silent, so no wait on a slot can hang.
    play_sound_slot(SFX_EXPLOSION_1, PLAY_ONCE, 0, 255);
    EXPECT_EQ(get_slot_status(SFX_EXPLOSION_1), 0);
    shutdown_sound_system();
    // The memory limit is put back to 0 before the restore check.
    dpmi_set_dos_memory_limit(0);
    expect_machine_restored();
}

TEST_F(SoundTest, ShutDownRestoresAfterBothSoundTypesAndMusic)
{
    // Music is started under both types, and after shut-down neither the MIDI nor the digital
    // driver may remain hooked.
    for (int32_t type : {SOUND_TYPE_TIMER_ONLY, SOUND_TYPE_DIGITAL}) {
        reset_everything();
        write_drivers();
        write_clips();
        write_file("SONG.XMI", small_xmi());
        write_config(type);
        ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
        play_xmi_music("SONG.XMI");
        EXPECT_EQ(xmi_music.song_playing, 1) << type;
        machine_wait_ns(seconds(0.5));
        shutdown_sound_system();
        expect_machine_restored();
        EXPECT_FALSE(sound_drivers_midi_status().hooked) << type;
        EXPECT_FALSE(sound_drivers_digital_status().hooked) << type;
    }
}

// In a death test's child: the machine state the fatal exit leaves, on stderr.
void report_state_at_exit()
{
    // The exit hook prints this line in the death test's child, and EXPECT_EXIT matches the
    // expected state against it on stderr.
    std::fprintf(stderr, "divisor=%u bios=%d int66=%08x blocks=%d\n", pit_divisor(),
                 dos_get_vector(8) == bios_clock_handler ? 1 : 0, real_mode_vector(0x66),
                 conventional_block_table.count);
}

TEST_F(SoundTest, FatalClipErrorAtStartUpRestoresTheMachine)
{
    write_drivers();
    write_clips();
    // Without this clip, start-up must exit with code 1. The hook is registered inside the forked
    // child, so the parent test process is unaffected.
    std::remove("explode.raw");
    write_config(SOUND_TYPE_DIGITAL);
    EXPECT_EXIT(
        {
            machine_add_exit_hook(report_state_at_exit);
            init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT);
        },
        ::testing::ExitedWithCode(1), "divisor=65536 bios=1 int66=00000000 blocks=0");
}

TEST_F(SoundTest, OutOfMemoryForAClipAbortsWithItsMessageAndRestores)
{
    write_drivers();
    write_clips();
    write_config(SOUND_TYPE_DIGITAL);
    EXPECT_EXIT(
        {
            machine_add_exit_hook(report_state_at_exit);
            // The three empty buffers fit; the first clip does not.
            set_heap_budget_for_tests(128000 + 1024 + 64000 + 10);
            init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT);
        },
        ::testing::ExitedWithCode(1), "divisor=65536 bios=1 int66=00000000 blocks=0");
}

TEST_F(SoundTest, ReloadedClipIsCutToTheSlotsCapacity)
{
    start_digital();
    write_file("LONG.RAW", Bytes(70000, 200));
    write_file("SHORT.RAW", Bytes(300, 100));
    reload_sound_slot("LONG.RAW", SFX_RADIO_CLIP);
    // A 70,000-byte file is cut to the 64,000-byte capacity. A later 300-byte load keeps that
    // capacity and records only its own length.
    EXPECT_EQ(sound_slots[SFX_RADIO_CLIP].length, 64000u);
    reload_sound_slot("SHORT.RAW", SFX_RADIO_CLIP);
    EXPECT_EQ(sound_slots[SFX_RADIO_CLIP].length, 300u);
    EXPECT_EQ(sound_slots[SFX_RADIO_CLIP].capacity, 64000u);
    EXPECT_EQ(get_slot_status(SFX_RADIO_CLIP), 0);   // loaded, not started
    shutdown_sound_system();
}

TEST_F(SoundTest, OneShotVoiceEndsInMachineTimeWithoutAnAudioDevice)
{
    start_digital();
    play_sound_slot(SFX_EXPLOSION_1, PLAY_ONCE, 0, 255);
    EXPECT_EQ(get_slot_status(SFX_EXPLOSION_1), PLAY_ONCE);
    machine_wait_ns(seconds(0.5));
    EXPECT_EQ(get_slot_status(SFX_EXPLOSION_1), 0);
    // Half a second at the mixer's 10,520 Hz is 5,260 frames, more than 4,000, and the 200-byte
    // clip ends well within that time.
    EXPECT_GT(sound_drivers_digital_status().frames_played, 4000u);
    shutdown_sound_system();
}

}   // namespace
}   // namespace sound_test
