/*
 * Emulates port I/O for the virtual PC. outp counts end-of-interrupt commands, passes timer bytes
 * to the timer and keeps the VGA sequencer index and plane mask. inp reads that sequencer state
 * back, polls the machine for the retrace bit and builds the game-port button byte. Other ports
 * ignore writes and read as 0xFF. ports_reset restores the starting values.
 */
#include "platform/ports.h"

#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/timer.h"

uint8_t sequencer_index = 0;
uint8_t sequencer_map_mask = 0x0F;

namespace {
uint32_t eoi_count = 0;
}

uint32_t pic_eoi_count() { return eoi_count; }

void outp(uint16_t port, uint8_t value)
{
    switch (port) {
    case PIC_COMMAND_PORT:
        if (value == END_OF_INTERRUPT) {
            ++eoi_count;
        }
        break;
    case TIMER_CHANNEL0_PORT: pit_write_data(value); break;
    case TIMER_CONTROL_PORT: pit_write_control(value); break;
    case SEQUENCER_INDEX_PORT: sequencer_index = value; break;
    case SEQUENCER_DATA_PORT:
        // Only writes to the map-mask register are kept, and only their low four bits, one for
        // each plane.
        if (sequencer_index == SEQUENCER_MAP_MASK) {
            sequencer_map_mask = value & 0x0F;
        }
        break;
    default: break;
    }
}

uint8_t inp(uint16_t port)
{
    switch (port) {
    case SEQUENCER_INDEX_PORT: return sequencer_index;
    // Sequencer registers other than the map mask read as 0.
    case SEQUENCER_DATA_PORT: return sequencer_index == SEQUENCER_MAP_MASK ? sequencer_map_mask : 0;
    case INPUT_STATUS_PORT:
        // A program spinning on the retrace bit is a wait point.
        machine_poll();
        return machine_in_retrace() ? RETRACE_BIT : 0x00;
    case GAME_PORT: {
        // Buttons of both sticks in bits 4..7, active low.
        uint8_t value = 0xFF;
        for (int stick = 1; stick <= 2; ++stick) {
            int buttons = read_joystick_buttons(stick);
            // A zero or negative count leaves both bits of that stick high, which reads as
            // released.
            if (buttons > 0) {
                // Only the two low button bits count. Stick 1 uses bits 4..5 and stick 2 bits
                // 6..7. For example, stick 1 with buttons 3 and stick 2 with buttons 1 give 0xFF &
                // ~0x30 & ~0x40 = 0x8F.
                value &= static_cast<uint8_t>(~((buttons & 3) << (4 + 2 * (stick - 1))));
            }
        }
        return value;
    }
    default: return 0xFF;
    }
}

void ports_reset()
{
    sequencer_index = 0;
    sequencer_map_mask = 0x0F;
    eoi_count = 0;
}
