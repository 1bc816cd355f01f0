/*
 * Plays music either as an XMI song through the MIDPAK driver or as a MOD module streamed by the
 * mod kit through the mixer; starting one kind stops the other. For XMI the driver is loaded on
 * first play, and the song file is copied to DOS memory, registered and started; stopping a
 * playing song also unloads the driver. For MOD, load_mod_file gives the kit a work area and reads
 * and converts the file into heap blocks. start_mod_stream then plays the kit's ring as the
 * looping voice SFX_MOD_STREAM, which refill_mod_stream keeps fed from the voice's position. The
 * MOD play, volume and stop calls do nothing unless sound_type is digital.
 */
#include "sound/music.h"

#include <cstdio>
#include <cstring>

#include "platform/big_endian.h"
#include "platform/dosfile.h"
#include "platform/machine.h"
#include "platform/mod_kit.h"
#include "sound/drivers.h"
#include "sound/mixer.h"
#include "sound/slots.h"
#include "sound/sound_system.h"

XmiMusicState xmi_music;
ModMusicState mod_music;

namespace {

// MOD header layout: sample records start at 20 and are 30 bytes each, the song length is at 950,
// the order list at 952, and a four-byte signature at 1,080. That makes 1,084 bytes before the
// pattern data.
constexpr uint32_t MOD_HEADER_BYTES = 1084;
constexpr uint32_t MOD_SAMPLE_RECORD_BASE = 20;
constexpr uint32_t MOD_SAMPLE_RECORD_BYTES = 30;
constexpr uint32_t MOD_SONG_LENGTH_OFFSET = 950;
constexpr uint32_t MOD_ORDERS_OFFSET = 952;
constexpr uint32_t MOD_SIGNATURE_OFFSET = 1080;

// Waits (boundedly) until the driver's sequence status is, or is no longer, 1.
void wait_for_status(bool want_playing)
{
    uint64_t start = machine_now_ns();
    // Polls once a millisecond and gives up after MIDPAK_STATUS_WAIT_NS, so the call returns even
    // if the driver never reports the wanted state.
    while ((midpak_sequence_status() == 1) != want_playing) {
        if (machine_now_ns() - start >= MIDPAK_STATUS_WAIT_NS) {
            return;
        }
        machine_wait_ns(1'000'000);
    }
}

// Frees what a module holds: patterns, samples, the module and the kit's work area.
void free_module_parts(ModModule* module)
{
    if (module != nullptr) {
        for (uint8_t*& pattern : module->patterns) {
            heap_free(pattern);
            pattern = nullptr;
        }
        for (int s = 1; s < MOD_SAMPLE_SLOTS; ++s) {
            heap_free(module->sample_start[s]);
            module->sample_start[s] = nullptr;
        }
        heap_free(module);
    }
    if (mod_music.work_area != nullptr) {
        // The kit is told to drop the work area before the area is freed.
        mod_player_set_work_area(nullptr);
        heap_free(mod_music.work_area);
        mod_music.work_area = nullptr;
    }
}

// Frees the registered song's copy in DOS memory.
void free_xmi_song()
{
    // Only a registered song holds DOS memory; otherwise nothing happens.
    if (xmi_music.song_registered) {
        free_conventional_block(xmi_music.song_copy);
        xmi_music.song_copy = 0;
        xmi_music.song_registered = 0;
    }
}

// Stops the driver's song, waits (boundedly) until it has stopped and frees it.
void stop_and_free_xmi_song()
{
    midpak_stop();
    xmi_music.song_playing = 0;
    wait_for_status(false);
    free_xmi_song();
}

// Common failure exit of load_mod_file: closes the file if it is open, frees whatever part of the
// module was built along with the work area, and returns null.
ModModule* fail_load(std::FILE* file, ModModule* module)
{
    if (file != nullptr) {
        std::fclose(file);
    }
    free_module_parts(module);
    return nullptr;
}

}   // namespace

uint8_t mod_period_to_note(uint32_t period)
{
    // Returns one more than the index of the first table entry not above the period, so 0 means no
    // entry matched (no note).
    for (int i = 0; i < MOD_PERIOD_COUNT; ++i) {
        if (MOD_PERIOD_TABLE[i] <= period) {
            return static_cast<uint8_t>(i + 1);
        }
    }
    return 0;
}

// ---- XMI ------------------------------------------------------------------------------------------

