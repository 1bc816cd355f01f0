/*
 * Loads, starts, stops and unloads a digital driver, a MIDI driver and a vector service hooked on
 * interrupt 0x66, each as a file image read into conventional memory, and wraps the drivers'
 * functions as calls of that interrupt. Conventional blocks come from DPMI and are listed in
 * conventional_block_table, so that they can be freed by linear address alone. A driver goes from
 * loaded to initialised and back again; a driver found resident is adopted instead, and only its
 * flags change. An image's entries are reached by far calls through interrupt 0x66, so the vector
 * service is loaded before an image is initialised, and its saved vector is put back when it is
 * unloaded.
 */
#include "sound/drivers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dosfile.h"
#include "platform/dpmi.h"
#include "platform/memory.h"

ConventionalBlockTable conventional_block_table;
DigitalDriverState digital_driver;
MidpakState midpak;
VectorServiceState vector_service;

namespace {

// SIZE_MAX means no budget: heap_alloc then neither refuses nor counts. Any other value is lowered
// by each allocation and is not raised by heap_free.
size_t heap_budget = SIZE_MAX;

// Interrupt 0x66 with the given registers. A call nobody answers leaves AX, BX and DX 0.
DpmiRegisters int66(uint32_t ax, uint32_t bx = 0, uint32_t cx = 0, uint32_t dx = 0, uint32_t si = 0, uint32_t di = 0,
                    bool* answered = nullptr)
{
    // Unset registers start at 0; a failed simulation zeroes AX, BX and DX, and answered tells
    // that apart from a real zero result.
    DpmiRegisters regs{};
    regs.eax = ax;
    regs.ebx = bx;
    regs.ecx = cx;
    regs.edx = dx;
    regs.esi = si;
    regs.edi = di;
    bool ok = dpmi_simulate_real_mode_interrupt(0x66, &regs);
    if (!ok) {
        regs.eax = regs.ebx = regs.edx = 0;
    }
    if (answered != nullptr) {
        *answered = ok;
    }
    return regs;
}

// Example: an image at linear 0x20000 gives segment 0x1FF0, in which offset 0x100 is the image's
// first byte and entry 0x200 is its byte 0x100.
uint16_t image_segment(uint32_t image) { return static_cast<uint16_t>(image / 16 - 0x10); }

bool image_has_mark(uint32_t image, const char* mark)
{
    // The mark is the six bytes from byte 3; an image at 0 or one that cannot be mapped has no
    // mark.
    const uint8_t* p = image != 0 ? linear_to_host(image + 3, 6) : nullptr;
    return p != nullptr && std::memcmp(p, mark, 6) == 0;
}

// A far call through the vector service to an image's entry: AX = 0 is success; a call that
// nothing answers (no vector service) fails.
uint16_t far_call(uint32_t image, uint16_t offset)
{
    bool answered = false;
    // An unanswered call yields 0xFFFF, which no caller takes as success.
    DpmiRegisters r = int66(0x301, image_segment(image), offset, 0, 0, 0, &answered);
    return answered ? static_cast<uint16_t>(r.eax) : 0xFFFF;
}

// The entry at an offset of an image that carries its mark: 1 when it answers success, 0 when
// it fails or the image lacks the mark.
int call_image_entry(uint32_t image, const char* mark, uint16_t offset)
{
    if (!image_has_mark(image, mark)) {
        return 0;
    }
    return far_call(image, offset) == 0 ? 1 : 0;
}

// The 4 bytes 6 before the real-mode interrupt 0x66 handler (read at linear 0x198).
bool resident_tag_is(const char* tag)
{
    uint32_t vector = peek32(0x66 * 4);
    // Example: vector 0x1234:0x0010 gives handler 0x12350, so the tag is read at 0x1234A.
    uint32_t handler = (vector >> 16) * 16 + (vector & 0xFFFF);
    if (handler < 6) {
        return false;
    }
    const uint8_t* p = linear_to_host(handler - 6, 4);
    return p != nullptr && std::memcmp(p, tag, 4) == 0;
}

// The digital driver's and the MIDI driver's way out. A driver found resident was adopted, not
// loaded: deinitialising it only lets it go, and no image of ours holds it.

// Deinitialises an initialised driver: first `before` (said to the driver while it still runs),
// then its image's deinitialisation unless it was adopted; 0 when it was not initialised, else 1.
template <class Driver, class Before, class DeinitImage>
int deinit_driver(Driver& driver, Before before, DeinitImage deinit_image)
{
    if (!driver.initialised) {
        return 0;
    }
    // before runs while the driver still answers, ahead of the image's own deinitialisation.
    before();
    if (driver.adopted) {
        driver.adopted = 0;
    } else {
        deinit_image();
    }
    driver.initialised = 0;
    return 1;
}

// Unloads a loaded driver: its deinitialisation first when it is initialised, then its images
// freed by free_images; 0 when it was not loaded, else 1.
template <class Driver, class FreeImages>
int unload_driver(Driver& driver, int (*deinit)(), FreeImages free_images)
{
    if (!driver.loaded) {
        return 0;
    }
    // An initialised driver is deinitialised through deinit, so its before step also runs on
    // unload; adopted is cleared so that a later load starts afresh.
    if (driver.initialised) {
        deinit();
    }
    free_images();
    driver.loaded = 0;
    driver.adopted = 0;
    return 1;
}

}   // namespace

