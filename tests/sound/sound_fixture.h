// A fresh virtual PC and sound system for each test, in a scratch game directory that holds
// only the files a test writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dpmi.h"
#include "platform/interrupts.h"
#include "platform/little_endian.h"
#include "platform/machine.h"
#include "platform/mod_kit.h"
#include "platform/sound_drivers.h"
#include "platform/timer.h"
#include "sound/drivers.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"
#include "tests/sound_stack.h"

namespace sound_test {

using Bytes = std::vector<uint8_t>;

// Creates or truncates the file in the current directory, which SetUp makes the scratch directory.
// An empty byte vector still leaves an empty file behind. A failed open records the failure, but
// the ASSERT only returns from this helper, so the calling test keeps running.
inline void write_file(const std::string& name, const Bytes& bytes)
{
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    if (!bytes.empty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    }
    std::fclose(f);
}

// Packs the eight-byte DRIVERS.CFG shape: two little-endian 32-bit words. Negative values pass
// through the cast as two's complement, so -2 is stored as FE FF FF FF.
inline Bytes le32_pair(int32_t a, int32_t b)
{
    Bytes out(8);
    store_le32(out.data(), 0, static_cast<uint32_t>(a));
    store_le32(out.data(), 4, static_cast<uint32_t>(b));
    return out;
}

// A driver stub image: mark at 3, entries at 0x100 / 0x103, resident tag 6 before 0x110.
inline Bytes stub_image(const char* mark, const char* tag)
{
    // Copies exactly six bytes of mark, so every mark must have at least six characters. Both
    // entry points hold 0xCB, the x86 far return, and 0x110 holds 0xCF, an interrupt return. The
    // optional four-byte tag starts at 0x10A, six bytes before 0x110.
    Bytes image(0x140, 0);
    std::memcpy(image.data() + 3, mark, 6);
    image[0x100] = 0xCB;
    image[0x103] = 0xCB;
    if (tag != nullptr) {
        std::memcpy(image.data() + 0x10A, tag, 4);
    }
    image[0x110] = 0xCF;
    return image;
}

// VECTOR.COM alone gets no tag. The two 64-byte MIDPAK files are filled with 1 and 2 so that their
// contents differ.
inline void write_drivers()
{
    write_file("SOUNDRV.COM", stub_image("DIGPAK", "KERN"));
    write_file("VECTOR.COM", stub_image("VECTOR", nullptr));
    write_file("MIDPAK.COM", stub_image("MIDPAK", "MIDI"));
    write_file("MIDPAK.ADV", Bytes(64, 1));
    write_file("MIDPAK.AD", Bytes(64, 2));
}

// Every effect clip of the slot table, each a distinct short ramp.
inline void write_clips(int length = 200)
{
    // k counts only the clips actually written, and names containing "_bytes" are skipped. Each
    // byte i*3+k wraps modulo 256: with i = 100 and k = 0, 300 is stored as 44.
    int k = 0;
    for (const char* name : sound_slot_file_names) {
        if (std::strstr(name, "_bytes") != nullptr) {
            continue;
        }
        Bytes clip(static_cast<size_t>(length));
        for (int i = 0; i < length; ++i) {
            clip[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 3 + k);
        }
        write_file(name, clip);
        ++k;
    }
}

// Copies a file of the generated data set into the current (scratch) directory.
inline void copy_game_file(const std::string& name)
{
    // Reads from the build-time data directory in 4,096-byte chunks and writes the whole file
    // under the same name in the scratch directory. A missing source fails the assertion and
    // returns before anything is written.
    std::FILE* in = std::fopen((std::string(QZ_GAME_DIR) + "/" + name).c_str(), "rb");
    ASSERT_NE(in, nullptr) << name;
    Bytes bytes;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(in);
    write_file(name, bytes);
}

// The second value defaults to 1; the sound-system tests show that a second value of 0 leaves
// sound unconfigured.
inline void write_config(int32_t type, int32_t second = 1) { write_file("DRIVERS.CFG", le32_pair(type, second)); }

// A small valid XMI song: one note, then the end.
inline Bytes small_xmi()
{
    // Lengths are written most significant byte first, as the chunk sizes of this format are
    // big-endian.
    auto be32 = [](Bytes& out, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) {
            out.push_back(static_cast<uint8_t>(v >> s));
        }
    };
    Bytes evnt = {0xC0, 0x00, 0x90, 60, 100, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00, 0x00};
    Bytes form = {'X', 'M', 'I', 'D', 'E', 'V', 'N', 'T'};
    be32(form, static_cast<uint32_t>(evnt.size()));
    form.insert(form.end(), evnt.begin(), evnt.end());
    // Each length counts only the bytes that follow it: EVNT sits inside an XMID FORM, that FORM
    // inside a CAT, and the CAT follows a FORM of 14 bytes holding XDIR and a two-byte INFO chunk.
    Bytes cat = {'X', 'M', 'I', 'D', 'F', 'O', 'R', 'M'};
    be32(cat, static_cast<uint32_t>(form.size()));
    cat.insert(cat.end(), form.begin(), form.end());
    Bytes out = {'F', 'O', 'R', 'M'};
    be32(out, 14);
    Bytes xdir = {'X', 'D', 'I', 'R', 'I', 'N', 'F', 'O', 0, 0, 0, 2, 1, 0};
    out.insert(out.end(), xdir.begin(), xdir.end());
    out.push_back('C');
    out.push_back('A');
    out.push_back('T');
    out.push_back(' ');
    be32(out, static_cast<uint32_t>(cat.size()));
    out.insert(out.end(), cat.begin(), cat.end());
    return out;
}

inline void reset_everything()
{
    machine_start_virtual_for_tests();
    reset_sound_stack();
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/qz_sound_test_XXXXXX";
        char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        dir_ = dir;
        old_dir_ = std::filesystem::current_path().string();
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        // The reset runs before the int 0x66 vector is read, so expect_machine_restored compares
        // against the vector of a freshly started machine.
        reset_everything();
        initial_int66_ = real_mode_vector(0x66);
    }

    void TearDown() override
    {
        // Resetting first leaves nothing hooked. Changing back to the old directory before
        // remove_all means the process is not inside the directory it deletes. The error_code
        // overload keeps a failed removal from throwing.
        reset_everything();
        (void)chdir(old_dir_.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Digital sound with every file present; mono unless stereo is asked for.
    void start_digital(bool stereo = false)
    {
        write_drivers();
        write_clips();
        write_config(SOUND_TYPE_DIGITAL);
        sound_drivers_set_digital_accepts_stereo(stereo);
        ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
        ASSERT_EQ(sound_type, SOUND_TYPE_DIGITAL);
    }

    // The machine state that every shut-down must give back.
    void expect_machine_restored()
    {
        // 65536 is the PIT's default divisor, the BIOS clock's 18.2 Hz rate, so no hook may leave
        // the timer reprogrammed.
        EXPECT_EQ(pit_divisor(), 65536u);
        EXPECT_EQ(dos_get_vector(8), bios_clock_handler);
        EXPECT_EQ(real_mode_vector(0x66), initial_int66_);
        EXPECT_EQ(conventional_block_table.count, 0);
        EXPECT_EQ(dpmi_dos_block_count(), 0u);
    }

    std::string dir_;
    std::string old_dir_;
    uint32_t initial_int66_ = 0;
};

}   // namespace sound_test
