// Conventional memory and driver loading, the MIDI driver and XMI songs, the MOD loader and
// MOD music on voice 0.
#include "platform/dpmi.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/mod_kit.h"
#include "platform/sound_drivers.h"
#include "platform/xmi.h"
#include "sound/drivers.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/slots.h"
#include "sound/sound_system.h"
#include "tests/sound/sound_fixture.h"

namespace sound_test {
namespace {

// ---- conventional memory and drivers -------------------------------------------------------------

TEST_F(SoundTest, ConventionalBlockTableHoldsAtMost256Blocks)
{
    // Each of the 256 requests must succeed with an address that is a multiple of 16. DOS hands
    // out conventional memory in 16-byte paragraphs, and the address is later split into
    // segment:offset.
    std::vector<uint32_t> blocks;
    for (int i = 0; i < 256; ++i) {
        uint32_t b = alloc_conventional_block(16);
        ASSERT_NE(b, 0u) << i;
        EXPECT_EQ(b % 16, 0u);
        blocks.push_back(b);
    }
    // With the table full, the next request returns 0, and the count stays at 256.
    EXPECT_EQ(alloc_conventional_block(16), 0u);
    EXPECT_EQ(conventional_block_table.count, 256);
    // Freeing an entry from the middle of the table drops the count and makes room for one more
    // allocation.
    free_conventional_block(blocks[17]);
    EXPECT_EQ(conventional_block_table.count, 255);
    uint32_t again = alloc_conventional_block(16);
    EXPECT_NE(again, 0u);
    // The same address freed twice is freed once; an unknown address is ignored.
    free_conventional_block(again);
    free_conventional_block(again);
    free_conventional_block(0x12345);
    EXPECT_EQ(conventional_block_table.count, 255);
    // The DOS-side count matches the table: the repeated and unknown frees released no extra DOS
    // block.
    EXPECT_EQ(dpmi_dos_block_count(), 255u);
    // blocks[17] is freed a second time here. That repeat is ignored like the others, so DOS ends
    // up holding no blocks at all.
    for (uint32_t b : blocks) {
        free_conventional_block(b);
    }
    EXPECT_EQ(dpmi_dos_block_count(), 0u);
    // Requests DOS cannot meet: nothing, and nothing recorded.
    EXPECT_EQ(alloc_conventional_block(0), 0u);
    // Zero bytes, and more than the 640 KiB of conventional memory, both fail without touching the
    // table.
    EXPECT_EQ(alloc_conventional_block(700000), 0u);
    EXPECT_EQ(conventional_block_table.count, 0);
}

TEST_F(SoundTest, RealModeFarPointersAndImageSegments)
{
    // Linear 0x12345 becomes segment 0x1234, offset 0x0005, packed as segment << 16 | offset.
    // 0x9FFF0 divides evenly, giving offset 0.
    EXPECT_EQ(linear_to_real_far(0x12345), 0x12340005u);
    EXPECT_EQ(linear_to_real_far(0x9FFF0), 0x9FFF0000u);
    write_drivers();
    ASSERT_EQ(load_digital_driver("SOUNDRV.COM"), 1);
    ASSERT_EQ(init_digital_driver(), 1);
    // The driver hooked interrupt 0x66 at its segment:0x210, 6 bytes after "KERN".
    uint32_t vector = real_mode_vector(0x66);
    // The hook's segment lies 0x10 paragraphs below the image, so segment:0x100 is the image's
    // first byte.
    EXPECT_EQ(vector >> 16, digital_driver.image / 16 - 0x10);
    EXPECT_EQ(vector & 0xFFFF, 0x210u);
    EXPECT_EQ(is_sound_driver_resident(), 1);
    EXPECT_EQ(is_midpak_resident(), 0);
    // The flag the mixer polls lives inside the driver image, at offset 0x120 from its start.
    EXPECT_EQ(driver_pending_flag_address(), digital_driver.image + 0x120);
    EXPECT_TRUE(sound_drivers_digital_status().flat_addressing);
    // Unloading unhooks the driver. Only the vector service's unload puts interrupt 0x66 back to
    // the value it had before the test. After that, no conventional block is left.
    unload_digital_driver();
    EXPECT_FALSE(sound_drivers_digital_status().hooked);
    unload_vector_service();
    EXPECT_EQ(real_mode_vector(0x66), initial_int66_);
    EXPECT_EQ(conventional_block_table.count, 0);
}

// Deinitialising tells a driver what it must know while it still runs (the digital driver:
// flat addressing off) before its image is deinitialised; a second deinit does nothing. A
// driver found resident is adopted: unloading it, initialised or not, lets it go without
// deinitialising the resident one and forgets the adoption.
TEST_F(SoundTest, DeinitTellsTheDriverFirstAndAnAdoptedDriverIsLetGo)
{
    write_drivers();
    ASSERT_EQ(load_digital_driver("SOUNDRV.COM"), 1);
    ASSERT_EQ(init_digital_driver(), 1);
    // The first deinit does the work. Both repeats, of deinit and of unload, return 0.
    EXPECT_EQ(deinit_digital_driver(), 1);
    EXPECT_FALSE(sound_drivers_digital_status().flat_addressing);
    EXPECT_FALSE(sound_drivers_digital_status().hooked);
    EXPECT_EQ(deinit_digital_driver(), 0);
    EXPECT_EQ(unload_digital_driver(), 1);
    EXPECT_EQ(unload_digital_driver(), 0);

    // The MIDI driver needs all three files. This first load owns the image, and its state is
    // saved so it can be restored below.
    ASSERT_EQ(load_midpak("MIDPAK.COM", "MIDPAK.ADV", "MIDPAK.AD"), 1);
    ASSERT_EQ(init_midpak(), 1);
    const MidpakState resident = midpak;
    // Both cases are covered: the second user unloads right away, or after initialising the driver
    // it adopted.
    for (const bool initialised : {true, false}) {
        midpak = MidpakState{};   // as a second user of the resident driver finds it
        // The driver is already hooked, so the load marks it adopted.
        ASSERT_EQ(load_midpak("MIDPAK.COM", "MIDPAK.ADV", "MIDPAK.AD"), 1);
        EXPECT_EQ(midpak.adopted, 1);
        if (initialised) {
            ASSERT_EQ(init_midpak(), 1);
        }
        EXPECT_EQ(unload_midpak(), 1);
        EXPECT_EQ(midpak.loaded, 0) << initialised;
        EXPECT_EQ(midpak.adopted, 0) << initialised;
        // The resident driver is still hooked because the adopted unload did not deinitialise it.
        EXPECT_TRUE(sound_drivers_midi_status().hooked) << initialised;
    }
    // With the owner's state back, this unload deinitialises the driver and unhooks it.
    midpak = resident;
    EXPECT_EQ(unload_midpak(), 1);
    EXPECT_FALSE(sound_drivers_midi_status().hooked);
    unload_vector_service();
    expect_machine_restored();
}

// A driver's entries are called only in an image that carries its own mark: the MIDI driver's
// file is not started as the digital driver.
TEST_F(SoundTest, AnImageWithoutTheDriversMarkIsNotCalled)
{
    write_drivers();
    ASSERT_EQ(load_vector_service(), 1);
    // The MIDI driver's file is loaded as a bare image, with no driver bookkeeping.
    uint32_t length = 0;
    const uint32_t image = load_file_to_dos_memory("MIDPAK.COM", &length);
    ASSERT_NE(image, 0u);
    // The image lacks the digital driver's mark, so it is refused with 0, and nothing it would
    // hook is hooked.
    EXPECT_EQ(init_driver_image(image), 0);
    EXPECT_FALSE(sound_drivers_midi_status().hooked);
    // The image was loaded by hand, so it is released by hand too.
    free_conventional_block(image);
    unload_vector_service();
    expect_machine_restored();
}

TEST_F(SoundTest, DigitalDriverVersionAndCapabilitiesAreChecked)
{
    struct Case {
        uint16_t version;
        uint16_t capabilities;
        int32_t type;
    };
    // Versions below 340 fall back to timer-only. At 400, capabilities 0x08 are refused, while
    // 0x200 is accepted and turns on backfill.
    const Case cases[] = {
        {339, 0, SOUND_TYPE_TIMER_ONLY},
        {340, 0, SOUND_TYPE_DIGITAL},
        {400, 0x08, SOUND_TYPE_TIMER_ONLY},
        {400, 0x200, SOUND_TYPE_DIGITAL},
    };
    for (const Case& c : cases) {
        // Every case starts from a reset machine, so nothing left by the previous case can change
        // the outcome.
        reset_everything();
        write_drivers();
        write_clips();
        write_config(SOUND_TYPE_DIGITAL);
        sound_drivers_set_digital_version(c.version);
        sound_drivers_set_digital_capabilities(c.capabilities);
        ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
        EXPECT_EQ(sound_type, c.type) << c.version;
        if (c.type == SOUND_TYPE_TIMER_ONLY) {
            // Refused and unloaded: only the vector service's image is left.
            EXPECT_EQ(digital_driver.loaded, 0) << c.version;
            EXPECT_FALSE(sound_drivers_digital_status().hooked) << c.version;
            EXPECT_EQ(conventional_block_table.count, 1) << c.version;
        } else {
            EXPECT_EQ(mixer.running.load(), 1);
            // Backfill is on exactly when capability bit 0x200 is set.
            EXPECT_EQ(mixer.backfill, (c.capabilities & 0x200) != 0 ? 1 : 0);
        }
        shutdown_sound_system();
        expect_machine_restored();
    }
}

TEST_F(SoundTest, BackfillModeMixesIntoTheHalfNotPlaying)
{
    write_drivers();
    write_clips(4000);
    write_config(SOUND_TYPE_DIGITAL);
    // Capability 0x200 makes the mixer run in backfill mode.
    sound_drivers_set_digital_capabilities(0x200);
    ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
    ASSERT_EQ(mixer.backfill, 1);
    EXPECT_TRUE(sound_drivers_digital_status().dma_running);
    play_sound_slot(SFX_WARNING, PLAY_LOOP, 0, 255);
    machine_wait_ns(2'000'000'000);
    // Two seconds at 10,520 a second: the DMA buffer played round about ten times, and the
    // voice moved on by as many bytes as were played.
    DigitalDriverStatus s = sound_drivers_digital_status();
    EXPECT_NEAR(static_cast<double>(s.frames_played), 2.0 * 10520, 300);
    // In backfill mode no block goes through the driver's play request; the mixer writes into the
    // DMA buffer directly.
    EXPECT_EQ(s.blocks_posted, 0u);
    const uint8_t* dma = linear_to_host(mixer.dma_buffer, MIXER_DMA_BUFFER_BYTES);
    // 128 is the silent level of the unsigned samples. More than 1,000 bytes away from it show the
    // looping clip really was mixed in.
    int loud = 0;
    for (uint32_t i = 0; i < MIXER_DMA_BUFFER_BYTES; ++i) {
        loud += dma[i] != 128 ? 1 : 0;
    }
    EXPECT_GT(loud, 1000);
    shutdown_sound_system();
    expect_machine_restored();
}

// ---- XMI --------------------------------------------------------------------------------------

TEST_F(SoundTest, XmiSongsRestartAndFollowTheVolume)
{
    write_drivers();
    write_config(SOUND_TYPE_TIMER_ONLY);
    write_file("SONG.XMI", small_xmi());
    ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
    // Playing a song loads and hooks the MIDI driver on demand, starting at full volume 127.
    play_xmi_music("SONG.XMI");
    MidiDriverStatus m = sound_drivers_midi_status();
    EXPECT_TRUE(m.hooked);
    EXPECT_TRUE(m.playing);
    EXPECT_EQ(m.volume, 127);
    int blocks = conventional_block_table.count;   // vector service, MIDPAK x3, the song
    EXPECT_EQ(blocks, 5);
    // Starting the same song again registers it a second time but allocates no further block: the
    // previous copy's block is released first.
    play_xmi_music("SONG.XMI");
    EXPECT_EQ(sound_drivers_midi_status().songs_registered, 2u);
    EXPECT_TRUE(sound_drivers_midi_status().playing);
    EXPECT_EQ(conventional_block_table.count, blocks);
    // The results fit halving the 0..255 volume onto the driver's 0..127: 100 gives 50, 255 gives
    // 127.
    set_xmi_volume(100);
    EXPECT_EQ(sound_drivers_midi_status().volume, 50);
    set_xmi_volume(255);
    EXPECT_EQ(sound_drivers_midi_status().volume, 127);
    // Stopping a playing song unloads the driver.
    stop_xmi_music();
    EXPECT_FALSE(sound_drivers_midi_status().hooked);
    EXPECT_EQ(xmi_music.midpak_loaded, 0);
    // Only the vector service's image is left.
    EXPECT_EQ(conventional_block_table.count, 1);
    shutdown_sound_system();
    expect_machine_restored();
}

TEST_F(SoundTest, BadOrMissingMusicFilesLeaveNothingBehind)
{
    write_drivers();
    write_config(SOUND_TYPE_TIMER_ONLY);
    Bytes bad = small_xmi();
    bad[bad.size() - 10] = 0xF5;   // an undefined status byte in the events
    write_file("BAD.XMI", bad);
    ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
    play_xmi_music("BAD.XMI");
    // The song is not registered, so nothing plays.
    EXPECT_EQ(xmi_music.song_registered, 0);
    EXPECT_FALSE(sound_drivers_midi_status().playing);
    EXPECT_EQ(conventional_block_table.count, 4);   // the song's copy was released
    // A missing file changes nothing, and the MIDI driver stays loaded.
    play_xmi_music("NONE.XMI");
    EXPECT_EQ(conventional_block_table.count, 4);
    shutdown_sound_system();
    expect_machine_restored();

    // Without the MIDI driver's data file nothing is loaded at all.
    reset_everything();
    write_config(SOUND_TYPE_TIMER_ONLY);
    // Without MIDPAK.ADV the driver cannot be completed.
    std::remove("MIDPAK.ADV");
    write_file("SONG.XMI", small_xmi());
    ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
    // The failed load leaves no block behind, and play_xmi_music then does not try to keep a
    // driver loaded.
    EXPECT_EQ(load_midpak("MIDPAK.COM", "MIDPAK.ADV", "MIDPAK.AD"), 0);
    EXPECT_EQ(conventional_block_table.count, 0);
    play_xmi_music("SONG.XMI");
    EXPECT_EQ(xmi_music.midpak_loaded, 0);
    EXPECT_EQ(conventional_block_table.count, 0);
    shutdown_sound_system();
}

TEST(XmiValidation, EveryLengthIsBoundedByTheSong)
{
    Bytes good = small_xmi();
    // The unmodified song must pass, so each failure below comes from its one change.
    ASSERT_TRUE(xmi_is_valid(good.data(), static_cast<uint32_t>(good.size())));
    struct Case {
        const char* what;
        size_t at;   // byte to change (from the end when from_end)
        bool from_end;
        uint8_t value;
        size_t cut;   // bytes cut off the end
    };
    const Case cases[] = {
        {"truncated", 0, false, 0, 5},
        {"outer FORM length past the end", 7, false, 0xFF, 0},
        {"CAT length past the end", 29, false, 0xFF, 0},
        {"EVNT length past the end", 12 + 4, true, 0x7F, 0},
        {"no sequences", 20, false, 0, 0},
        {"end marker's length past the end", 2, true, 0x10, 0},
        {"data byte with its top bit set", 12 - 4, true, 0x80, 0},
        {"not an XMI", 0, false, 'R', 0},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        // from_end counts back from the song's size. For example, at = 2 is the second byte from
        // the end.
        size_t index = c.from_end ? bad.size() - c.at : c.at;
        // A case either truncates the song or overwrites one byte, never both.
        if (c.cut == 0) {
            bad[index] = c.value;
        } else {
            bad.resize(bad.size() - c.cut);
        }
        EXPECT_FALSE(xmi_is_valid(bad.data(), static_cast<uint32_t>(bad.size()))) << c.what;
    }
    // Zero length and a null pointer are both invalid, whatever the other argument holds.
    EXPECT_FALSE(xmi_is_valid(good.data(), 0));
    EXPECT_FALSE(xmi_is_valid(nullptr, 10));
}

// ---- MOD ------------------------------------------------------------------------------------

struct ModFile {
    Bytes bytes;
    // A 4-channel module: patterns 0..highest, the given song length and orders, one sample.
    ModFile(int patterns, int song_length, const std::vector<uint8_t>& orders, int sample_words = 8)
    {
        // The 1,084-byte header holds a 20-byte title, 31 sample records of 30 bytes, song length
        // at 950, 128 order bytes from 952, and the signature at 1080.
        bytes.assign(1084, 0);
        // Sample 1: length, volume 40, loop start 2 words, loop length 4 words.
        uint8_t* rec = bytes.data() + 20;
        rec[22] = static_cast<uint8_t>(sample_words >> 8);
        rec[23] = static_cast<uint8_t>(sample_words);
        rec[25] = 40;
        rec[27] = 2;
        rec[29] = 4;
        bytes[950] = static_cast<uint8_t>(song_length);
        for (size_t i = 0; i < orders.size() && i < 128; ++i) {
            bytes[952 + i] = orders[i];
        }
        // "M.K." marks a 4-channel module.
        std::memcpy(bytes.data() + 1080, "M.K.", 4);
        // Each 4-channel pattern is 64 rows × 4 channels × 4 bytes = 1,024 bytes. The sample data
        // follows at sample_words × 2 bytes of 0x10.
        bytes.resize(1084 + static_cast<size_t>(patterns) * 1024, 0);
        bytes.resize(bytes.size() + static_cast<size_t>(sample_words) * 2, 0x10);
    }
    uint8_t* cell(int pattern, int row, int channel)
    {
        // A 4-channel row is 16 bytes; a cell is 4.
        return bytes.data() + 1084 + pattern * 1024 + row * 16 + channel * 4;
    }
    // Samples are numbered from 1, so sample 1's record starts at byte 20.
    uint8_t* sample_record(int s) { return bytes.data() + 20 + 30 * (s - 1); }
};

TEST_F(SoundTest, ModPeriodsBecomeNoteIndexes)
{
    struct Case {
        uint32_t period;
        uint8_t note;
    };
    // Note indexes run 1..84, with 0 for no note. Every period from 3424 up is note 1, 3423 is
    // already note 2, 428 is 37 and 28 is 84. Anything below 28, like 27, yields 0.
    const Case cases[] = {{0, 0}, {3500, 1}, {3424, 1}, {3423, 2}, {428, 37}, {427, 38}, {28, 84}, {27, 0}, {4095, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(mod_period_to_note(c.period), c.note) << c.period;
    }
}

TEST_F(SoundTest, ModLoaderConvertsCellsAndLoadsEveryPatternTheOrdersName)
{
    // The song is one order long, but an order entry names pattern 9. All ten patterns are loaded,
    // so the pattern count follows the highest order entry, not the song length.
    ModFile f(10, 1, {0, 0, 9});
    uint8_t* c = f.cell(0, 0, 0);
    c[0] = 0x11;   // sample high nibble 1, period high 1
    c[1] = 0xAC;   // period 0x1AC = 428
    c[2] = 0xFC;   // sample low nibble 0xF -> sample 0x1F; effect C
    c[3] = 0x30;
    uint8_t* d = f.cell(9, 63, 3);
    // A module has only 31 samples, so sample 33 becomes 0.
    d[0] = 0x20;   // sample 0x20 | 1 = 33: no such sample
    // Period 28 maps to note 84.
    d[1] = 28;
    d[2] = 0x1B;
    d[3] = 0x05;
    write_file("TEST.MOD", f.bytes);
    ModModule* m = load_mod_file("TEST.MOD");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->channel_count, 4);
    EXPECT_EQ(m->song_length, 1);
    for (int p = 0; p < 10; ++p) {
        EXPECT_NE(m->patterns[p], nullptr) << p;
    }
    EXPECT_EQ(m->patterns[10], nullptr);
    // A converted cell holds the note, sample, effect parameter and effect command, in that order:
    // period 428 becomes note 37, and sample 0x1F becomes 31.
    const uint8_t* first = m->patterns[0];
    EXPECT_EQ(first[0], 37);
    EXPECT_EQ(first[1], 31);
    EXPECT_EQ(first[2], 0x30);
    EXPECT_EQ(first[3], 0xC);
    // Converted 4-channel rows stay 16 bytes, so row 63, channel 3 sits at 63 × 16 + 12.
    const uint8_t* last = m->patterns[9] + 63 * 16 + 12;
    EXPECT_EQ(last[0], 84);
    EXPECT_EQ(last[1], 0);
    EXPECT_EQ(last[2], 0x05);
    EXPECT_EQ(last[3], 0xB);
    // Sample 1: 16 bytes, loop from byte 4 for 8 bytes; volume 40.
    EXPECT_EQ(m->sample_end[1] - m->sample_start[1], 12);
    EXPECT_EQ(m->sample_loop_start[1] - m->sample_start[1], 4);
    EXPECT_EQ(m->sample_volume[1], 40);
    // Sample 2 has zero length, so it gets no data pointer.
    EXPECT_EQ(m->sample_start[2], nullptr);
    free_mod_module(m);
    // Freeing the module releases the shared work area too.
    EXPECT_EQ(mod_music.work_area, nullptr);
}

TEST_F(SoundTest, ModSampleLoopsAndVolumesAreKeptInBounds)
{
    struct Case {
        const char* what;
        uint8_t loop_start_words;
        uint8_t loop_length_words;
        uint8_t volume;
        long loop_start;   // bytes from the data
        long end;
        uint8_t expected_volume;
    };
    // Every case has 16 sample bytes. In the first, a one-word loop means no loop, so loop start
    // and end are both 16. In the second, a loop from byte 12 for 10 bytes is cut at 16. In the
    // third, a loop starting at 18 is dropped, and volume 70 is clamped to 64.
    const Case cases[] = {
        {"one-word loop does not loop", 2, 1, 64, 16, 16, 64},
        {"loop running past the data is cut", 6, 5, 10, 12, 16, 10},
        {"loop starting past the data is dropped", 9, 3, 70, 16, 16, 64},
    };
    for (const Case& c : cases) {
        ModFile f(1, 1, {0});
        f.sample_record(1)[25] = c.volume;
        f.sample_record(1)[27] = c.loop_start_words;
        f.sample_record(1)[29] = c.loop_length_words;
        write_file("LOOP.MOD", f.bytes);
        ModModule* m = load_mod_file("LOOP.MOD");
        ASSERT_NE(m, nullptr) << c.what;
        EXPECT_EQ(m->sample_loop_start[1] - m->sample_start[1], c.loop_start) << c.what;
        EXPECT_EQ(m->sample_end[1] - m->sample_start[1], c.end) << c.what;
        EXPECT_EQ(m->sample_volume[1], c.expected_volume) << c.what;
        free_mod_module(m);
    }
}

TEST_F(SoundTest, BadModulesAreRefused)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    {
        ModFile f(1, 1, {0});
        std::memcpy(f.bytes.data() + 1080, "M!K!", 4);
        cases.push_back({"unknown signature", f.bytes});
    }
    {
        ModFile f(1, 1, {0});
        f.bytes.resize(1000);
        cases.push_back({"short header", f.bytes});
    }
    {
        ModFile f(1, 1, {0});
        // Entry 100 lies beyond the one-order song, yet it is still checked, so every one of the
        // 128 entries must stay below 128.
        f.bytes[952 + 100] = 128;
        cases.push_back({"order entry 128", f.bytes});
    }
    cases.push_back({"song length 0", ModFile(1, 0, {0}).bytes});
    // A song can be at most 128 orders long.
    cases.push_back({"song length 129", ModFile(1, 129, {0}).bytes});
    {
        ModFile f(2, 1, {0, 1});
        // Pattern 1 gets only 500 of its 1,024 bytes.
        f.bytes.resize(1084 + 1024 + 500);
        cases.push_back({"pattern data cut short", f.bytes});
    }
    {
        ModFile f(1, 1, {0});
        // The last sample ends 3 bytes short of its declared 16.
        f.bytes.resize(f.bytes.size() - 3);
        cases.push_back({"sample data cut short", f.bytes});
    }
    for (const Case& c : cases) {
        write_file("BAD.MOD", c.bytes);
        EXPECT_EQ(load_mod_file("BAD.MOD"), nullptr) << c.what;
        // A refused module leaves no work area behind.
        EXPECT_EQ(mod_music.work_area, nullptr) << c.what;
    }
    EXPECT_EQ(load_mod_file("MISSING.MOD"), nullptr);
    {
        ModFile f(1, 1, {0});
        // "8CHN" gives 8 channels, so the pattern grows to 64 × 8 × 4 = 2,048 bytes, followed by
        // the 16 sample bytes.
        std::memcpy(f.bytes.data() + 1080, "8CHN", 4);
        f.bytes.resize(1084 + 2048 + 16, 0);
        write_file("EIGHT.MOD", f.bytes);
        ModModule* m = load_mod_file("EIGHT.MOD");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->channel_count, 8);
        free_mod_module(m);
    }
}

TEST_F(SoundTest, ModMusicPlaysOnVoiceZeroUntilTheOutputModeChanges)
{
    start_digital();
    ModFile f(1, 1, {0}, 200);
    uint8_t* c = f.cell(0, 0, 0);
    // Period 0x1AC is 428, note 37, played with sample 1.
    c[0] = 0x01;
    c[1] = 0xAC;
    c[2] = 0x10;   // sample 1
    write_file("MUSIC.MOD", f.bytes);
    write_file("SONG.XMI", small_xmi());
    play_xmi_music("SONG.XMI");
    ASSERT_TRUE(sound_drivers_midi_status().playing);
    // Starting MOD music stops the XMI song and unloads the MIDI driver.
    play_mod_music("MUSIC.MOD");
    EXPECT_FALSE(sound_drivers_midi_status().hooked);   // XMI music stopped and unloaded
    ASSERT_EQ(mod_music.playing, 1);
    EXPECT_EQ(get_slot_status(SFX_MOD_STREAM), PLAY_LOOP);
    // The player renders into its ring buffer, which the stream voice loops over whole.
    EXPECT_EQ(mixer_voices[SFX_MOD_STREAM].sample_start, mod_music.ring);
    EXPECT_EQ(mixer_voices[SFX_MOD_STREAM].length, MOD_PLAYER_RING_BYTES);
    machine_wait_ns(1'000'000'000);
    EXPECT_TRUE(mod_player_is_playing());
    // Stopping all slots spares the music stream.
    stop_all_slots();
    EXPECT_EQ(get_slot_status(SFX_MOD_STREAM), PLAY_LOOP);
    // The volume is clamped to 255.
    set_mod_volume(300);
    EXPECT_EQ(mod_music_volume, 255);
    // Changing the output mode stops the module and frees it.
    ASSERT_EQ(set_digital_output_mode(OUTPUT_MONO), 1);
    EXPECT_EQ(mod_music.playing, 0);
    EXPECT_EQ(mod_music.module, nullptr);
    EXPECT_FALSE(mod_player_is_playing());
    // With the output off a module still plays (the mixer runs in mono).
    ASSERT_EQ(set_digital_output_mode(OUTPUT_OFF), 1);
    play_mod_music("MUSIC.MOD");
    EXPECT_EQ(mod_music.playing, 1);
    EXPECT_EQ(get_slot_status(SFX_MOD_STREAM), PLAY_LOOP);
    // Shutdown stops the player as well.
    shutdown_sound_system();
    EXPECT_FALSE(mod_player_is_playing());
    expect_machine_restored();
}

}   // namespace
}   // namespace sound_test
