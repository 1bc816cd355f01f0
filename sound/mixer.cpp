/*
 * Mixes up to 30 voices of unsigned 8-bit samples into blocks that the digital driver plays, from
 * the timer tick. The main loop starts, stops and retunes voices under mixer_lock. mixer_tick only
 * try-locks it and skips mixing when the lock is busy. On each due block the tick resamples every
 * listed active voice through its volume tables into its own column of a 1,024-row matrix in
 * conventional memory. The sum routine chosen by active_voice_count then adds the columns row by
 * row into the output bytes. start_mixer must run first: it allocates the single block holding the
 * matrix, the output buffer and the play request, and stop_mixer_output frees that block.
 */
#include "sound/mixer.h"

#include <cstring>
#include <type_traits>

#include "core/sound_logic.h"
#include "platform/memory.h"
#include "sound/drivers.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"

MixerVoice mixer_voices[MIXER_VOICE_COUNT];
int16_t active_voices[MIXER_VOICE_COUNT];
int16_t active_voice_count;
std::mutex mixer_lock;
MixerState mixer;

namespace {

// Set while the timer tick holds the lock: the pitch calls of the engine glide run inside
// the tick and must not take it again.
thread_local bool inside_mixer_tick = false;

// Takes mixer_lock for its scope unless the calling thread is inside mixer_tick, which already
// owns it; locking a std::mutex the thread already owns is not allowed.
class VoiceLock {
public:
    VoiceLock() : locked_(!inside_mixer_tick)
    {
        if (locked_) {
            mixer_lock.lock();
        }
    }
    ~VoiceLock()
    {
        if (locked_) {
            mixer_lock.unlock();
        }
    }
    VoiceLock(const VoiceLock&) = delete;
    VoiceLock& operator=(const VoiceLock&) = delete;

private:
    bool locked_;
};

// Voice numbers index mixer_voices directly, 0..29.
bool valid_voice(int voice) { return voice >= 0 && voice < MIXER_VOICE_COUNT; }

// A field of a voice set or read under the voice lock; a voice number out of range sets
// nothing and reads 0.
template <class Field>
void set_voice_field(int voice, Field MixerVoice::*field, std::type_identity_t<Field> value)
{
    if (!valid_voice(voice)) {
        return;
    }
    VoiceLock lock;
    mixer_voices[voice].*field = value;
}

template <class Field>
Field voice_field(int voice, Field MixerVoice::*field)
{
    if (!valid_voice(voice)) {
        return 0;
    }
    VoiceLock lock;
    return mixer_voices[voice].*field;
}

// Fills the 12-byte play request the driver reads: the real-mode far address of the samples (low
// 16 bits at offset 0, high 16 at 2), the byte length at 4, a zero 32-bit word at 6 and the sample
// rate at 10.
void write_request(uint32_t samples, uint16_t length)
{
    uint32_t far = linear_to_real_far(samples);
    poke16(mixer.request + 0, static_cast<uint16_t>(far));
    poke16(mixer.request + 2, static_cast<uint16_t>(far >> 16));
    poke16(mixer.request + 4, length);
    poke32(mixer.request + 6, 0);
    poke16(mixer.request + 10, MIXER_SAMPLE_RATE);
}

// Maps each unsigned sample byte to a signed contribution scaled by volume/16. With volume 255,
// byte 255 gives (127 x 255) >> 4 = 2,024, byte 0 gives -2,040, and byte 128 always gives 0.
void build_table(int16_t* table, int16_t volume)
{
    for (int s = 0; s < 256; ++s) {
        table[s] = static_cast<int16_t>(((s - 128) * volume) >> 4);
    }
}

// Resamples one voice into its column of the mix matrix (1,024 rows).
void resample_voice(MixerVoice& v, bool stereo)
{
    // A table is rebuilt only when its volume has changed since it was built. A fresh voice has
    // table volume 0 and zeroed tables, which already match a volume of 0.
    if (v.left_volume != v.table_left_volume) {
        build_table(v.left_table, v.left_volume);
        v.table_left_volume = v.left_volume;
    }
    if (stereo && v.right_volume != v.table_right_volume) {
        build_table(v.right_table, v.right_volume);
        v.table_right_volume = v.right_volume;
    }
    // A row holds the 30 voices side by side, so stepping by stride moves this column down one
    // row.
    constexpr uint32_t stride = MIXER_VOICE_COUNT;   // cells per row
    MixCell* cell = v.mix_column;
    // In stereo each frame fills two consecutive rows, left then right, so 512 frames cover the
    // 1,024 rows. In mono each frame fills one row, and only the left table is used.
    const uint32_t frames = stereo ? MIXER_BLOCK_SAMPLES / 2 : MIXER_BLOCK_SAMPLES;
    const uint32_t rows_per_frame = stereo ? 2 : 1;
    const uint32_t end = v.length;
    uint32_t position = static_cast<uint32_t>(v.position - v.sample_start);
    uint32_t block_start = position;
    uint32_t accumulator = 0;
    uint32_t frame = 0;
    for (; frame < frames; ++frame) {
        uint8_t s = position < end ? v.sample_start[position] : 128;
        cell[0] = v.left_table[s];
        if (stereo) {
            cell[stride] = v.right_table[s];
        }
        cell += stride * rows_per_frame;
        // Steps at or below 1.0 advance one sample per frame. Larger steps take the position from
        // an accumulator counted from where the block or the last wrap began, for example with
        // step 0x18000 (1.5), two frames give 0x30000 and position block_start + 3.
        if (v.step <= 0x10000) {
            ++position;
        } else {
            accumulator += v.step;
            position = block_start + (accumulator >> 16);
        }
        // At the end a looping voice wraps to the clip's start with a fresh accumulator. A
        // one-shot voice is marked inactive, and ++frame counts the frame just written so the
        // silence fill starts after it.
        if (position >= end) {
            position = 0;
            block_start = 0;
            accumulator = 0;
            if (v.one_shot) {
                v.active = 0;
                ++frame;
                break;
            }
        }
    }
    // A finished one-shot voice is silent for the rest of the block.
    for (uint32_t row = frame * rows_per_frame; row < MIXER_BLOCK_SAMPLES; ++row) {
        *cell = 0;
        cell += stride;
    }
    v.position = v.sample_start + position;
}

template <int N>
void sum_voice_columns(const MixCell* matrix, uint8_t* out)
{
    for (uint32_t row = 0; row < MIXER_BLOCK_SAMPLES; ++row) {
        const MixCell* r = matrix + row * MIXER_VOICE_COUNT;
        uint16_t t = 0;   // a 16-bit accumulator: sums outside -32,768..32,767 wrap
#pragma GCC unroll 30
        for (int k = 0; k < N; ++k) {
            t = static_cast<uint16_t>(t + static_cast<uint16_t>(r[k]));
        }
        // The sum is scaled down by 16, recentred on 128 and clamped to 0..255. One voice at
        // volume 255 playing byte 255 gives (2,024 >> 4) + 128 = 254.
        int32_t value = (static_cast<int16_t>(t) >> 4) + 128;
        out[row] = static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
    }
}

// Host pointer to the matrix at the start of the block; mixer_tick checks it for null before
// mixing.
MixCell* matrix_cells() { return reinterpret_cast<MixCell*>(linear_to_host(mixer.matrix, MIX_MATRIX_BYTES)); }

}   // namespace

