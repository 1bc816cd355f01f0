// Keyboard input: host key codes to set-1 scan codes, BIOS characters, the key-down table
// and the keystroke queue.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/kit.h"
#include "platform/machine.h"

namespace {

class InputKeysTest : public ::testing::Test {
protected:
    void SetUp() override { machine_start_virtual_for_tests(); }

    static void tap(uint8_t scancode)
    {
        input_key_event(scancode, true);
        input_key_event(scancode, false);
    }
};

TEST(ScancodeMapping, HostKeyCodesGiveSetOneScanCodes)
{
    struct Case {
        int usage;
        uint8_t scancode;
    };
    const Case cases[] = {
        {0x04, 0x1E},   // A
        {0x05, 0x30},   // B
        {0x06, 0x2E},   // C
        {0x08, 0x12},   // E
        {0x17, 0x14},   // T
        {0x1D, 0x2C},   // Z
        {0x1E, 0x02},   // 1
        {0x26, 0x0A},   // 9
        {0x27, 0x0B},   // 0
        {0x29, 0x01},   // Esc
        {0x28, 0x1C},   // Enter
        {0x58, 0x1C},   // keypad Enter
        {0x2A, 0x0E},   // Backspace
        {0x2B, 0x0F},   // Tab
        {0x2C, 0x39},   // Space
        {0x2E, 0x0D},   // =
        {0x2F, 0x1A},   // [
        {0x30, 0x1B},   // ]
        {0x31, 0x2B},   // backslash
        {0x33, 0x27},   // ;
        {0x34, 0x28},   // '
        {0x35, 0x29},   // backquote
        {0x36, 0x33},   // ,
        {0x37, 0x34},   // .
        {0x38, 0x35},   // /
        {0x3A, 0x3B},   // F1
        {0x43, 0x44},   // F10
        {0x44, 0x57},   // F11
        {0x45, 0x58},   // F12
        {0xE1, 0x2A},   // left Shift
        {0xE5, 0x36},   // right Shift
        {0xE0, 0x1D},   // left Ctrl
        {0xE4, 0x1D},   // right Ctrl
        {0xE2, 0x38},   // left Alt
        {0xE6, 0x38},   // right Alt
        {0x52, 0x48},   // Up
        {0x51, 0x50},   // Down
        {0x50, 0x4B},   // Left
        {0x4F, 0x4D},   // Right
        {0x60, 0x48},   // keypad 8
        {0x5A, 0x50},   // keypad 2
        {0x5C, 0x4B},   // keypad 4
        {0x5E, 0x4D},   // keypad 6
        {0x5F, 0x47},   // keypad 7
        {0x61, 0x49},   // keypad 9
        {0x59, 0x4F},   // keypad 1
        {0x5B, 0x51},   // keypad 3
        {0x5D, 0x4C},   // keypad 5
        {0x4B, 0x49},   // Page Up
        {0x4E, 0x51},   // Page Down
        {0x4A, 0x47},   // Home
        {0x4D, 0x4F},   // End
        {0x49, 0x52},   // Insert
        {0x62, 0x52},   // keypad 0
        {0x4C, 0x53},   // Delete
        {0x63, 0x53},   // keypad .
        {0x55, 0x37},   // keypad *
        {0x56, 0x4A},   // keypad -
        {0x57, 0x4E},   // keypad +
        // Keys the PC has no plain scan code for, and codes that are no keys.
        {0x46, 0},   // Print Screen
        {0x48, 0},   // Pause
        {0xE3, 0},   // left GUI
        {0x00, 0},
        {-1, 0},
        {0x1000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scancode_from_hid_usage(c.usage), c.scancode) << "usage 0x" << std::hex << c.usage;
    }
}

TEST(ScancodeMapping, BiosCharactersOfTheUsLayout)
{
    struct Case {
        uint8_t scancode;
        bool shift, ctrl;
        uint8_t character;
    };
    const Case cases[] = {
        {0x1E, false, false, 'a'},
        {0x1E, true, false, 'A'},
        {0x1E, false, true, 1},
        {0x2C, false, true, 26},
        {0x2E, false, true, 3},
        {0x2E, true, true, 3},
        {0x02, false, false, '1'},
        {0x02, true, false, '!'},
        {0x0B, true, false, ')'},
        {0x0C, true, false, '_'},
        {0x0D, true, false, '+'},
        {0x1A, true, false, '{'},
        {0x27, true, false, ':'},
        {0x28, false, false, '\''},
        {0x28, true, false, '"'},
        {0x29, false, false, '`'},
        {0x29, true, false, '~'},
        {0x2B, true, false, '|'},
        {0x33, true, false, '<'},
        {0x35, false, false, '/'},
        {0x35, true, false, '?'},
        {0x39, false, false, ' '},
        {0x1C, false, false, 13},
        {0x01, false, false, 27},
        {0x0E, false, false, 8},
        {0x0F, false, false, 9},
        {0x37, false, false, '*'},
        {0x4A, false, false, '-'},
        {0x4E, false, false, '+'},
        // Keys without a character.
        {0x48, false, false, 0},
        {0x3B, false, false, 0},
        {0x2A, false, false, 0},
        {0x1D, false, false, 0},
        {0x7F, false, false, 0},
        {0x02, false, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bios_character(c.scancode, c.shift, c.ctrl), c.character)
            << "scan code 0x" << std::hex << int(c.scancode) << " shift " << c.shift << " ctrl " << c.ctrl;
    }
}

TEST_F(InputKeysTest, EntryZeroHoldsTheLatestKeyEvent)
{
    input_key_event(0x1E, true);
    EXPECT_EQ(key_down_table[0x1E], 1);
    EXPECT_EQ(key_down_table[0], 1);
    input_key_event(0x30, true);
    input_key_event(0x1E, false);
    // B is still held, but the latest event was a release.
    EXPECT_EQ(key_down_table[0x30], 1);
    EXPECT_EQ(key_down_table[0x1E], 0);
    EXPECT_EQ(key_down_table[0], 0);
    input_key_event(0x2A, true);   // a modifier is a key event too
    EXPECT_EQ(key_down_table[0], 1);
    // Indexes outside the table read 0.
    EXPECT_EQ(key_down_table[128], 0);
    EXPECT_EQ(key_down_table[-1], 0);
}

TEST_F(InputKeysTest, ReadingTheTableIsAWaitPoint)
{
    uint64_t before = machine_now_ns();
    (void)key_down_table[0x1C];
    EXPECT_GT(machine_now_ns(), before);
    before = machine_now_ns();
    (void)key_down_table.peek(0x1C);
    EXPECT_EQ(machine_now_ns(), before);
}

TEST_F(InputKeysTest, KeystrokesCarryCharactersOrScanCodes)
{
    unsigned char key = 0xFF, aux = 0xFF;
    poll_key(&key, &aux);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(aux, 0);

    tap(0x23);                     // h
    input_key_event(0x36, true);   // right Shift
    tap(0x23);                     // H
    input_key_event(0x36, false);
    tap(0x48);                     // Up: no character
    input_key_event(0x1D, true);   // Ctrl+C
    tap(0x2E);
    input_key_event(0x1D, false);
    input_key_event(0x38, true);   // Alt+X: extended
    tap(0x2D);
    input_key_event(0x38, false);
    tap(0x1C);   // Enter

    const unsigned char expected[][2] = {{'h', 0}, {'H', 0}, {0, 0x48}, {3, 0}, {0, 0x2D}, {13, 0}};
    for (const auto& e : expected) {
        poll_key(&key, &aux);
        EXPECT_EQ(key, e[0]);
        EXPECT_EQ(aux, e[1]);
    }
    // Shift, Ctrl and Alt queued nothing of their own.
    poll_key(&key, &aux);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(aux, 0);
}

TEST_F(InputKeysTest, AFullKeystrokeQueueDropsNewKeys)
{
    for (int i = 0; i < 100; ++i) {
        tap(i < 64 ? 0x1E : 0x30);   // 64 a's, then b's that do not fit
    }
    unsigned char key, aux;
    int count = 0;
    for (poll_key(&key, &aux); key != 0 || aux != 0; poll_key(&key, &aux)) {
        EXPECT_EQ(key, 'a');
        ++count;
    }
    EXPECT_EQ(count, 64);
}

TEST_F(InputKeysTest, WithoutTheKeyboardHandlerTheTableStaysStill)
{
    input_key_event(0x1E, true);
    set_keyboard_handler(0);
    EXPECT_EQ(key_down_table[0x1E], 0);   // removing the handler clears the table
    input_key_event(0x30, true);
    EXPECT_EQ(key_down_table[0x30], 0);
    EXPECT_EQ(key_down_table[0], 0);
    unsigned char key, aux;
    poll_key(&key, &aux);
    EXPECT_EQ(key, 'a');   // keystrokes still reach the queue
    set_keyboard_handler(1);
    input_key_event(0x30, true);
    EXPECT_EQ(key_down_table[0x30], 1);
}

TEST_F(InputKeysTest, RepeatsQueueKeystrokesAndFocusLossReleasesKeys)
{
    input_key_event(0x1E, true);
    input_key_repeat(0x1E);
    input_key_repeat(0x1E);
    unsigned char key, aux;
    int count = 0;
    for (poll_key(&key, &aux); key != 0; poll_key(&key, &aux)) {
        ++count;
    }
    EXPECT_EQ(count, 3);
    input_key_event(0x48, true);
    input_release_all_keys();
    EXPECT_EQ(key_down_table[0x1E], 0);
    EXPECT_EQ(key_down_table[0x48], 0);
    EXPECT_EQ(key_down_table[0], 0);
}

}   // namespace
