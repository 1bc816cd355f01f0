// The software mixer: 30 voices of 8-bit unsigned samples mixed at 10,520 samples a second
// into 1,024-byte blocks for the digital driver, inside the 128 Hz timer tick.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

constexpr int MIXER_VOICE_COUNT = 30;
constexpr uint32_t MIXER_BLOCK_SAMPLES = 1024;
constexpr uint32_t MIX_MATRIX_BYTES = 61440;                                        // 1,024 rows x 30 columns x 2 bytes
constexpr uint32_t MIXER_DMA_BUFFER_BYTES = 2048;                                   // output halves A and B
constexpr uint32_t MIXER_BLOCK_BYTES = MIX_MATRIX_BYTES + MIXER_DMA_BUFFER_BYTES;   // 63,488
constexpr uint32_t MIX_ROW_STRIDE = MIXER_VOICE_COUNT * 2;                          // 60 bytes
// The 12-byte DriverPlayRequest lies right after the buffers, in the same block.
constexpr uint32_t DRIVER_PLAY_REQUEST_OFFSET = MIXER_BLOCK_BYTES;
constexpr uint32_t DRIVER_PLAY_REQUEST_BYTES = 12;
constexpr uint16_t MIXER_SAMPLE_RATE = 10520;

// One entry of the mix matrix. It lives in conventional memory, which is a byte array.
typedef int16_t __attribute__((may_alias)) MixCell;

struct MixerVoice {
    const uint8_t* sample_start;
    const uint8_t* position;
    uint32_t length;
    uint32_t step;   // 16.16
    uint8_t one_shot;
    uint8_t active;
    MixCell* mix_column;
    uint32_t samples_per_block;
    int16_t left_volume;
    int16_t right_volume;
    int16_t table_left_volume;
    int16_t table_right_volume;
    int16_t left_table[256];
    int16_t right_table[256];
};

extern MixerVoice mixer_voices[MIXER_VOICE_COUNT];
extern int16_t active_voices[MIXER_VOICE_COUNT];
extern int16_t active_voice_count;
// Held by every main-loop change of a voice; the timer tick only tries it.
extern std::mutex mixer_lock;

// Mixer state.
struct MixerState {
    std::atomic<int16_t> ready;
    std::atomic<int16_t> running;
    int16_t block_size;   // 1,024
    int16_t backfill;
    int16_t channels;          // 1 mono, 2 stereo
    int16_t dma_buffer_size;   // 2,048
    uint32_t block;            // linear address of the conventional-memory block, 0 none
    uint32_t matrix;           // linear addresses inside it
    uint32_t dma_buffer;
    uint32_t half_a;
    uint32_t half_b;
    uint32_t current_block;
    uint32_t request;             // the DriverPlayRequest
    uint32_t semaphore_address;   // the driver's busy word
    uint32_t pending_flag_address;
    uint16_t window_start;
    uint16_t window_end;
    uint16_t write_offset;
    uint16_t capabilities;
    std::mutex* lock;
};
extern MixerState mixer;

int start_mixer(std::mutex* lock);
void stop_mixer();
void stop_mixer_output();
void start_mixer_output();
void reset_mixer_voices();
void mixer_tick();

void start_voice(const uint8_t* sample_start, uint32_t length, int one_shot, int32_t volume, int32_t pan, uint32_t step,
                 int voice);
void stop_voice(int voice);
void set_voice_left_volume_locked(int voice, int16_t volume);
void set_voice_right_volume_locked(int voice, int16_t volume);
int is_voice_active(int voice);
int is_voice_one_shot(int voice);
void set_voice_pitch_locked(int voice, uint32_t step);
uint32_t get_voice_pitch_locked(int voice);
void set_mixer_channels(int channels);
uint32_t get_voice_played_bytes(int voice);
uint32_t get_voice_position(int voice);

// Left and right volumes of a volume and pan in the current output mode (pan clamped to
// -128..127; centre in mono; exchanged in OUTPUT_STEREO_SWAPPED).
void pan_to_volumes(int32_t volume, int32_t pan, int16_t* left, int16_t* right);

// The summing family: one routine per number of active voices (0 = silence).
using SumRoutine = void (*)(const MixCell* matrix, uint8_t* out);
extern const SumRoutine sum_routines[MIXER_VOICE_COUNT + 1];
void mix_silence(const MixCell* matrix, uint8_t* out);

// Resets the mixer's globals (tests).
void reset_mixer_state();