void mix_silence(const MixCell*, uint8_t* out) { std::memset(out, 128, MIXER_BLOCK_SAMPLES); }

// Indexed by active_voice_count. Entry 0 writes silence (byte 128) without reading the matrix.
const SumRoutine sum_routines[MIXER_VOICE_COUNT + 1] = {
    mix_silence,           sum_voice_columns<1>,  sum_voice_columns<2>,  sum_voice_columns<3>,  sum_voice_columns<4>,
    sum_voice_columns<5>,  sum_voice_columns<6>,  sum_voice_columns<7>,  sum_voice_columns<8>,  sum_voice_columns<9>,
    sum_voice_columns<10>, sum_voice_columns<11>, sum_voice_columns<12>, sum_voice_columns<13>, sum_voice_columns<14>,
    sum_voice_columns<15>, sum_voice_columns<16>, sum_voice_columns<17>, sum_voice_columns<18>, sum_voice_columns<19>,
    sum_voice_columns<20>, sum_voice_columns<21>, sum_voice_columns<22>, sum_voice_columns<23>, sum_voice_columns<24>,
    sum_voice_columns<25>, sum_voice_columns<26>, sum_voice_columns<27>, sum_voice_columns<28>, sum_voice_columns<29>,
    sum_voice_columns<30>,
};

