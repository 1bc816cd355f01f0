// The MOD player kit: song position effects, volume, the ring refill, and modules whose
// indexes and pointers point nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/machine.h"
#include "platform/mod_kit.h"

namespace {

// Owns everything the module points into: the pattern buffers, one sample and the player's work
// area, so a KitModule must outlive any play of its module. Only sample 1 is filled in, and the
// memset leaves every other sample pointer null.
struct KitModule {
    ModModule module{};
    std::vector<std::vector<uint8_t>> patterns;
    std::vector<uint8_t> sample;
    std::vector<uint8_t> work;

    explicit KitModule(int pattern_count, int song_length)
    {
        std::memset(&module, 0, sizeof module);
        module.channel_count = 4;
        module.song_length = static_cast<uint16_t>(song_length);
        // Each pattern is 64 rows of 4 channels of 4-byte cells, all zero, so a fresh song plays
        // silence until set() places notes in it.
        patterns.assign(static_cast<size_t>(pattern_count), std::vector<uint8_t>(64 * 4 * 4, 0));
        for (int p = 0; p < pattern_count; ++p) {
            module.patterns[p] = patterns[static_cast<size_t>(p)].data();
        }
        // Sample 1: a loud square wave that loops.
        sample.resize(256);
        for (size_t i = 0; i < sample.size(); ++i) {
            // Sixteen bytes of +100 then sixteen of -100 (stored as 156) give eight periods in the
            // 256 bytes.
            sample[i] = static_cast<uint8_t>((i / 16) % 2 == 0 ? 100 : -100);
        }
        module.sample_start[1] = sample.data();
        module.sample_end[1] = sample.data() + sample.size();
        // The loop begins at the first byte, so the whole wave repeats while the note lasts.
        module.sample_loop_start[1] = sample.data();
        module.sample_volume[1] = 64;
        // Called with null, the setter's result is used as the byte count of the area, which is
        // then handed to the player.
        work.resize(mod_player_set_work_area(nullptr));
        mod_player_set_work_area(work.data());
    }
    // Stops the player before detaching the work area, so the next test finds no song playing and
    // no area pointing into this buffer.
    ~KitModule()
    {
        mod_player_stop();
        mod_player_set_work_area(nullptr);
    }
    // Cells sit at (row × 4 + channel) × 4, with the parameter before the effect; row 12, channel
    // 2 is byte 200. The stride is four channels, so wider modules write their cells directly.
    void set(int pattern, int row, int channel, uint8_t note, uint8_t sample_number, uint8_t effect, uint8_t parameter)
    {
        uint8_t* c = patterns[static_cast<size_t>(pattern)].data() + (row * 4 + channel) * 4;
        c[0] = note;
        c[1] = sample_number;
        c[2] = parameter;
        c[3] = effect;
    }
};

class ModKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine_start_virtual_for_tests();
        mod_player_set_volume(255);
    }
};

TEST_F(ModKitTest, SpeedBreakAndJumpMoveTheSong)
{
    KitModule k(3, 3);
    k.module.orders[0] = 0;
    k.module.orders[1] = 1;
    k.module.orders[2] = 2;
    k.set(0, 0, 0, 0, 0, 0xF, 3);      // three ticks a row
    k.set(0, 1, 1, 0, 0, 0xD, 0x12);   // break to row 12 of the next order
    k.set(1, 12, 2, 0, 0, 0xB, 2);     // jump to order 2
    uint8_t* ring = nullptr;
    // 10,520 samples a second in ticks of 210.4 samples is 50 ticks a second. Start renders the
    // first ring: rows 0, 1 and 12 take 3 ticks each, rows 0 to 2 of order 2 take 9 more, which
    // makes 18, and the last 2 fall in row 3.
    ASSERT_EQ(mod_player_start(&k.module, 8, 10520, &ring), 0);
    ASSERT_NE(ring, nullptr);
    // The first 4,096 samples are 20 ticks of 210.4 samples: rows 0 and 1 of order 0, row 12
    // of order 1, then rows 0 to 3 of order 2 (two ticks into row 3).
    int order = -1;
    int row = -1;
    mod_player_position(&order, &row);
    EXPECT_EQ(order, 2);
    EXPECT_EQ(row, 3);
    // The song loops at its end.
    for (int i = 0; i < 40; ++i) {
        // The first refill at 0 renders nothing. After it, each call renders half the ring, about
        // 160,000 samples or 770 ticks in all. That is far past the 192 ticks of order 2's 64
        // rows, so the song must have wrapped.
        mod_player_refill(0);
        mod_player_refill(2048);
    }
    mod_player_position(&order, &row);
    EXPECT_LT(order, 3);
}

