// Interrupt 0x66 dispatch, the vector service and the digital driver.
#include "platform/sound_drivers.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/dpmi.h"
#include "platform/interrupts.h"
#include "platform/little_endian.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/sound_drivers_internal.h"

namespace {

// Output frames per second. Machine time turns into frames at this rate.
constexpr uint32_t DIGITAL_RATE = 10520;
// Each step to a previous vector adds one to the depth, so a chain that loops back on itself stops
// after at most nine handlers.
constexpr int MAX_CHAIN_DEPTH = 8;
// Posted blocks are copied into fixed buffers (the mixer posts 1,024 bytes): posting runs in
// the timer interrupt and allocates nothing.
constexpr uint32_t MAX_BLOCK_BYTES = 8192;

// ---- the digital driver's state ------------------------------------------------------------

struct Block {
    uint8_t data[MAX_BLOCK_BYTES];
    uint32_t frames = 0;
    uint32_t played = 0;   // frames
    bool stereo = false;
};

// The playing block and the one waiting behind it.
struct BlockQueue {
    // A two-slot ring: first is the slot of the oldest block and count is 0..2. The next push uses
    // slot (first + count) & 1.
    Block blocks[2];
    int first = 0;
    int count = 0;
    size_t size() const { return static_cast<size_t>(count); }
    bool empty() const { return count == 0; }
    Block& front() { return blocks[first]; }
    void pop_front()
    {
        // With two slots, toggling the index moves first onto the other one.
        first ^= 1;
        --count;
    }
    // Drops the newest block without touching first, which leaves the playing block in place.
    void pop_back() { --count; }
    Block& push_back()
    {
        Block& b = blocks[(first + count) & 1];
        ++count;
        return b;
    }
    void clear()
    {
        first = 0;
        count = 0;
    }
};

struct DigitalDriver {
    DriverHook hook;
    bool stereo = false;
    bool flat_addressing = false;
    bool backfill = false;
    // Endless play over a DMA buffer in conventional memory (back-fill).
    bool dma_running = false;
    uint32_t dma_buffer = 0;   // linear
    uint32_t dma_bytes = 0;
    uint32_t dma_position = 0;   // bytes
    BlockQueue queue;            // the playing block, then the pending one
    // Frames before this count are already played or dropped. set_clock_frames must be used to
    // change it, so that next_frame_ns stays in step.
    uint64_t clock_frames = 0;   // frames of machine time already accounted for
    uint32_t blocks_posted = 0;
    uint64_t frames_played = 0;
};

// Settings.
uint16_t digital_version = 340;
uint16_t digital_capabilities = 0;
bool digital_accepts_stereo = true;
bool dma_buffer_usable = true;

std::recursive_mutex digital_mutex;
DigitalDriver digital;

uint64_t frames_at(uint64_t now_ns)
{
    // A 128-bit product is used because now_ns * 10520 would overflow 64 bits after about 20 days
    // of machine time.
    return static_cast<uint64_t>(static_cast<unsigned __int128>(now_ns) * DIGITAL_RATE / 1'000'000'000u);
}

// The machine time at which the frame after clock_frames falls due. Read without the lock:
// most device calls come between two frames and have nothing to do.
std::atomic<uint64_t> next_frame_ns{0};

void set_clock_frames(uint64_t frames)
{
    digital.clock_frames = frames;
    // The due time is rounded up: ceil((frames + 1) * 1e9 / 10520). For frames 0 that is 95,058
    // ns, and frames_at gives 1 there but 0 at 95,057 ns.
    const unsigned __int128 next = static_cast<unsigned __int128>(frames + 1) * 1'000'000'000u;
    next_frame_ns.store(static_cast<uint64_t>((next + DIGITAL_RATE - 1) / DIGITAL_RATE), std::memory_order_relaxed);
}

uint32_t pending_flag_linear() { return digital.hook.image + DRIVER_IMAGE_PENDING_FLAG_OFFSET; }

void write_pending_flag()
{
    if (!digital.hook.hooked) {
        return;
    }
    // 1 only while a block waits behind the playing one. The image holds the flag at an address
    // the game gets from function 0x699.
    poke16(pending_flag_linear(), digital.queue.size() >= 2 ? 1 : 0);
}

// Plays the frames that machine time has reached (digital_mutex held).
void digital_advance(uint64_t now_ns)
{
    uint64_t target = frames_at(now_ns);
    if (target <= digital.clock_frames) {
        return;
    }
    uint64_t due = target - digital.clock_frames;
    // The clock moves on even when the driver is not hooked, so time that passes while unhooked is
    // never played later.
    set_clock_frames(target);
    if (!digital.hook.hooked) {
        return;
    }
    while (due > 0) {
        if (digital.dma_running) {
            // The DMA frame size follows the current stereo setting, while queued blocks keep the
            // setting they were posted with.
            uint32_t frame_bytes = digital.stereo ? 2 : 1;
            const uint8_t* buffer = linear_to_host(digital.dma_buffer, digital.dma_bytes);
            if (buffer == nullptr || digital.dma_bytes < frame_bytes) {
                digital.dma_running = false;
                break;
            }
            uint32_t frames_left = (digital.dma_bytes - digital.dma_position) / frame_bytes;
            if (frames_left == 0) {
                digital.dma_position = 0;
                continue;
            }
            uint32_t n = due < frames_left ? static_cast<uint32_t>(due) : frames_left;
            audio_out_push(buffer + digital.dma_position, n, digital.stereo);
            digital.dma_position += n * frame_bytes;
            // The ring restarts once less than one frame remains. For example, stereo with 1,001
            // bytes wraps to 0 at offset 1000, and the odd byte is never played.
            if (digital.dma_position + frame_bytes > digital.dma_bytes) {
                digital.dma_position = 0;
            }
            digital.frames_played += n;
            due -= n;
            continue;
        }
        if (digital.queue.empty()) {
            // Any frames still due are dropped, because the clock has already been set to target.
            break;   // idle: the time passes in silence
        }
        Block& block = digital.queue.front();
        uint32_t left = block.frames - block.played;
        uint32_t n = due < left ? static_cast<uint32_t>(due) : left;
        uint32_t frame_bytes = block.stereo ? 2 : 1;
        audio_out_push(block.data + static_cast<size_t>(block.played) * frame_bytes, n, block.stereo);
        block.played += n;
        digital.frames_played += n;
        due -= n;
        if (block.played >= block.frames) {
            digital.queue.pop_front();
            write_pending_flag();
        }
    }
}

// Reads a DriverPlayRequest: the samples' linear address and the length in bytes.
bool read_request(uint32_t request, uint32_t* samples, uint32_t* length)
{
    // All 12 bytes of the request must be mapped, though only the first six are read: a 16-bit
    // offset, segment and byte length.
    const uint8_t* p = linear_to_host(request, 12);
    if (p == nullptr) {
        return false;
    }
    const uint32_t offset = load_le_u16(p, 0);
    const uint32_t segment = load_le_u16(p, 2);
    *samples = segment * 16 + offset;
    *length = load_le_u16(p, 4);
    // A zero length fails, as does a sample range that is not fully mapped.
    return *length > 0 && linear_to_host(*samples, *length) != nullptr;
}

void post_block(uint32_t request)
{
    uint32_t samples = 0;
    uint32_t length = 0;
    if (!read_request(request, &samples, &length)) {
        return;
    }
    // Longer requests are cut to the fixed buffer, and the rest of the samples are ignored.
    if (length > MAX_BLOCK_BYTES) {
        length = MAX_BLOCK_BYTES;
    }
    uint32_t frame_bytes = digital.stereo ? 2 : 1;
    // In stereo an odd trailing byte is dropped.
    uint32_t frames = length / frame_bytes;
    if (frames == 0) {
        return;
    }
    // Frames that fell due before this post are played from the old queue first, so a new block
    // never takes over time that has already passed.
    digital_advance(machine_now_ns());
    // One block plays, one waits; a block posted while one already waits replaces it.
    if (digital.queue.size() >= 2) {
        digital.queue.pop_back();
    }
    Block& block = digital.queue.push_back();
    block.stereo = digital.stereo;
    block.frames = frames;
    block.played = 0;
    std::memcpy(block.data, linear_to_host(samples, length), static_cast<size_t>(frames) * frame_bytes);
    ++digital.blocks_posted;
    write_pending_flag();
}

void stop_output()
{
    digital.queue.clear();
    digital.dma_running = false;
    write_pending_flag();
}

uint16_t digital_init_entry(uint32_t image)
{
    std::lock_guard<std::recursive_mutex> lock(digital_mutex);
    if (digital.hook.hooked) {
        // A repeated init from the same image succeeds; one from another image is refused while
        // hooked.
        return digital.hook.image == image ? 0 : 1;
    }
    if (dpmi_dos_bytes_left_in_block(image) < DRIVER_IMAGE_MIN_BYTES) {
        return 1;
    }
    digital.stereo = false;
    digital.flat_addressing = false;
    digital.backfill = false;
    digital.queue.clear();
    digital.dma_running = false;
    // The clock is synced to now, so time that passed before the hook produces no frames.
    set_clock_frames(frames_at(machine_now_ns()));
    driver_hook_int66(digital.hook, image);
    // The pending and busy flags in the image are cleared after the hook is in place.
    poke16(image + DRIVER_IMAGE_PENDING_FLAG_OFFSET, 0);
    poke16(image + DRIVER_IMAGE_BUSY_FLAG_OFFSET, 0);
    audio_out_attach();
    return 0;
}

uint16_t digital_deinit_entry(uint32_t image)
{
    std::lock_guard<std::recursive_mutex> lock(digital_mutex);
    // Only the image that hooked may de-initialise.
    if (!digital.hook.hooked || digital.hook.image != image) {
        return 1;
    }
    stop_output();
    driver_unhook_int66(digital.hook);
    return 0;
}

// The digital driver's functions; false for a function it does not serve.
bool digital_serve(DpmiRegisters* regs)
{
    std::lock_guard<std::recursive_mutex> lock(digital_mutex);
    // Only the low 16 bits of eax select the function.
    uint16_t function = static_cast<uint16_t>(regs->eax);
    uint16_t segment = driver_image_segment(digital.hook.image);
    switch (function) {
    case 0x688:   // play: the endless DMA buffer in back-fill mode, else one block
        if (digital.backfill) {
            uint32_t samples = 0;
            uint32_t length = 0;
            digital_advance(machine_now_ns());
            // A request that fails to read leaves the earlier DMA and queue state unchanged.
            if (read_request(regs->esi, &samples, &length)) {
                digital.queue.clear();
                digital.dma_buffer = samples;
                digital.dma_bytes = length;
                digital.dma_position = 0;
                digital.dma_running = true;
            }
        } else {
            post_block(regs->esi);
        }
        return true;
    case 0x689: regs->ebx = digital_version; return true;
    case 0x68C: regs->eax = digital_capabilities; return true;
    case 0x68F:
        digital_advance(machine_now_ns());
        stop_output();
        return true;
    case 0x695: post_block(regs->esi); return true;
    case 0x698: {
        // Stereo is requested only by edx == 1. A refusal returns 0 in eax and keeps the current
        // mode.
        bool want = (regs->edx & 0xFFFF) == 1;
        bool accepted = !want || digital_accepts_stereo;
        // Frames already due are played before the switch, so they use the old frame size.
        digital_advance(machine_now_ns());
        if (accepted) {
            digital.stereo = want;
        }
        regs->eax = accepted ? 1 : 0;
        return true;
    }
    case 0x699:
        // The image segment is its linear address / 16 - 0x10, so segment:(offset + 0x100)
        // addresses image + offset.
        regs->edx = segment;
        regs->eax = DRIVER_IMAGE_PENDING_FLAG_OFFSET + 0x100;
        regs->ebx = DRIVER_IMAGE_BUSY_FLAG_OFFSET + 0x100;
        return true;
    case 0x69C:
        // Back-fill turns on only when capability bit 0x200 is set. Turning it off also stops a
        // running DMA buffer.
        digital.backfill = (regs->edx & 0xFFFF) != 0 && (digital_capabilities & 0x200) != 0;
        if (!digital.backfill) {
            digital.dma_running = false;
        }
        return true;
    case 0x69D: {
        digital_advance(machine_now_ns());
        uint32_t left = digital.dma_running ? digital.dma_bytes - digital.dma_position : 0;
        // The bytes still to play in the DMA buffer, cut to 16 bits.
        regs->eax = left & 0xFFFF;
        return true;
    }
    case 0x69E: regs->eax = dma_buffer_usable && linear_to_host(regs->ebx, regs->ecx) != nullptr ? 1 : 0; return true;
    case 0x6A0: digital.flat_addressing = (regs->edx & 0xFFFF) != 0; return true;
    case 0x701: regs->eax = 1; return true;
    // False lets dispatch pass the call on to the vector this driver replaced.
    default: return false;
    }
}

// ---- the vector service ---------------------------------------------------------------------

// A far call through the vector service to an image's init or de-init entry.
uint16_t far_call(uint16_t segment, uint16_t offset)
{
    // Images and entries follow the segment * 16 + 0x100 convention that driver_image_segment
    // reverses.
    uint32_t image = static_cast<uint32_t>(segment) * 16 + 0x100;
    uint32_t entry = static_cast<uint32_t>(segment) * 16 + offset;
    if (dpmi_dos_bytes_left_in_block(image) < DRIVER_IMAGE_MIN_BYTES || linear_to_host(entry, 3) == nullptr) {
        return 1;
    }
    // Only the init and de-init entries are served; any other offset returns 1.
    bool init = offset == DRIVER_IMAGE_INIT_OFFSET + 0x100;
    bool deinit = offset == DRIVER_IMAGE_DEINIT_OFFSET + 0x100;
    if (!init && !deinit) {
        return 1;
    }
    // An entry hooks or unhooks interrupt 0x66, which the timer interrupt calls to post its
    // blocks: it runs with interrupts off, so that no call meets a half-changed chain. The
    // gate is taken before the drivers' own locks, in the timer thread's order.
    uint16_t result = 1;
    disable_interrupts();
    if (driver_image_has_mark(image, "DIGPAK")) {
        result = init ? digital_init_entry(image) : digital_deinit_entry(image);
    } else if (driver_image_has_mark(image, "MIDPAK")) {
        result = init ? midi_driver_init_entry(image) : midi_driver_deinit_entry(image);
    }
    enable_interrupts();
    return result;
}

bool vector_service_serve(DpmiRegisters* regs)
{
    uint16_t function = static_cast<uint16_t>(regs->eax);
    if (function == 0x301) {
        regs->eax = far_call(static_cast<uint16_t>(regs->ebx), static_cast<uint16_t>(regs->ecx));
    } else {
        // The installation call (all registers 0) and anything unknown.
        regs->eax = 0;
    }
    // Always true, so the vector service claims every call, including unknown functions.
    return true;
}

bool dispatch(uint32_t vector, DpmiRegisters* regs, int depth)
{
    if (vector == 0 || depth > MAX_CHAIN_DEPTH) {
        return false;
    }
    // Only the segment half of the far vector is used to find the image; the offset is ignored.
    uint16_t segment = static_cast<uint16_t>(vector >> 16);
    uint32_t image = static_cast<uint32_t>(segment) * 16 + 0x100;
    if (driver_image_has_mark(image, "VECTOR")) {
        return vector_service_serve(regs);
    }
    if (driver_image_has_mark(image, "DIGPAK") && digital.hook.hooked && digital.hook.image == image) {
        // A call the driver does not serve goes down its chain to the vector saved when it hooked,
        // one level deeper.
        return digital_serve(regs) || dispatch(digital.hook.previous, regs, depth + 1);
    }
    if (driver_image_has_mark(image, "MIDPAK") && midi_hook.hooked && midi_hook.image == image) {
        return midi_driver_serve(regs) || dispatch(midi_hook.previous, regs, depth + 1);
    }
    return false;
}

}   // namespace

// ---- shared helpers ---------------------------------------------------------------------------

bool driver_image_has_mark(uint32_t image, const char* mark)
{
    const uint8_t* p = linear_to_host(image + DRIVER_IMAGE_MARK_OFFSET, 6);
    // Exactly six bytes are compared, so every mark passed must be at least six characters long.
    return p != nullptr && std::memcmp(p, mark, 6) == 0;
}

uint16_t driver_image_segment(uint32_t image) { return static_cast<uint16_t>(image / 16 - 0x10); }

void driver_hook_int66(DriverHook& hook, uint32_t image)
{
    hook.image = image;
    // The current vector is saved before the new handler replaces it, which lets unserved calls
    // and the unhook reach it.
    hook.previous = real_mode_vector(0x66);
    uint32_t handler =
        (static_cast<uint32_t>(driver_image_segment(image)) << 16) | (DRIVER_IMAGE_HANDLER_OFFSET + 0x100);
    set_real_mode_vector(0x66, handler);
    hook.hooked = true;
}

void driver_unhook_int66(DriverHook& hook)
{
    if (!hook.hooked) {
        return;
    }
    uint32_t handler =
        (static_cast<uint32_t>(driver_image_segment(hook.image)) << 16) | (DRIVER_IMAGE_HANDLER_OFFSET + 0x100);
    // If this handler is still on top, the saved vector is restored. Otherwise the hook that
    // chains to this handler is pointed past it, which removes the handler from the middle of the
    // chain. Only the digital and MIDI hooks are searched.
    if (real_mode_vector(0x66) == handler) {
        set_real_mode_vector(0x66, hook.previous);
    } else {
        DriverHook* others[] = {&digital.hook, &midi_hook};
        for (DriverHook* other : others) {
            if (other != &hook && other->hooked && other->previous == handler) {
                other->previous = hook.previous;
            }
        }
    }
    hook.hooked = false;
}

bool driver_chain_int66(uint32_t vector, DpmiRegisters* regs, int depth) { return dispatch(vector, regs, depth); }

bool sound_drivers_int66(DpmiRegisters* regs) { return dispatch(real_mode_vector(0x66), regs, 0); }

void sound_drivers_device(uint64_t now_ns)
{
    // This lock-free check lets most calls return without taking digital_mutex.
    if (now_ns < next_frame_ns.load(std::memory_order_relaxed)) {
        return;   // no frame has fallen due since the last call
    }
    std::lock_guard<std::recursive_mutex> lock(digital_mutex);
    digital_advance(now_ns);
}

void sound_drivers_set_digital_version(uint16_t version_x100) { digital_version = version_x100; }
void sound_drivers_set_digital_capabilities(uint16_t bits) { digital_capabilities = bits; }
void sound_drivers_set_digital_accepts_stereo(bool accepts) { digital_accepts_stereo = accepts; }
void sound_drivers_set_dma_buffer_usable(bool usable) { dma_buffer_usable = usable; }

DigitalDriverStatus sound_drivers_digital_status()
{
    std::lock_guard<std::recursive_mutex> lock(digital_mutex);
    DigitalDriverStatus s{};
    s.hooked = digital.hook.hooked;
    s.stereo = digital.stereo;
    s.flat_addressing = digital.flat_addressing;
    s.backfill = digital.backfill;
    s.dma_running = digital.dma_running;
    s.blocks_posted = digital.blocks_posted;
    s.blocks_queued = static_cast<uint32_t>(digital.queue.size());
    s.frames_played = digital.frames_played;
    return s;
}

void sound_drivers_reset()
{
    {
        std::lock_guard<std::recursive_mutex> lock(digital_mutex);
        // Replacing the driver also clears the hook flag, so no unhook is done here. The clock is
        // then set back to frame 0.
        digital = DigitalDriver{};
        set_clock_frames(0);
        digital_version = 340;
        digital_capabilities = 0;
        digital_accepts_stereo = true;
        dma_buffer_usable = true;
    }
    // The MIDI driver and audio output are reset after digital_mutex has been released.
    midi_driver_reset();
    audio_out_reset();
}
