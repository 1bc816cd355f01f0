// The drivers' way into the host audio stream: the digital driver's played frames wait in a
// FIFO at 10,520 Hz and are resampled (linear interpolation) to the rate the host pulls at;
// the MIDI synthesiser's output is added at that rate; the sum is limited to 16 bits, which
// the levels in sound_drivers_internal.h leave room for.
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/sound_drivers.h"
#include "platform/sound_drivers_internal.h"

namespace {

constexpr uint32_t SOURCE_RATE = 10520;
constexpr uint32_t FIFO_FRAMES = 16384;   // 1.5 s
// Frames gathered before output (re)starts: a jitter buffer against the host's pulls.
constexpr uint32_t PREBUFFER_REAL_TIME = 512;
constexpr uint32_t PREBUFFER_VIRTUAL = 128;

std::mutex fifo_mutex;
int16_t fifo[FIFO_FRAMES * 2];
uint32_t fifo_read = 0;
uint32_t fifo_count = 0;
bool prebuffering = true;
uint64_t phase = 0;   // 32.32 between frame 0 and frame 1

std::atomic<Host*> attached_host{nullptr};

}   // namespace

void audio_out_attach()
{
    machine_add_device(sound_drivers_device);
    Host* host = machine_host();
    if (host != nullptr && attached_host.exchange(host) != host) {
        host->set_audio_source(sound_drivers_audio_source);
    }
}

void audio_out_push(const uint8_t* data, uint32_t frames, bool stereo)
{
    std::lock_guard<std::mutex> lock(fifo_mutex);
    for (uint32_t i = 0; i < frames; ++i) {
        int16_t left;
        int16_t right;
        if (stereo) {
            left = static_cast<int16_t>((data[2 * i] - 128) * DIGITAL_SAMPLE_GAIN);
            right = static_cast<int16_t>((data[2 * i + 1] - 128) * DIGITAL_SAMPLE_GAIN);
        } else {
            left = right = static_cast<int16_t>((data[i] - 128) * DIGITAL_SAMPLE_GAIN);
        }
        if (fifo_count == FIFO_FRAMES) {
            // Nobody pulls (no device): the oldest frame drains away.
            fifo_read = (fifo_read + 1) % FIFO_FRAMES;
            --fifo_count;
        }
        uint32_t at = (fifo_read + fifo_count) % FIFO_FRAMES;
        fifo[2 * at] = left;
        fifo[2 * at + 1] = right;
        ++fifo_count;
    }
}

void audio_out_reset()
{
    std::lock_guard<std::mutex> lock(fifo_mutex);
    fifo_read = 0;
    fifo_count = 0;
    prebuffering = true;
    phase = 0;
    attached_host.store(nullptr);
}

void sound_drivers_audio_source(int16_t* stereo_frames, int frame_count, int rate)
{
    if (frame_count <= 0) {
        return;
    }
    bool virtual_clock = machine_is_virtual();
    if (virtual_clock) {
        // The capture pulls in machine time: bring the driver up to now first.
        sound_drivers_device(machine_now_ns());
    }
    // Unheard frames move the FIFO on as far as heard ones, without their values.
    const bool heard = stereo_frames != nullptr;
    thread_local std::vector<int32_t> mix;
    if (heard) {
        mix.assign(static_cast<size_t>(frame_count) * 2, 0);
    }
    if (rate > 0) {
        std::lock_guard<std::mutex> lock(fifo_mutex);
        uint32_t prebuffer = virtual_clock ? PREBUFFER_VIRTUAL : PREBUFFER_REAL_TIME;
        if (prebuffering && fifo_count >= prebuffer) {
            prebuffering = false;
        }
        uint64_t step = (static_cast<uint64_t>(SOURCE_RATE) << 32) / static_cast<uint32_t>(rate);
        for (int i = 0; i < frame_count && !prebuffering; ++i) {
            if (fifo_count < 2) {
                prebuffering = true;
                break;
            }
            uint32_t a = fifo_read;
            uint32_t b = (fifo_read + 1) % FIFO_FRAMES;
            int64_t frac = static_cast<int64_t>(phase >> 16);   // 0 .. 65535
            for (int c = 0; heard && c < 2; ++c) {
                int32_t va = fifo[2 * a + c];
                int32_t vb = fifo[2 * b + c];
                mix[2 * static_cast<size_t>(i) + c] = va + static_cast<int32_t>(((vb - va) * frac) >> 16);
            }
            phase += step;
            while ((phase >> 32) != 0 && fifo_count >= 2) {
                phase -= 1ull << 32;
                fifo_read = (fifo_read + 1) % FIFO_FRAMES;
                --fifo_count;
            }
        }
    }
    if (!heard) {
        midi_driver_skip(frame_count, rate);
        return;
    }
    midi_driver_render_add(mix.data(), frame_count, rate);
    for (size_t i = 0; i < mix.size(); ++i) {
        int32_t v = mix[i];
        stereo_frames[i] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
    }
}
