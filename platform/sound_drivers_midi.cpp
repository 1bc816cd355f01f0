// The MIDI driver (mark "MIDPAK"): registers XMI songs, plays sequence 0 in a loop through
// the software synthesizer when it is built in and has its patch set, and reports the
// sequence status. Every song is checked against its registered length before it is taken.
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/dpmi.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/sound_drivers.h"
#include "platform/sound_drivers_internal.h"
#include "platform/xmi.h"

#ifdef QZ_HAVE_WILDMIDI
#include <wildmidi_lib.h>
#endif

DriverHook midi_hook;

namespace {

std::mutex midi_mutex;
constexpr int32_t MIDI_GAIN = 2;

struct MidiDriver {
    bool song_registered = false;
    bool playing = false;
    uint8_t volume = 127;
    uint32_t songs_registered = 0;
    std::vector<uint8_t> song;   // the driver's own copy of the registered song
#ifdef QZ_HAVE_WILDMIDI
    midi* handle = nullptr;
#endif
};
MidiDriver driver;

// The synthesizer is set up once per process, at the host's rate.
enum class SynthState { untried, ready, unavailable };
SynthState synth_state = SynthState::untried;
int synth_rate = 0;

#ifdef QZ_HAVE_WILDMIDI
const char* const PATCH_CONFIGS[] = {"/etc/wildmidi/wildmidi.cfg", "/etc/timidity/freepats.cfg"};

bool synth_ready_locked()
{
    if (synth_state == SynthState::untried) {
        synth_state = SynthState::unavailable;
        Host* host = machine_host();
        int rate = host != nullptr ? host->audio_rate() : 0;
        if (rate >= 11025 && rate <= 65000) {
            for (const char* config : PATCH_CONFIGS) {
                if (WildMidi_Init(config, static_cast<uint16_t>(rate), 0) == 0) {
                    synth_state = SynthState::ready;
                    synth_rate = rate;
                    WildMidi_MasterVolume(driver.volume);
                    break;
                }
            }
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
}
#else
bool synth_ready_locked() { return false; }
void close_handle_locked() {}
#endif

void forget_song_locked()
{
    close_handle_locked();
    driver.song.clear();
    driver.song_registered = false;
    driver.playing = false;
}

// Register: BX:CX offset:segment of the song, SI:DI its length (low, high). AX != 0: taken.
uint32_t register_song_locked(const DpmiRegisters& regs)
{
    uint32_t linear = (regs.ecx & 0xFFFF) * 16 + (regs.ebx & 0xFFFF);
    uint32_t length = (regs.esi & 0xFFFF) | ((regs.edi & 0xFFFF) << 16);
    forget_song_locked();
    const uint8_t* data = length > 0 ? linear_to_host(linear, length) : nullptr;
    if (data == nullptr || !xmi_is_valid(data, length)) {
        return 0;
    }
    driver.song.assign(data, data + length);
#ifdef QZ_HAVE_WILDMIDI
    if (synth_ready_locked()) {
        driver.handle = WildMidi_OpenBuffer(driver.song.data(), static_cast<uint32_t>(driver.song.size()));
        if (driver.handle == nullptr) {
            WildMidi_ClearError();
            driver.song.clear();
            return 0;
        }
        WildMidi_SetOption(driver.handle, WM_MO_LOOP, WM_MO_LOOP);
    }
#endif
    driver.song_registered = true;
    ++driver.songs_registered;
    return 1;
}

void play_locked()
{
    if (!driver.song_registered) {
        return;
    }
#ifdef QZ_HAVE_WILDMIDI
    if (driver.handle != nullptr) {
        unsigned long start = 0;
        WildMidi_FastSeek(driver.handle, &start);
    }
#endif
    driver.playing = true;
}

}  // namespace

uint16_t midi_driver_init_entry(uint32_t image)
{
    std::lock_guard<std::mutex> lock(midi_mutex);
    if (midi_hook.hooked) {
        return midi_hook.image == image ? 0 : 1;
    }
    if (dpmi_dos_bytes_left_in_block(image) < DRIVER_IMAGE_MIN_BYTES) {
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
    case 0x704:
        regs->eax = register_song_locked(*regs);
        return true;
    case 0x705:
        driver.playing = false;
        return true;
    case 0x70C:
        regs->eax = driver.playing ? 1 : 0;
        return true;
    case 0x70F: {
        uint32_t volume = regs->ebx & 0xFFFF;
        driver.volume = static_cast<uint8_t>(volume > 127 ? 127 : volume);
#ifdef QZ_HAVE_WILDMIDI
        if (synth_state == SynthState::ready) {
            WildMidi_MasterVolume(driver.volume);
        }
#endif
        return true;
    }
    case 0x710:   // set-up with the ADV and AD images: ready
        regs->eax = 0;
        return true;
    default:
        return false;
    }
}

void midi_driver_render_add(int32_t* stereo_mix, int frame_count, int rate)
{
#ifdef QZ_HAVE_WILDMIDI
    std::lock_guard<std::mutex> lock(midi_mutex);
    if (!driver.playing || driver.handle == nullptr || rate != synth_rate || frame_count <= 0) {
        return;
    }
    static std::vector<int16_t> buffer;
    buffer.resize(static_cast<size_t>(frame_count) * 2);
    uint32_t bytes = static_cast<uint32_t>(buffer.size() * sizeof(int16_t));
    int got = WildMidi_GetOutput(driver.handle, reinterpret_cast<int8_t*>(buffer.data()), bytes);
    int samples = got > 0 ? got / static_cast<int>(sizeof(int16_t)) : 0;
    // The synth with its patch set plays quietly beside the effects: lift it.
    for (int i = 0; i < samples; ++i) {
        stereo_mix[i] += MIDI_GAIN * buffer[static_cast<size_t>(i)];
    }
#else
    (void)stereo_mix;
    (void)frame_count;
    (void)rate;
#endif
}

void midi_driver_reset()
{
    std::lock_guard<std::mutex> lock(midi_mutex);
    forget_song_locked();
    driver = MidiDriver{};
    midi_hook = DriverHook{};
}

MidiDriverStatus sound_drivers_midi_status()
{
    std::lock_guard<std::mutex> lock(midi_mutex);
    MidiDriverStatus s{};
    s.hooked = midi_hook.hooked;
    s.song_registered = driver.song_registered;
    s.playing = driver.playing;
    s.volume = driver.volume;
    s.songs_registered = driver.songs_registered;
    s.synth_available = synth_state == SynthState::ready;
    return s;
}
