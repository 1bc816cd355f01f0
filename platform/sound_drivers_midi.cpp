// The MIDI driver (mark "MIDPAK"): registers XMI songs, plays sequence 0 in a loop through the
// software synthesiser and its patch set, and reports the sequence status. Every song is
// checked against its registered length before it is taken.
//
// The synthesiser is started by the driver's init entry; when it cannot start (its patch set
// is missing) the init entry fails, so the driver never takes a song it cannot sound and
// never reports one as playing in silence. It renders at the host's rate brought into its
// own range (11,025 to 65,000 Hz); any other rate the host pulls at is resampled.
#include <wildmidi_lib.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dpmi.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/sound_drivers.h"
#include "platform/sound_drivers_internal.h"
#include "platform/xmi.h"

DriverHook midi_hook;

namespace {

std::mutex midi_mutex;

constexpr int SYNTH_RATE_MIN = 11025;
constexpr int SYNTH_RATE_MAX = 65000;
constexpr int SYNTH_RATE_WITHOUT_HOST = 44100;
// Frames fetched from the synthesiser at a time while resampling.
constexpr size_t RESAMPLE_CHUNK_FRAMES = 256;

// The patch set found when the program was built; the standard places after it.
const char* const PATCH_CONFIGS[] = {QZ_MIDI_PATCH_CONFIG, "/etc/wildmidi/wildmidi.cfg", "/etc/timidity/freepats.cfg"};

struct MidiDriver {
    bool song_registered = false;
    bool playing = false;
    uint8_t volume = 127;
    uint32_t songs_registered = 0;
    std::vector<uint8_t> song;   // the driver's own copy of the registered song
    midi* handle = nullptr;
    // Where the song is: synthesiser frames since its play command (32.32), moved on by every
    // frame the host pulls, heard or not.
    uint64_t song_phase = 0;
    uint64_t frames_synthesised = 0;
};
MidiDriver driver;

// The synthesiser is set up once per process (again only when the patch set is changed).
enum class SynthState { untried, ready, unavailable };
SynthState synth_state = SynthState::untried;
int synth_rate = 0;
std::string patch_config_override;   // empty: the places above

// Synthesiser frames not yet played when the host's rate differs from the synthesiser's.
struct Resampler {
    std::vector<int16_t> frames;   // interleaved L/R; frames[0..1] is the frame at phase 0
    size_t count = 0;              // frames held
    uint64_t phase = 0;            // 32.32 position of the next output frame
};
Resampler resampler;

int clamp_rate(int rate)
{
    if (rate <= 0) {
        return SYNTH_RATE_WITHOUT_HOST;
    }
    return rate < SYNTH_RATE_MIN ? SYNTH_RATE_MIN : (rate > SYNTH_RATE_MAX ? SYNTH_RATE_MAX : rate);
}

bool synth_ready_locked()
{
    if (synth_state == SynthState::untried) {
        synth_state = SynthState::unavailable;
        Host* host = machine_host();
        int rate = clamp_rate(host != nullptr ? host->audio_rate() : 0);
        if (!patch_config_override.empty()) {
            if (WildMidi_Init(patch_config_override.c_str(), static_cast<uint16_t>(rate), 0) == 0) {
                synth_state = SynthState::ready;
            }
        } else {
            for (const char* config : PATCH_CONFIGS) {
                if (WildMidi_Init(config, static_cast<uint16_t>(rate), 0) == 0) {
                    synth_state = SynthState::ready;
                    break;
                }
            }
        }
        if (synth_state == SynthState::ready) {
            synth_rate = rate;
            WildMidi_MasterVolume(driver.volume);
        } else {
            WildMidi_ClearError();
        }
    }
    return synth_state == SynthState::ready;
}

void close_handle_locked()
{
    if (driver.handle != nullptr) {
        WildMidi_Close(driver.handle);
        driver.handle = nullptr;
    }
    resampler.count = 0;
    resampler.phase = 0;
}

void forget_song_locked()
{
    close_handle_locked();
    driver.song.clear();
    driver.song_registered = false;
    driver.playing = false;
}

void shut_synth_down_locked()
{
    forget_song_locked();
    if (synth_state == SynthState::ready) {
        WildMidi_Shutdown();
    }
    synth_state = SynthState::untried;
    synth_rate = 0;
}

// Register: BX:CX offset:segment of the song, SI:DI its length (low, high). AX != 0: taken.
uint32_t register_song_locked(const DpmiRegisters& regs)
{
    uint32_t linear = (regs.ecx & 0xFFFF) * 16 + (regs.ebx & 0xFFFF);
    uint32_t length = (regs.esi & 0xFFFF) | ((regs.edi & 0xFFFF) << 16);
    forget_song_locked();
    const uint8_t* data = length > 0 ? linear_to_host(linear, length) : nullptr;
    if (data == nullptr || !xmi_is_valid(data, length) || !synth_ready_locked()) {
        return 0;
    }
    driver.song.assign(data, data + length);
    // A patch the song needs that cannot be read is an error: the song would play silently.
    WildMidi_ClearError();
    driver.handle = WildMidi_OpenBuffer(driver.song.data(), static_cast<uint32_t>(driver.song.size()));
    if (driver.handle == nullptr || WildMidi_GetError() != nullptr) {
        WildMidi_ClearError();
        close_handle_locked();
        driver.song.clear();
        return 0;
    }
    WildMidi_SetOption(driver.handle, WM_MO_LOOP, WM_MO_LOOP);
    driver.song_registered = true;
    ++driver.songs_registered;
    return 1;
}

void play_locked()
{
    if (!driver.song_registered || driver.handle == nullptr) {
        return;
    }
    unsigned long start = 0;
    WildMidi_FastSeek(driver.handle, &start);
    resampler.count = 0;
    resampler.phase = 0;
    driver.song_phase = 0;
    driver.playing = true;
}

// Renders frame_count frames of the song at the synthesiser's rate into out (interleaved);
// what the synthesiser does not give is silence.
void synth_render_locked(int16_t* out, size_t frame_count)
{
    size_t bytes = frame_count * 2 * sizeof(int16_t);
    driver.frames_synthesised += frame_count;
    int got = WildMidi_GetOutput(driver.handle, reinterpret_cast<int8_t*>(out), static_cast<uint32_t>(bytes));
    size_t filled = got > 0 ? static_cast<size_t>(got) : 0;
    if (filled < bytes) {
        std::memset(reinterpret_cast<uint8_t*>(out) + filled, 0, bytes - filled);
    }
}

int32_t synth_to_host(int32_t sample) { return sample * SYNTH_GAIN_NUMERATOR / SYNTH_GAIN_DENOMINATOR; }

// Synthesiser frames per host frame at the host's rate, 32.32.
uint64_t synth_step(int rate) { return (static_cast<uint64_t>(synth_rate) << 32) / static_cast<uint32_t>(rate); }

// Whether frame_count frames at rate move a song on: one playing, frames pulled.
bool song_moves_locked(int frame_count, int rate)
{
    return driver.playing && driver.handle != nullptr && frame_count > 0 && rate > 0;
}

// The song at another rate than the synthesiser's: linear interpolation between its frames.
void render_resampled_locked(int32_t* stereo_mix, int frame_count, int rate)
{
    Resampler& r = resampler;
    uint64_t step = synth_step(rate);
    for (int i = 0; i < frame_count; ++i) {
        size_t at = static_cast<size_t>(r.phase >> 32);
        while (at + 1 >= r.count) {
            r.frames.resize((r.count + RESAMPLE_CHUNK_FRAMES) * 2);
            synth_render_locked(r.frames.data() + r.count * 2, RESAMPLE_CHUNK_FRAMES);
            r.count += RESAMPLE_CHUNK_FRAMES;
        }
        int32_t fraction = static_cast<int32_t>((r.phase >> 16) & 0xFFFF);
        for (size_t c = 0; c < 2; ++c) {
            int32_t a = r.frames[2 * at + c];
            int32_t b = r.frames[2 * (at + 1) + c];
            stereo_mix[2 * static_cast<size_t>(i) + c] += synth_to_host(a + (((b - a) * fraction) >> 16));
        }
        r.phase += step;
    }
    // Drop the frames passed over; the one the next output frame starts from stays.
    size_t used = static_cast<size_t>(r.phase >> 32);
    if (used > r.count) {
        used = r.count;
    }
    std::memmove(r.frames.data(), r.frames.data() + used * 2, (r.count - used) * 2 * sizeof(int16_t));
    r.count -= used;
    r.phase -= static_cast<uint64_t>(used) << 32;
}

}   // namespace