TEST_F(ModKitTest, VolumesAndNotesReachTheRing)
{
    struct Case {
        const char* what;
        uint8_t effect;
        uint8_t parameter;
        uint8_t master;
        bool loud;
    };
    const Case cases[] = {
        {"note at the sample's volume", 0, 0, 255, true},
        {"set volume 0", 0xC, 0, 255, false},
        {"set volume 32", 0xC, 32, 255, true},
        {"music volume 0", 0, 0, 0, false},
        {"arpeggio", 0x0, 0x37, 255, true},
        {"slide up", 0x1, 4, 255, true},
    };
    for (const Case& c : cases) {
        KitModule k(1, 1);
        k.set(0, 0, 0, 37, 1, c.effect, c.parameter);
        mod_player_set_volume(c.master);
        uint8_t* ring = nullptr;
        ASSERT_EQ(mod_player_start(&k.module, 8, 10520, &ring), 0) << c.what;
        // Silence is 128. A byte more than 10 away from it counts, and a sounding note must give
        // over 1,000 such bytes out of 4,096.
        int far_from_silence = 0;
        for (uint32_t i = 0; i < MOD_PLAYER_RING_BYTES; ++i) {
            far_from_silence += (ring[i] < 118 || ring[i] > 138) ? 1 : 0;
        }
        EXPECT_EQ(far_from_silence > 1000, c.loud) << c.what << " " << far_from_silence;
    }
}

TEST_F(ModKitTest, EveryChannelAtItsLoudestReachesFullScaleWithoutClipping)
{
    for (uint16_t channels : {4, 6, 8}) {
        KitModule k(1, 1);
        k.module.channel_count = channels;
        // Rows are now channels × 4 bytes wide, and assign may move the buffer, so the module's
        // pattern pointer is taken again.
        k.patterns[0].assign(64 * channels * 4, 0);
        k.module.patterns[0] = k.patterns[0].data();
        for (size_t i = 0; i < k.sample.size(); ++i) {
            k.sample[i] = (i / 16) % 2 == 0 ? 0x7F : 0x80;   // +127 and -128
        }
        // Row 0 holds one cell per channel at c × 4; every one plays note index 37 on sample 1.
        for (int c = 0; c < channels; ++c) {
            uint8_t* cell = k.patterns[0].data() + c * 4;
            cell[0] = 37;
            cell[1] = 1;
        }
        mod_player_set_volume(255);
        uint8_t* ring = nullptr;
        ASSERT_EQ(mod_player_start(&k.module, 8, 10520, &ring), 0);
        int low = 255;
        int high = 0;
        for (uint32_t i = 0; i < MOD_PLAYER_RING_BYTES; ++i) {
            low = std::min(low, static_cast<int>(ring[i]));
            high = std::max(high, static_cast<int>(ring[i]));
        }
        // All channels together must come within two steps of 0 and 255 without ever reaching
        // either end.
        EXPECT_GE(low, 1) << channels;
        EXPECT_LE(high, 254) << channels;
        EXPECT_LE(low, 2) << channels;
        EXPECT_GE(high, 252) << channels;
    }
}

