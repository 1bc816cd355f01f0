// The MOD player kit: renders a converted tracker module (4, 6 or 8 channels) as 8-bit
// unsigned mono samples into a 4,096-byte ring that the game plays on mixer voice 0.
//
// mod_player_refill runs in the timer interrupt: it never allocates, never blocks, and
// checks every index and pointer of the module before it uses it. Start, stop, volume and
// the work area are changed with interrupts disabled, so a refill never sees half a change.
#pragma once

#include <cstdint>

constexpr int MOD_PERIOD_COUNT = 84;
// Periods of note indexes 1..84 (index = position + 1), seven octaves of twelve notes.
extern const uint16_t MOD_PERIOD_TABLE[MOD_PERIOD_COUNT];

constexpr int MOD_ORDER_COUNT = 128;
constexpr int MOD_SAMPLE_SLOTS = 32;   // entry 0 unused
constexpr int MOD_ROWS_PER_PATTERN = 64;
constexpr int MOD_CELL_BYTES = 4;

// A converted cell: note index (1..84, 0 none), sample (0..31), effect parameter, effect
// (0..15).
struct ModCell {
    uint8_t note;
    uint8_t sample;
    uint8_t parameter;
    uint8_t effect;
};

// The converted module the game's loader builds and the kit plays.
struct ModModule {
    uint16_t channel_count;                         // 4, 6 or 8
    uint16_t song_length;                           // orders played
    uint8_t orders[MOD_ORDER_COUNT];                // pattern number of each position
    uint8_t* patterns[MOD_ORDER_COUNT];             // 64 rows x channels ModCells, or none
    uint8_t* sample_start[MOD_SAMPLE_SLOTS];        // signed 8-bit sample data, or none
    uint8_t* sample_end[MOD_SAMPLE_SLOTS];          // loop end when looping, else data end
    uint8_t* sample_loop_start[MOD_SAMPLE_SLOTS];   // = end when the sample does not loop
    uint8_t sample_volume[MOD_SAMPLE_SLOTS];        // 0..64
};

constexpr uint32_t MOD_PLAYER_WORK_AREA_BYTES = 31247;
constexpr uint32_t MOD_PLAYER_RING_BYTES = 4096;

// Returns the work-area size the kit needs; with an area (not none) the kit takes it and
// keeps its state and ring there (any playback stops first). With none it lets go.
uint32_t mod_player_set_work_area(void* area);
uint32_t mod_player_ring_size();
// Starts the module at its first order: bits must be 8, the rate is the output rate.
// Writes the ring's address. 0 playing, -1 failed (no work area, a bad module).
int mod_player_start(const ModModule* module, int bits, uint32_t rate, uint8_t** ring_address);
// Renders into the ring up to the play offset (bytes from the ring's start) of the reader;
// nothing while not playing.
void mod_player_refill(uint32_t play_offset);
void mod_player_stop();
void mod_player_set_volume(uint8_t volume);
bool mod_player_is_playing();
// Song position (tests): order index and row.
void mod_player_position(int* order, int* row);