void play_xmi_music(const char* file_name)
{
    // MOD stops first. MIDPAK is loaded and initialised on first use and unloaded again if
    // initialising fails; nothing plays without it.
    stop_mod_music();
    if (!xmi_music.midpak_loaded) {
        if (load_midpak("MIDPAK.COM", "MIDPAK.ADV", "MIDPAK.AD")) {
            if (init_midpak()) {
                xmi_music.midpak_loaded = 1;
            } else {
                unload_midpak();
            }
        }
        if (!xmi_music.midpak_loaded) {
            return;
        }
    }
    // Any song already registered is stopped and freed before the new file is loaded.
    stop_and_free_xmi_song();
    uint32_t length = 0;
    uint32_t copy = load_file_to_dos_memory(file_name, &length);
    if (copy == 0) {
        return;
    }
    // A song the driver refuses keeps nothing: its DOS copy is freed and the state is left
    // untouched.
    if (!midpak_register_song(copy, length)) {
        free_conventional_block(copy);
        return;
    }
    xmi_music.song_copy = copy;
    xmi_music.song_length = length;
    xmi_music.song_registered = 1;
    xmi_music.song_playing = 1;
    midpak_play_sequence(0);
    // The volume is set after the driver reports the song playing, or after the wait times out.
    // The driver gets half the 0..255 volume, so 255 becomes 127.
    wait_for_status(true);
    midpak_set_volume(xmi_music_volume / 2, 0);
}

void set_xmi_volume(int32_t volume)
{
    // Clamped to 0..255: 300 becomes 255, and it reaches the driver as 127, but only while a song
    // plays.
    xmi_music_volume = static_cast<uint16_t>(volume < 0 ? 0 : (volume > 255 ? 255 : volume));
    if (xmi_music.song_playing) {
        midpak_set_volume(xmi_music_volume / 2, 0);
    }
}

void stop_xmi_music()
{
    if (!xmi_music.midpak_loaded) {
        return;
    }
    // Stopping a playing song also unloads MIDPAK, so the next play loads it again. With no song
    // playing the driver stays loaded and only a registered copy is freed.
    if (xmi_music.song_playing) {
        stop_and_free_xmi_song();
        unload_midpak();
        xmi_music.midpak_loaded = 0;
    } else {
        free_xmi_song();
    }
}

// ---- MOD --------------------------------------------------------------------------------------------

void play_mod_music(const char* file_name)
{
    stop_xmi_music();
    if (sound_type != SOUND_TYPE_DIGITAL) {
        return;
    }
    stop_mod_music();
    mod_music.module = load_mod_file(file_name);
    if (mod_music.module == nullptr) {
        return;
    }
    // The stream is 8-bit at SOUND_SAMPLE_RATE. On failure, stop_mod_music frees the module, since
    // playing is still 0.
    if (start_mod_stream(mod_music.module, 8, SOUND_SAMPLE_RATE) != 0) {
        stop_mod_music();   // frees the module that did not start
        return;
    }
    mod_music.playing = 1;
    mod_player_set_volume(mod_music_volume);
}

void set_mod_volume(int32_t volume)
{
    if (sound_type != SOUND_TYPE_DIGITAL) {
        return;
    }
    mod_music_volume = static_cast<uint8_t>(volume < 0 ? 0 : (volume > 255 ? 255 : volume));
    if (mod_music.playing) {
        mod_player_set_volume(mod_music_volume);
    }
}

void stop_mod_music()
{
    if (sound_type != SOUND_TYPE_DIGITAL) {
        return;
    }
    if (mod_music.playing) {
        mod_player_stop();
        mod_music.playing = 0;
    }
    if (mod_music.module != nullptr) {
        free_mod_module(mod_music.module);
        mod_music.module = nullptr;
    }
}