void pan_to_volumes(int32_t volume, int32_t pan, int16_t* left, int16_t* right)
{
    // A negative pan lowers the right side and a positive pan lowers the left, linearly. Volume
    // 200 with pan -64 gives left 200 and right 200 x 64 / 128 = 100. Pan 127 gives left 1 and
    // right 200. Mono forces the centre, so both sides keep the full volume.
    int32_t p = pan < -128 ? -128 : (pan > 127 ? 127 : pan);
    if (digital_output_mode == OUTPUT_MONO) {
        p = 0;
    }
    int32_t l = volume;
    int32_t r = volume;
    if (p < 0) {
        r = volume * (p + 128) / 128;
    } else if (p > 0) {
        l = volume * (128 - p) / 128;
    }
    if (digital_output_mode == OUTPUT_STEREO_SWAPPED) {
        int32_t t = l;
        l = r;
        r = t;
    }
    *left = static_cast<int16_t>(l);
    *right = static_cast<int16_t>(r);
}

// ---- start and stop ----------------------------------------------------------------------------

int start_mixer(std::mutex* lock)
{
    // The lock is recorded and running cleared before any check, so a failed start leaves the
    // mixer stopped.
    mixer.lock = lock;
    mixer.running.store(0);
    if (!is_sound_driver_resident()) {
        return -1;
    }
    mixer.dma_buffer_size = static_cast<int16_t>(MIXER_DMA_BUFFER_BYTES);
    // One block of 63,488 + 12 = 63,500 bytes holds the matrix, both output halves and the play
    // request; reset_mixer_voices lays them out.
    const uint32_t bytes = MIXER_BLOCK_BYTES + DRIVER_PLAY_REQUEST_BYTES;
    uint32_t block = alloc_conventional_block(bytes);
    if (block != 0 && !driver_check_dma_buffer(block, MIXER_BLOCK_BYTES)) {
        // Unusable for DMA: take another block while holding the first, keep the second.
        uint32_t second = alloc_conventional_block(bytes);
        free_conventional_block(block);
        block = second;
    }
    if (block == 0) {
        return -2;
    }
    mixer.block = block;
    mixer.semaphore_address = driver_semaphore_address();
    mixer.capabilities = driver_get_capabilities();
    mixer.block_size = static_cast<int16_t>(MIXER_BLOCK_SAMPLES);
    // Backfill has the driver play one 2,048-byte buffer continuously while the tick refills the
    // part ahead of the DMA. It is chosen only when capability bit 0x200 is set and Windows
    // enhanced mode is not detected; otherwise blocks are posted one at a time.
    mixer.backfill = ((mixer.capabilities & 0x200) != 0 && !is_windows_enhanced()) ? 1 : 0;
    mixer.pending_flag_address = driver_pending_flag_address();
    reset_mixer_voices();
    // ready must be 1 for start_mixer_output to act; afterwards ready takes the value of running.
    mixer.ready.store(1);
    start_mixer_output();
    mixer.ready.store(mixer.running.load());
    // Returns the running flag, which start_mixer_output has set to 1; the earlier exits gave -1
    // (no driver) or -2 (no block).
    return mixer.running.load();
}

void reset_mixer_voices()
{
    VoiceLock lock;
    // Block layout: the matrix at offset 0 (61,440 bytes), the two 1,024-byte output halves at
    // 61,440 and 62,464, and the play request at 63,488.
    mixer.matrix = mixer.block;
    mixer.dma_buffer = mixer.block + MIX_MATRIX_BYTES;
    mixer.half_a = mixer.dma_buffer;
    mixer.half_b = mixer.half_a + MIXER_BLOCK_SAMPLES;
    mixer.current_block = mixer.half_a;
    mixer.request = mixer.block + DRIVER_PLAY_REQUEST_OFFSET;
    MixCell* matrix = matrix_cells();
    for (MixerVoice& v : mixer_voices) {
        v = MixerVoice{};
        // Every voice starts pointing at column 0; mixer_tick assigns the real column before each
        // resample.
        v.mix_column = matrix;
        v.samples_per_block = MIXER_BLOCK_SAMPLES;
        v.step = 0x10000;
        v.left_volume = 255;
        v.right_volume = 255;
    }
    std::memset(active_voices, 0, sizeof active_voices);
    active_voice_count = 0;
}

void start_mixer_output()
{
    VoiceLock lock;
    if (mixer.ready.load() == 0 || mixer.running.load() != 0) {
        return;
    }
    if (mixer.backfill) {
        // Backfill sends the whole 2,048-byte buffer as one request, prefilled with 128 (silence
        // for unsigned samples). If the buffer fails the driver's DMA check, the mixer falls back
        // to posting single blocks.
        if (driver_check_dma_buffer(mixer.dma_buffer, MIXER_DMA_BUFFER_BYTES)) {
            mixer.window_start = 0;
            mixer.window_end = static_cast<uint16_t>(MIXER_BLOCK_SAMPLES);
            mixer.write_offset = static_cast<uint16_t>(MIXER_BLOCK_SAMPLES);
            write_request(mixer.dma_buffer, static_cast<uint16_t>(MIXER_DMA_BUFFER_BYTES));
            uint8_t* dma = linear_to_host(mixer.dma_buffer, MIXER_DMA_BUFFER_BYTES);
            if (dma != nullptr) {
                std::memset(dma, 128, MIXER_DMA_BUFFER_BYTES);
            }
            driver_set_backfill(1);
            driver_play(mixer.request);
        } else {
            mixer.backfill = 0;
        }
    }
    mixer.running.store(1);
}