uint16_t midi_driver_init_entry(uint32_t image)
{
    std::lock_guard<std::mutex> lock(midi_mutex);
    if (midi_hook.hooked) {
        return midi_hook.image == image ? 0 : 1;
    }
    if (dpmi_dos_bytes_left_in_block(image) < DRIVER_IMAGE_MIN_BYTES || !synth_ready_locked()) {
        return 1;
    }
    forget_song_locked();
    driver_hook_int66(midi_hook, image);
    audio_out_attach();
    return 0;
}

uint16_t midi_driver_deinit_entry(uint32_t image)
{
    std::lock_guard<std::mutex> lock(midi_mutex);
    if (!midi_hook.hooked || midi_hook.image != image) {
        return 1;
    }
    forget_song_locked();
    driver_unhook_int66(midi_hook);
    return 0;
}

bool midi_driver_serve(DpmiRegisters* regs)
{
    std::lock_guard<std::mutex> lock(midi_mutex);
    switch (static_cast<uint16_t>(regs->eax)) {
    case 0x702:   // play sequence BX (only sequence 0 exists in our songs)
        if ((regs->ebx & 0xFFFF) == 0) {
            play_locked();
        }
        return true;
    case 0x704: regs->eax = register_song_locked(*regs); return true;
    case 0x705: driver.playing = false; return true;
    case 0x70C: regs->eax = driver.playing && driver.handle != nullptr ? 1 : 0; return true;
    case 0x70F: {
        uint32_t volume = regs->ebx & 0xFFFF;
        driver.volume = static_cast<uint8_t>(volume > 127 ? 127 : volume);
        if (synth_state == SynthState::ready) {
            WildMidi_MasterVolume(driver.volume);
        }
        return true;
    }
    case 0x710:   // set-up with the ADV and AD images: ready
        regs->eax = 0;
        return true;
    default: return false;
    }
}