ModModule* load_mod_file(const char* file_name)
{
    // The kit's work area first.
    uint32_t work_bytes = mod_player_set_work_area(nullptr);
    // Called with a null area, the kit returns the bytes it needs. Any previous area is freed
    // before the new one is allocated and handed over, and the ring size is read only after that.
    if (mod_music.work_area != nullptr) {
        heap_free(mod_music.work_area);
        mod_music.work_area = nullptr;
    }
    mod_music.work_area = heap_alloc(work_bytes);
    if (mod_music.work_area == nullptr) {
        return nullptr;
    }
    mod_player_set_work_area(mod_music.work_area);
    mod_music.ring_size = mod_player_ring_size();

    std::FILE* file = dos_open(file_name, DOS_READ);
    if (file == nullptr) {
        return fail_load(nullptr, nullptr);
    }
    uint8_t header[MOD_HEADER_BYTES];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) {
        return fail_load(file, nullptr);
    }
    const uint8_t* signature = header + MOD_SIGNATURE_OFFSET;
    int channels = 0;
    // The signature fixes the channel count; any other signature refuses the file.
    if (std::memcmp(signature, "M.K.", 4) == 0 || std::memcmp(signature, "FLT4", 4) == 0) {
        channels = 4;
    } else if (std::memcmp(signature, "6CHN", 4) == 0) {
        channels = 6;
    } else if (std::memcmp(signature, "8CHN", 4) == 0) {
        channels = 8;
    } else {
        return fail_load(file, nullptr);
    }

    auto* module = static_cast<ModModule*>(heap_alloc(sizeof(ModModule)));
    if (module == nullptr) {
        return fail_load(file, nullptr);
    }
    std::memset(static_cast<void*>(module), 0, sizeof(ModModule));
    module->channel_count = static_cast<uint16_t>(channels);
    module->song_length = header[MOD_SONG_LENGTH_OFFSET];
    std::memcpy(module->orders, header + MOD_ORDERS_OFFSET, MOD_ORDER_COUNT);
    // Order entries index the 128 pattern pointers and the song length the 128 orders: a
    // module outside those bounds is refused.
    if (module->song_length == 0 || module->song_length > MOD_ORDER_COUNT) {
        return fail_load(file, module);
    }
    // All order entries are checked, not only the first song_length. The highest one sets how many
    // patterns follow in the file: patterns 0..highest are read in order.
    int highest = 0;
    for (uint8_t order : module->orders) {
        if (order >= MOD_ORDER_COUNT) {
            return fail_load(file, module);
        }
        highest = order > highest ? order : highest;
    }

    const size_t pattern_bytes = static_cast<size_t>(channels) * MOD_ROWS_PER_PATTERN * MOD_CELL_BYTES;
    for (int p = 0; p <= highest; ++p) {
        uint8_t* pattern = static_cast<uint8_t*>(heap_alloc(pattern_bytes));
        if (pattern == nullptr) {
            return fail_load(file, module);
        }
        module->patterns[p] = pattern;
        if (std::fread(pattern, 1, pattern_bytes, file) != pattern_bytes) {
            return fail_load(file, module);
        }
        // Each cell is rewritten in place from the file's packing into note, sample, parameter,
        // effect. Bytes 10 D6 2C 20 give period 0x0D6 = 214, sample 0x10 | 0x2 = 18, effect 0xC
        // and parameter 0x20. They are stored as the note for 214, 18 (or 0 if not below
        // MOD_SAMPLE_SLOTS), 0x20 and 0x0C.
        for (size_t at = 0; at < pattern_bytes; at += MOD_CELL_BYTES) {
            uint8_t* cell = pattern + at;
            uint32_t period = load_be_u16(cell, 0) & 0x0FFFu;
            uint32_t sample = (cell[0] & 0xF0) | (cell[2] >> 4);
            uint8_t effect = cell[2] & 0x0F;
            uint8_t parameter = cell[3];
            cell[0] = mod_period_to_note(period);
            cell[1] = static_cast<uint8_t>(sample < MOD_SAMPLE_SLOTS ? sample : 0);
            cell[2] = parameter;
            cell[3] = effect;
        }
    }

    // Sample data follows the patterns in slot order. Length, loop start and loop length are
    // stored in words and doubled to bytes, and volume is capped at 64. A slot of length 0 reads
    // nothing and keeps a null start.
    for (int s = 1; s < MOD_SAMPLE_SLOTS; ++s) {
        const uint8_t* record = header + MOD_SAMPLE_RECORD_BASE + MOD_SAMPLE_RECORD_BYTES * (s - 1);
        uint32_t length = load_be_u16(record, 22) * 2u;
        module->sample_volume[s] = static_cast<uint8_t>(record[25] > 64 ? 64 : record[25]);
        if (length == 0) {
            continue;
        }
        uint8_t* data = static_cast<uint8_t*>(heap_alloc(length));
        if (data == nullptr) {
            return fail_load(file, module);
        }
        module->sample_start[s] = data;
        if (std::fread(data, 1, length, file) != length) {
            return fail_load(file, module);
        }
        uint32_t loop_start = load_be_u16(record, 26) * 2u;
        uint32_t loop_length = load_be_u16(record, 28) * 2u;
        // A loop is kept inside its sample.
        if (loop_start >= length) {
            loop_length = 0;
        } else if (loop_length > length - loop_start) {
            loop_length = length - loop_start;
        }
        // Length 1,000 with loop start 900 and loop length 400 keeps a 100-byte loop ending at
        // data + 1,000. A loop of 2 bytes or less counts as none: loop start and end both sit at
        // the sample's end.
        if (loop_length <= 2) {
            module->sample_loop_start[s] = data + length;
            module->sample_end[s] = data + length;
        } else {
            module->sample_loop_start[s] = data + loop_start;
            module->sample_end[s] = data + loop_start + loop_length;
        }
    }
    // Only the success path closes the file here; every failure goes through fail_load.
    std::fclose(file);
    return module;
}

void free_mod_module(ModModule* module)
{
    // The stream voice is stopped before the module and work area are freed.
    stop_voice(SFX_MOD_STREAM);
    free_module_parts(module);
}

int start_mod_stream(ModModule* module, int bits, uint32_t rate)
{
    uint8_t* ring = nullptr;
    int result = mod_player_start(module, bits, rate, &ring);
    if (result == 0) {
        mod_music.ring = ring;
        // The ring plays as a looping voice at volume 255, centred and at step 1.0, so the mixer
        // wraps its position back to the ring's start at ring_size.
        start_voice(ring, mod_music.ring_size, 0, 255, 0, 0x10000, SFX_MOD_STREAM);
    }
    return result;
}

// The kit is given the stream voice's byte offset into the ring.
void refill_mod_stream() { mod_player_refill(get_voice_position(SFX_MOD_STREAM)); }

// Tests: returns both music states to their defaults without freeing anything they hold.
void reset_music_state()
{
    xmi_music = XmiMusicState{};
    mod_music = ModMusicState{};
}