void stop_mixer_output()
{
    VoiceLock lock;
    if (mixer.ready.load() == 0) {
        return;
    }
    // Backfill is switched off and the driver stopped before the block is freed, so the driver is
    // no longer playing from it.
    driver_set_backfill(0);
    driver_stop();
    mixer.running.store(0);
    free_conventional_block(mixer.block);
    // Nothing may use the freed block afterwards.
    mixer.ready.store(0);
    mixer.block = 0;
    mixer.matrix = mixer.dma_buffer = mixer.half_a = mixer.half_b = mixer.current_block = mixer.request = 0;
    MixCell* none = nullptr;
    for (MixerVoice& v : mixer_voices) {
        v.mix_column = none;
    }
}

void stop_mixer() { stop_mixer_output(); }

// ---- the tick -----------------------------------------------------------------------------------

void mixer_tick()
{
    // game_ticks counts every tick, including ticks that mix nothing.
    game_ticks.fetch_add(1);
    if (mixer.running.load() == 0) {
        return;
    }
    // A nonzero driver busy word or a held mixer_lock skips mixing on this tick; the block is
    // mixed on a later tick.
    if (peek16(mixer.semaphore_address) != 0) {
        return;
    }
    if (!mixer_lock.try_lock()) {
        return;
    }
    inside_mixer_tick = true;
    bool due = false;
    // running is checked again under the lock, because stop_mixer_output may have cleared it
    // between the first check and try_lock.
    if (mixer.running.load() != 0 && mixer.block != 0) {
        if (mixer.backfill) {
            // The play position inside the 2,048-byte buffer comes from the remaining DMA count.
            // Starting with window 0..1,024 and write offset 1,024, a position in 0..1,023 makes
            // the tick fill 1,024..2,047. The window then moves to 1,024..2,048 and the write
            // offset wraps to 0.
            uint16_t position = static_cast<uint16_t>(MIXER_DMA_BUFFER_BYTES - driver_get_dma_count());
            if (mixer.window_start <= position && position < mixer.window_end) {
                mixer.current_block = mixer.dma_buffer + mixer.write_offset;
                mixer.write_offset = static_cast<uint16_t>(mixer.write_offset + MIXER_BLOCK_SAMPLES);
                if (mixer.write_offset >= MIXER_DMA_BUFFER_BYTES) {
                    mixer.write_offset = 0;
                }
                mixer.window_start = static_cast<uint16_t>(mixer.window_start + MIXER_BLOCK_SAMPLES);
                if (mixer.window_start >= MIXER_DMA_BUFFER_BYTES) {
                    mixer.window_start = 0;
                }
                mixer.window_end = static_cast<uint16_t>(mixer.window_start + MIXER_BLOCK_SAMPLES);
                due = true;
            }
        } else {
            // Without backfill a block is due when the driver's pending word reads 0.
            due = peek16(mixer.pending_flag_address) == 0;
        }
    }
    if (due) {
        glide_engine_pitch();
        MixCell* matrix = matrix_cells();
        uint8_t* out = linear_to_host(mixer.current_block, MIXER_BLOCK_SAMPLES);
        if (matrix != nullptr && out != nullptr) {
            bool stereo = mixer.channels == 2;
            int column = 0;
            // Active voices take consecutive columns from 0, so the first active_voice_count
            // columns hold this block's data for the sum routine. A voice stopped since the last
            // block is removed from active_voices here and takes no column.
            for (int v = 0; v < MIXER_VOICE_COUNT; ++v) {
                if (active_voices[v] == 0) {
                    continue;
                }
                MixerVoice& voice = mixer_voices[v];
                if (!voice.active) {
                    active_voices[v] = 0;
                    --active_voice_count;
                    continue;
                }
                voice.mix_column = matrix + column;
                resample_voice(voice, stereo);
                ++column;
            }
            write_request(mixer.current_block, static_cast<uint16_t>(MIXER_BLOCK_SAMPLES));
            // The count is range-checked before it indexes sum_routines.
            if (active_voice_count >= 0 && active_voice_count <= MIXER_VOICE_COUNT) {
                sum_routines[active_voice_count](matrix, out);
            }
            // Outside backfill the two halves alternate: the block just mixed is posted, and the
            // next due tick mixes the other half.
            if (!mixer.backfill) {
                uint32_t mixed = mixer.current_block;
                mixer.current_block = mixed == mixer.half_a ? mixer.half_b : mixer.half_a;
                driver_post_block(mixer.request);
            }
        }
    }
    // inside_mixer_tick is cleared before unlocking, so later VoiceLocks on this thread take the
    // lock again.
    inside_mixer_tick = false;
    mixer_lock.unlock();
}