TEST_F(ModKitTest, RefillWritesOnlyWhatThePlayerHasPlayed)
{
    KitModule k(1, 1);
    uint8_t* ring = nullptr;
    ASSERT_EQ(mod_player_start(&k.module, 8, 10520, &ring), 0);
    std::memset(ring, 0xAA, MOD_PLAYER_RING_BYTES);
    // Right after start the play position is 0, so only bytes 0 to 1,023 are rendered; with no
    // notes they come out as silence, 128.
    mod_player_refill(1024);
    EXPECT_EQ(ring[0], 128);
    EXPECT_EQ(ring[1023], 128);
    EXPECT_EQ(ring[1024], 0xAA);
    EXPECT_EQ(ring[4095], 0xAA);
    // The same offset again renders nothing.
    mod_player_refill(1024);
    EXPECT_EQ(ring[1024], 0xAA);
    // An offset beyond the ring is taken within it (5,000 is 904).
    mod_player_refill(5000);
    EXPECT_EQ(ring[1024], 128);
    EXPECT_EQ(ring[4095], 128);
    std::memset(ring, 0xAA, MOD_PLAYER_RING_BYTES);
    mod_player_stop();
    mod_player_refill(2000);
    EXPECT_EQ(ring[904], 0xAA);   // stopped: nothing rendered
}

TEST_F(ModKitTest, UntrustedIndexesAndPointersPlaySilence)
{
    KitModule k(2, 2);
    k.module.orders[0] = 0;
    k.module.orders[1] = 200;   // a pattern that cannot exist
    k.module.patterns[1] = nullptr;
    k.set(0, 0, 0, 200, 1, 0, 0);       // note index beyond the table
    k.set(0, 1, 1, 37, 40, 0, 0);       // sample beyond the table
    k.set(0, 2, 2, 37, 2, 0, 0);        // sample 2: end before start
    k.set(0, 3, 3, 37, 3, 0x9, 0xFF);   // offset past the sample's end
    k.set(0, 4, 0, 0, 0, 0xB, 0xF0);    // jump past the song
    static uint8_t pool[256];
    k.module.sample_start[2] = pool + 64;
    k.module.sample_end[2] = pool + 32;
    k.module.sample_loop_start[2] = pool + 200;
    k.module.sample_start[3] = pool;
    k.module.sample_end[3] = pool + 16;
    k.module.sample_loop_start[3] = pool + 16;
    uint8_t* ring = nullptr;
    ASSERT_EQ(mod_player_start(&k.module, 8, 10520, &ring), 0);
    // The offsets wrap within the ring, so these calls render about 100,000 samples through every
    // faulty row and the jump.
    for (int i = 0; i < 100; ++i) {
        mod_player_refill(static_cast<uint32_t>(i * 1000));
    }
    for (uint32_t i = 0; i < MOD_PLAYER_RING_BYTES; ++i) {
        ASSERT_EQ(ring[i], 128) << i;
    }
    // Modules the kit refuses outright.
    KitModule bad(1, 1);
    bad.module.channel_count = 5;
    EXPECT_EQ(mod_player_start(&bad.module, 8, 10520, &ring), -1);
    bad.module.channel_count = 4;
    bad.module.song_length = 0;
    EXPECT_EQ(mod_player_start(&bad.module, 8, 10520, &ring), -1);
    bad.module.song_length = 129;
    EXPECT_EQ(mod_player_start(&bad.module, 8, 10520, &ring), -1);
    bad.module.song_length = 1;
    EXPECT_EQ(mod_player_start(&bad.module, 16, 10520, &ring), -1);
    EXPECT_EQ(mod_player_start(nullptr, 8, 10520, &ring), -1);
    // With no work area, a module that passes the other checks is still refused.
    mod_player_set_work_area(nullptr);
    EXPECT_EQ(mod_player_start(&bad.module, 8, 10520, &ring), -1);
}

}   // namespace
