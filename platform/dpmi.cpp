/*
 * Keeps a table of DOS memory blocks in conventional memory, sorted by segment and guarded by one
 * mutex. Allocation is first fit over the gaps between blocks, capped by an optional limit on
 * total paragraphs, and each block gets a selector from a rotating counter that skips selectors
 * still in use. Freeing finds a block by its selector. The vector calls pack segment:offset into
 * one 32-bit value, and a simulated interrupt is answered only for 0x66, by the sound drivers.
 * dpmi_reset returns the table, the limit and the selector counter to their starting state.
 */
#include "platform/dpmi.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/interrupts.h"
#include "platform/sound_drivers.h"

namespace {

// A block covers segments segment up to segment + paragraphs, exclusive.
struct DosBlock {
    uint32_t segment;   // first paragraph
    uint32_t paragraphs;
    uint16_t selector;
};

// Blocks sorted by segment. Only the main thread allocates, but the lock keeps the table
// consistent should a driver query it from the timer thread.
std::mutex arena_mutex;
// Blocks never overlap; inserting at the index of the chosen gap keeps them sorted.
std::vector<DosBlock> blocks;
// 0 means no limit beyond the arena itself.
uint32_t limit_paragraphs = 0;
// Selectors are handed out in steps of 8 from 0x0108.
uint16_t next_selector = 0x0108;

uint32_t arena_paragraphs() { return DOS_ARENA_END_SEGMENT - DOS_ARENA_FIRST_SEGMENT; }

uint32_t used_paragraphs_locked()
{
    uint32_t used = 0;
    for (const DosBlock& b : blocks) {
        used += b.paragraphs;
    }
    return used;
}

// The caller holds arena_mutex. When the 16-bit add wraps (0xFFF8 + 8 gives 0), the counter
// restarts at 0x0108.
uint16_t new_selector_locked()
{
    for (;;) {
        uint16_t candidate = next_selector;
        next_selector = static_cast<uint16_t>(next_selector + 8);
        if (next_selector < 0x0108) {
            next_selector = 0x0108;
        }
        bool taken = std::any_of(blocks.begin(), blocks.end(),
                                 [candidate](const DosBlock& b) { return b.selector == candidate; });
        if (!taken) {
            return candidate;
        }
    }
}

}   // namespace

bool dpmi_allocate_dos_memory(uint32_t paragraphs, uint16_t* segment, uint16_t* selector, uint16_t* largest)
{
    std::lock_guard<std::mutex> lock(arena_mutex);
    uint32_t budget = arena_paragraphs();
    if (limit_paragraphs != 0 && limit_paragraphs < budget) {
        budget = limit_paragraphs;
    }
    uint32_t used = used_paragraphs_locked();
    // The limit counts all used paragraphs, not one gap: with a limit of 0x100 and 0xC0 in use,
    // only 0x40 can be had even if a gap is larger.
    uint32_t budget_left = budget > used ? budget - used : 0;

    // First fit over the gaps between the blocks; also find the largest gap.
    uint32_t best_gap = 0;
    uint32_t found = 0;
    uint32_t cursor = DOS_ARENA_FIRST_SEGMENT;
    size_t insert_at = blocks.size();
    // Visits blocks.size() + 1 gaps; the last one ends at the arena's end.
    for (size_t i = 0; i <= blocks.size(); ++i) {
        uint32_t gap_end = i < blocks.size() ? blocks[i].segment : DOS_ARENA_END_SEGMENT;
        uint32_t gap = gap_end - cursor;
        best_gap = std::max(best_gap, gap);
        // found == 0 can mark "none yet" because no gap starts below segment 0x1000. A request of
        // 0 paragraphs never fits.
        if (found == 0 && paragraphs > 0 && gap >= paragraphs && paragraphs <= budget_left) {
            found = cursor;
            insert_at = i;
        }
        if (i < blocks.size()) {
            cursor = blocks[i].segment + blocks[i].paragraphs;
        }
    }
    // A request above 0xFFFF is refused even when a gap fits. Example: an empty arena and 0x10000
    // paragraphs gives false, with *largest = 0x9000.
    if (found == 0 || paragraphs > 0xFFFF) {
        if (largest != nullptr) {
            *largest = static_cast<uint16_t>(std::min({best_gap, budget_left, 0xFFFFu}));
        }
        return false;
    }
    DosBlock block{found, paragraphs, new_selector_locked()};
    blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(insert_at), block);
    if (segment != nullptr) {
        *segment = static_cast<uint16_t>(block.segment);
    }
    if (selector != nullptr) {
        *selector = block.selector;
    }
    return true;
}

bool dpmi_free_dos_memory(uint16_t selector)
{
    std::lock_guard<std::mutex> lock(arena_mutex);
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        if (it->selector == selector) {
            blocks.erase(it);
            return true;
        }
    }
    return false;
}

void dpmi_get_real_mode_vector(uint8_t number, uint16_t* segment, uint16_t* offset)
{
    // The segment is in the high 16 bits, the offset in the low 16.
    uint32_t vector = real_mode_vector(number);
    *segment = static_cast<uint16_t>(vector >> 16);
    *offset = static_cast<uint16_t>(vector);
}

void dpmi_set_real_mode_vector(uint8_t number, uint16_t segment, uint16_t offset)
{
    set_real_mode_vector(number, (static_cast<uint32_t>(segment) << 16) | offset);
}

bool dpmi_simulate_real_mode_interrupt(uint8_t number, DpmiRegisters* regs)
{
    bool answered = false;
    if (number == 0x66) {
        answered = sound_drivers_int66(regs);
    }
    // Carry is cleared only when a handler answered.
    if (answered) {
        regs->flags = static_cast<uint16_t>(regs->flags & ~DPMI_CARRY_FLAG);
    } else {
        regs->flags = static_cast<uint16_t>(regs->flags | DPMI_CARRY_FLAG);
    }
    return answered;
}

void dpmi_get_version(uint8_t* major, uint8_t* minor, uint8_t* master_pic_base, uint8_t* slave_pic_base)
{
    *major = 0;
    *minor = 90;
    *master_pic_base = PIC_MASTER_BASE;
    *slave_pic_base = PIC_SLAVE_BASE;
}

// Low 7 bits 0: no Windows enhanced mode.
uint16_t dos_multiplex_1600() { return 0x0000; }

uint32_t dpmi_dos_paragraphs_in_use()
{
    std::lock_guard<std::mutex> lock(arena_mutex);
    return used_paragraphs_locked();
}

uint32_t dpmi_dos_block_count()
{
    std::lock_guard<std::mutex> lock(arena_mutex);
    return static_cast<uint32_t>(blocks.size());
}

// Example: a block at segment 0x1000 with 0x10 paragraphs spans 0x10000 to 0x100FF, so linear
// 0x10080 gives 0x80.
uint32_t dpmi_dos_bytes_left_in_block(uint32_t linear)
{
    std::lock_guard<std::mutex> lock(arena_mutex);
    for (const DosBlock& b : blocks) {
        uint32_t start = b.segment * 16;
        uint32_t end = start + b.paragraphs * 16;
        if (linear >= start && linear < end) {
            return end - linear;
        }
    }
    return 0;
}

void dpmi_set_dos_memory_limit(uint32_t paragraphs)
{
    std::lock_guard<std::mutex> lock(arena_mutex);
    limit_paragraphs = paragraphs;
}

void dpmi_reset()
{
    std::lock_guard<std::mutex> lock(arena_mutex);
    blocks.clear();
    limit_paragraphs = 0;
    next_selector = 0x0108;
}