// ---- conventional memory --------------------------------------------------------------------------

uint32_t request_dos_memory(uint32_t bytes, uint16_t* selector)
{
    // Rounds up to 16-byte paragraphs, so 1 byte takes one and 17 bytes take two; more than 0xFFFF
    // paragraphs gives 0.
    uint64_t paragraphs = (static_cast<uint64_t>(bytes) + 15) / 16;
    uint16_t segment = 0;
    uint16_t largest = 0;
    if (paragraphs > 0xFFFF ||
        !dpmi_allocate_dos_memory(static_cast<uint32_t>(paragraphs), &segment, selector, &largest)) {
        return 0;
    }
    return static_cast<uint32_t>(segment) * 16;
}

void release_dos_memory(uint16_t selector) { dpmi_free_dos_memory(selector); }

uint32_t alloc_conventional_block(uint32_t bytes)
{
    ConventionalBlockTable& t = conventional_block_table;
    // A full table or a negative count refuses the block before any memory is asked for.
    if (t.count < 0 || t.count >= CONVENTIONAL_BLOCK_LIMIT) {
        return 0;
    }
    uint16_t selector = 0;
    uint32_t linear = request_dos_memory(bytes, &selector);
    if (linear == 0) {
        return 0;
    }
    // The selector is kept beside the address because freeing needs it and callers hold only the
    // address.
    t.linear[t.count] = linear;
    t.selector[t.count] = selector;
    ++t.count;
    return linear;
}

void free_conventional_block(uint32_t linear)
{
    ConventionalBlockTable& t = conventional_block_table;
    // The last entry moves into the freed place, so the table stays packed but its order changes;
    // an address that is not listed is ignored.
    for (int32_t i = 0; i < t.count; ++i) {
        if (t.linear[i] == linear) {
            release_dos_memory(t.selector[i]);
            --t.count;
            t.linear[i] = t.linear[t.count];
            t.selector[i] = t.selector[t.count];
            return;
        }
    }
}