void midi_driver_render_add(int32_t* stereo_mix, int frame_count, int rate)
{
    std::lock_guard<std::mutex> lock(midi_mutex);
    if (!song_moves_locked(frame_count, rate)) {
        return;
    }
    driver.song_phase += static_cast<uint64_t>(frame_count) * synth_step(rate);
    if (rate != synth_rate) {
        render_resampled_locked(stereo_mix, frame_count, rate);
        return;
    }
    static std::vector<int16_t> buffer;
    buffer.resize(static_cast<size_t>(frame_count) * 2);
    synth_render_locked(buffer.data(), static_cast<size_t>(frame_count));
    for (size_t i = 0; i < buffer.size(); ++i) {
        stereo_mix[i] += synth_to_host(buffer[i]);
    }
}

void midi_driver_skip(int frame_count, int rate)
{
    std::lock_guard<std::mutex> lock(midi_mutex);
    if (song_moves_locked(frame_count, rate)) {
        driver.song_phase += static_cast<uint64_t>(frame_count) * synth_step(rate);
    }
}

void midi_driver_reset()
{
    std::lock_guard<std::mutex> lock(midi_mutex);
    forget_song_locked();
    if (!patch_config_override.empty()) {
        patch_config_override.clear();
        shut_synth_down_locked();
    }
    driver = MidiDriver{};
    midi_hook = DriverHook{};
    if (synth_state == SynthState::ready) {
        WildMidi_MasterVolume(driver.volume);
    }
}

void sound_drivers_set_midi_patch_config(const char* path)
{
    std::lock_guard<std::mutex> lock(midi_mutex);
    std::string wanted = path != nullptr ? path : "";
    if (wanted != patch_config_override) {
        patch_config_override = wanted;
        shut_synth_down_locked();
    }
}

MidiDriverStatus sound_drivers_midi_status()
{
    std::lock_guard<std::mutex> lock(midi_mutex);
    MidiDriverStatus s{};
    s.hooked = midi_hook.hooked;
    s.song_registered = driver.song_registered;
    s.playing = driver.playing && driver.handle != nullptr;
    s.volume = driver.volume;
    s.songs_registered = driver.songs_registered;
    s.synth_available = synth_state == SynthState::ready;
    s.song_frames = driver.song_phase >> 32;
    s.frames_synthesised = driver.frames_synthesised;
    return s;
}