// ---- voice operations ----------------------------------------------------------------------------

void start_voice(const uint8_t* sample_start, uint32_t length, int one_shot, int32_t volume, int32_t pan, uint32_t step,
                 int voice)
{
    if (!valid_voice(voice)) {
        return;
    }
    VoiceLock lock;
    MixerVoice& v = mixer_voices[voice];
    if (sample_start == nullptr || length == 0) {
        // An empty clip never sounds.
        v.active = 0;
        return;
    }
    v.sample_start = sample_start;
    v.position = sample_start;
    v.length = length;
    v.samples_per_block = MIXER_BLOCK_SAMPLES;
    v.one_shot = one_shot ? 1 : 0;
    v.active = 1;
    v.step = step;
    pan_to_volumes(volume, pan, &v.left_volume, &v.right_volume);
    // active_voices holds voice + 1 so that voice 0 is also nonzero. Restarting a voice that is
    // already listed leaves the count unchanged.
    if (active_voices[voice] == 0) {
        active_voices[voice] = static_cast<int16_t>(voice + 1);
        ++active_voice_count;
    }
}

// Only clears active; the tick removes the voice from active_voices and the count at the next
// block it mixes.
void stop_voice(int voice) { set_voice_field(voice, &MixerVoice::active, 0); }

void set_voice_left_volume_locked(int voice, int16_t volume)
{
    set_voice_field(voice, &MixerVoice::left_volume, volume);
}

void set_voice_right_volume_locked(int voice, int16_t volume)
{
    set_voice_field(voice, &MixerVoice::right_volume, volume);
}

int is_voice_active(int voice) { return voice_field(voice, &MixerVoice::active); }

int is_voice_one_shot(int voice) { return voice_field(voice, &MixerVoice::one_shot); }

void set_voice_pitch_locked(int voice, uint32_t step) { set_voice_field(voice, &MixerVoice::step, step); }

uint32_t get_voice_pitch_locked(int voice) { return voice_field(voice, &MixerVoice::step); }

void set_mixer_channels(int channels)
{
    VoiceLock lock;
    mixer.channels = static_cast<int16_t>(channels == 2 ? 2 : 1);
}

// Same as the voice position: the bytes from the sample start to the playhead.
uint32_t get_voice_played_bytes(int voice) { return get_voice_position(voice); }

uint32_t get_voice_position(int voice)
{
    // A voice that was never started has no sample_start and reads 0.
    if (!valid_voice(voice) || mixer_voices[voice].sample_start == nullptr) {
        return 0;
    }
    return static_cast<uint32_t>(mixer_voices[voice].position - mixer_voices[voice].sample_start);
}

void reset_mixer_state()
{
    // Takes mixer_lock directly, not through VoiceLock. Unlike reset_mixer_voices it leaves
    // mix_column null and clears every mixer address, so start_mixer must run again before
    // anything is mixed.
    std::lock_guard<std::mutex> lock(mixer_lock);
    for (MixerVoice& v : mixer_voices) {
        v = MixerVoice{};
        v.step = 0x10000;
        v.left_volume = v.right_volume = 255;
        v.samples_per_block = MIXER_BLOCK_SAMPLES;
    }
    std::memset(active_voices, 0, sizeof active_voices);
    active_voice_count = 0;
    mixer.ready.store(0);
    mixer.running.store(0);
    mixer.block_size = 0;
    mixer.backfill = 0;
    mixer.channels = 1;
    mixer.dma_buffer_size = 0;
    mixer.block = mixer.matrix = mixer.dma_buffer = mixer.half_a = mixer.half_b = 0;
    mixer.current_block = mixer.request = mixer.semaphore_address = mixer.pending_flag_address = 0;
    mixer.window_start = mixer.window_end = mixer.write_offset = 0;
    mixer.capabilities = 0;
    mixer.lock = nullptr;
}
