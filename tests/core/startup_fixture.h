// A fresh virtual machine in a temporary game directory for the start-up tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/control_tick.h"
#include "core/system.h"
#include "platform/kit.h"
#include "platform/little_endian.h"
#include "platform/machine.h"
#include "tests/sound_stack.h"

class StartupTest : public ::testing::Test {
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/qz_core_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        old_dir_ = cwd;
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        machine_start_virtual_for_tests();
        reset_startup_state();
    }

    // The state is left as the test found it, the machine stopped.
    void TearDown() override
    {
        reset_startup_state();
        machine_stop();
        ASSERT_EQ(chdir(old_dir_.c_str()), 0);
        std::filesystem::remove_all(dir_);
    }

    // What the start-up tests start from: the sound stack, the system's globals and the settings
    // as at program start, no key latched.
    static void reset_startup_state()
    {
        reset_sound_stack();
        reset_system_state();
        reset_config_defaults();
        reset_key_latches();
    }

    static void write_bytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        }
        std::fclose(f);
    }

    static void write_text(const std::string& name, const std::string& text)
    {
        write_bytes(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    static std::vector<uint8_t> read_bytes(const std::string& name)
    {
        std::vector<uint8_t> bytes;
        std::FILE* f = std::fopen(name.c_str(), "rb");
        if (f == nullptr) {
            return bytes;
        }
        int c;
        while ((c = std::fgetc(f)) != EOF) {
            bytes.push_back(static_cast<uint8_t>(c));
        }
        std::fclose(f);
        return bytes;
    }

    static int32_t le32_at(const std::vector<uint8_t>& b, size_t offset) { return load_le_s32(b.data(), offset); }

    static std::vector<uint8_t> le32_fields(std::initializer_list<int32_t> values)
    {
        std::vector<uint8_t> out(4 * values.size());
        size_t at = 0;
        for (int32_t v : values) {
            store_le32(out.data(), at, static_cast<uint32_t>(v));
            at += 4;
        }
        return out;
    }

    std::string dir_;
    std::string old_dir_;
};

// Fatal exits are checked in a death-test child: its standard output goes to standard error
// so that the printed text can be matched.
inline void stdout_to_stderr() { dup2(2, 1); }