uint32_t load_file_to_dos_memory(const char* file_name, uint32_t* length)
{
    std::FILE* file = dos_open(file_name, DOS_READ);
    if (file == nullptr) {
        return 0;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    uint32_t block = 0;
    // An empty file, one of CONVENTIONAL_MEMORY_BYTES or more, or a failed seek loads nothing and
    // returns 0; a short read frees the block.
    if (size > 0 && size < static_cast<long>(CONVENTIONAL_MEMORY_BYTES) && std::fseek(file, 0, SEEK_SET) == 0) {
        block = alloc_conventional_block(static_cast<uint32_t>(size));
        uint8_t* data = block != 0 ? linear_to_host(block, static_cast<size_t>(size)) : nullptr;
        if (data != nullptr && std::fread(data, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) {
            free_conventional_block(block);
            block = 0;
        }
    }
    std::fclose(file);
    // length is written only when a block is returned.
    if (block != 0 && length != nullptr) {
        *length = static_cast<uint32_t>(size);
    }
    return block;
}

// Example: 0x12345 becomes 0x12340005, that is 0x1234:0x0005; the segment comes from bits 4 to 19,
// so only addresses below 1 MB are kept.
uint32_t linear_to_real_far(uint32_t linear) { return ((linear & 0xFFFF0) << 12) | (linear & 15); }

// ---- the heap ------------------------------------------------------------------------------------

void* heap_alloc(size_t bytes)
{
    // A request over the budget gets nullptr; a zero-byte request asks malloc for 1 byte but is
    // charged nothing.
    if (bytes > heap_budget) {
        return nullptr;
    }
    if (heap_budget != SIZE_MAX) {
        heap_budget -= bytes;
    }
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void heap_free(void* block) { std::free(block); }

void set_heap_budget_for_tests(size_t bytes) { heap_budget = bytes; }

int is_windows_enhanced() { return (dos_multiplex_1600() & 0x7F) != 0 ? 1 : 0; }

// ---- the drivers' functions ----------------------------------------------------------------------

void driver_play(uint32_t request) { int66(0x688, 0, 0, 0, request); }

// Each wrapper puts its function number in AX and its arguments in BX, CX, DX or SI; the result is
// read from AX, or from BX for the version, which is 0 when the call goes unanswered.
int16_t driver_get_version() { return static_cast<int16_t>(int66(0x689, 0).ebx); }

uint16_t driver_get_capabilities() { return static_cast<uint16_t>(int66(0x68C).eax); }

void driver_stop() { int66(0x68F); }

void driver_post_block(uint32_t request) { int66(0x695, 0, 0, 0, request); }

int driver_set_stereo(int stereo) { return (int66(0x698, 0, 0, stereo ? 1 : 0).eax & 0xFFFF) != 0 ? 1 : 0; }

// Both addresses come from function 0x699: DX holds the segment, AX holds the pending flag's
// offset and BX the semaphore's.
uint32_t driver_pending_flag_address()
{
    DpmiRegisters r = int66(0x699);
    return (r.edx & 0xFFFF) * 16 + (r.eax & 0xFFFF);
}

uint32_t driver_semaphore_address()
{
    DpmiRegisters r = int66(0x699);
    return (r.edx & 0xFFFF) * 16 + (r.ebx & 0xFFFF);
}

void driver_set_backfill(int on) { int66(0x69C, 0, 0, on ? 1 : 0); }

uint16_t driver_get_dma_count() { return static_cast<uint16_t>(int66(0x69D).eax); }

int driver_check_dma_buffer(uint32_t linear, uint32_t bytes)
{
    return (int66(0x69E, linear, bytes).eax & 0xFFFF) != 0 ? 1 : 0;
}

void driver_set_flat_addressing(int on) { int66(0x6A0, 0, 0, on ? 1 : 0); }

int is_midpak_resident() { return resident_tag_is("MIDI") ? 1 : 0; }

// A handler tagged MIDI counts only if function 0x701 answers nonzero in AX; one tagged KERN
// counts at once.
int is_sound_driver_resident()
{
    if (resident_tag_is("MIDI")) {
        return (int66(0x701).eax & 0xFFFF) != 0 ? 1 : 0;
    }
    return resident_tag_is("KERN") ? 1 : 0;
}

void midpak_play_sequence(int sequence) { int66(0x702, static_cast<uint32_t>(sequence)); }

int midpak_register_song(uint32_t linear, uint32_t length)
{
    // The song's far pointer goes offset in BX and segment in CX, and its length is split between
    // SI (low 16 bits) and DI (high 16 bits).
    uint32_t far = linear_to_real_far(linear);
    return (int66(0x704, far & 0xFFFF, far >> 16, 0, length & 0xFFFF, length >> 16).eax & 0xFFFF) != 0 ? 1 : 0;
}

void midpak_stop() { int66(0x705); }

int midpak_sequence_status() { return static_cast<int>(int66(0x70C).eax & 0xFFFF); }

void midpak_set_volume(int volume, int unused)
{
    int66(0x70F, static_cast<uint32_t>(volume), static_cast<uint32_t>(unused));
}

int init_driver_image(uint32_t image) { return call_image_entry(image, "DIGPAK", 0x200); }

int deinit_driver_image(uint32_t image) { return call_image_entry(image, "DIGPAK", 0x203); }

int init_midpak_image(uint32_t com_image, uint32_t adv_image, uint32_t ad_image)
{
    // Returns 0x270F when the mark is missing, entry 0x200 fails or function 0x710 goes
    // unanswered; otherwise it returns function 0x710's AX, and init_midpak takes 0 as success.
    if (!image_has_mark(com_image, "MIDPAK") || far_call(com_image, 0x200) != 0) {
        return 0x270F;
    }
    uint32_t adv = linear_to_real_far(adv_image);
    uint32_t ad = linear_to_real_far(ad_image);
    bool answered = false;
    // BX takes only the adv image's segment; a block from request_dos_memory starts at offset 0 of
    // its segment. An ad image of 0 passes 0 in DX and SI.
    DpmiRegisters r = int66(0x710, adv >> 16, 0, ad >> 16, ad & 0xFFFF, 0, &answered);
    return answered ? static_cast<int>(r.eax & 0xFFFF) : 0x270F;
}

int deinit_midpak_image(uint32_t com_image) { return call_image_entry(com_image, "MIDPAK", 0x203); }

int install_vector_service(uint32_t image)
{
    if (!image_has_mark(image, "VECTOR")) {
        return 0;
    }
    // The old vector is saved before the image is hooked at its entry 0x200, and the new handler
    // is then called once with every register 0.
    dpmi_get_real_mode_vector(0x66, &vector_service.saved_segment, &vector_service.saved_offset);
    vector_service.vector_saved = 1;
    dpmi_set_real_mode_vector(0x66, image_segment(image), 0x200);
    DpmiRegisters regs{};
    dpmi_simulate_real_mode_interrupt(0x66, &regs);
    return 1;
}

void restore_int66_vector()
{
    // Only a saved vector is restored, and the saved words are cleared, so a second call does
    // nothing.
    if (vector_service.vector_saved) {
        dpmi_set_real_mode_vector(0x66, vector_service.saved_segment, vector_service.saved_offset);
        vector_service.vector_saved = 0;
        vector_service.saved_segment = 0;
        vector_service.saved_offset = 0;
    }
}

// ---- driver loading -------------------------------------------------------------------------------

int load_vector_service()
{
    // A loaded service is reused, so the file is read only once.
    if (vector_service.image != 0) {
        return 1;
    }
    uint32_t length = 0;
    uint32_t image = load_file_to_dos_memory("VECTOR.COM", &length);
    if (image == 0) {
        return 0;
    }
    if (!install_vector_service(image)) {
        free_conventional_block(image);
        restore_int66_vector();
        return 0;
    }
    vector_service.image = image;
    return 1;
}

void unload_vector_service()
{
    if (vector_service.image == 0) {
        return;
    }
    free_conventional_block(vector_service.image);
    vector_service.image = 0;
    restore_int66_vector();
}

int load_digital_driver(const char* file_name)
{
    if (digital_driver.loaded) {
        return 0;
    }
    // A resident driver is adopted only when its tag is MIDI; a resident KERN driver makes the
    // load fail, and nothing is read from file_name.
    if (is_sound_driver_resident()) {
        if (is_midpak_resident()) {
            digital_driver.loaded = 1;
            digital_driver.adopted = 1;
            return 1;
        }
        return 0;
    }
    uint32_t length = 0;
    digital_driver.image = load_file_to_dos_memory(file_name, &length);
    digital_driver.loaded = digital_driver.image != 0 ? 1 : 0;
    return digital_driver.loaded;
}

int init_digital_driver()
{
    if (!digital_driver.loaded) {
        return 0;
    }
    if (digital_driver.adopted) {
        // An adopted driver counts as initialised at once; a loaded image first needs the vector
        // service, because its entry is reached through interrupt 0x66.
        digital_driver.initialised = 1;
    } else if (load_vector_service()) {
        digital_driver.initialised = init_driver_image(digital_driver.image);
    } else {
        digital_driver.initialised = 0;
    }
    if (digital_driver.initialised) {
        // A version below 340 or capability bit 0x08 set makes the driver be deinitialised again,
        // and 0 is returned; otherwise flat addressing is turned on, which deinit_digital_driver
        // turns off first.
        if (driver_get_version() < 340 || (driver_get_capabilities() & 0x08) != 0) {
            deinit_digital_driver();
            return 0;
        }
        driver_set_flat_addressing(1);
    }
    return digital_driver.initialised;
}

int deinit_digital_driver()
{
    return deinit_driver(
        digital_driver, [] { driver_set_flat_addressing(0); }, [] { deinit_driver_image(digital_driver.image); });
}

int unload_digital_driver()
{
    return unload_driver(digital_driver, deinit_digital_driver, [] {
        free_conventional_block(digital_driver.image);
        digital_driver.image = 0;
    });
}

int load_midpak(const char* com_name, const char* adv_name, const char* ad_name)
{
    if (midpak.loaded) {
        return 0;
    }
    // A resident MIDI driver is adopted without reading any file. With no ad_name only two images
    // are read, and any failed read frees the images read before it.
    if (is_midpak_resident()) {
        midpak.adopted = 1;
        midpak.loaded = 1;
        return 1;
    }
    uint32_t length = 0;
    midpak.com_image = load_file_to_dos_memory(com_name, &length);
    if (midpak.com_image == 0) {
        return 0;
    }
    midpak.adv_image = load_file_to_dos_memory(adv_name, &length);
    if (midpak.adv_image == 0) {
        free_conventional_block(midpak.com_image);
        midpak.com_image = 0;
        return 0;
    }
    midpak.ad_image = 0;
    if (ad_name != nullptr) {
        midpak.ad_image = load_file_to_dos_memory(ad_name, &length);
        if (midpak.ad_image == 0) {
            free_conventional_block(midpak.adv_image);
            free_conventional_block(midpak.com_image);
            midpak.adv_image = midpak.com_image = 0;
            return 0;
        }
    }
    midpak.loaded = 1;
    return 1;
}

int init_midpak()
{
    if (!midpak.loaded) {
        return 0;
    }
    if (midpak.adopted) {
        midpak.initialised = 1;
    } else {
        load_vector_service();
        midpak.initialised = init_midpak_image(midpak.com_image, midpak.adv_image, midpak.ad_image) == 0 ? 1 : 0;
    }
    return midpak.initialised;
}

int deinit_midpak()
{
    // midpak_stop runs before the image's deinitialisation, and it also runs for an adopted
    // driver.
    return deinit_driver(midpak, midpak_stop, [] { deinit_midpak_image(midpak.com_image); });
}

int unload_midpak()
{
    return unload_driver(midpak, deinit_midpak, [] {
        // The adopted path of load_midpak never sets com_image, so such a driver frees no blocks.
        if (midpak.com_image != 0) {
            if (midpak.ad_image != 0) {
                free_conventional_block(midpak.ad_image);
            }
            free_conventional_block(midpak.adv_image);
            free_conventional_block(midpak.com_image);
        }
        midpak.com_image = midpak.adv_image = midpak.ad_image = 0;
    });
}

void reset_sound_driver_state()
{
    // Everything goes back to program-start values for tests: the block table is emptied without
    // freeing its blocks, every driver state is cleared and the heap budget is turned off.
    std::memset(&conventional_block_table, 0, sizeof conventional_block_table);
    digital_driver = DigitalDriverState{};
    midpak = MidpakState{};
    vector_service = VectorServiceState{};
    heap_budget = SIZE_MAX;
}
