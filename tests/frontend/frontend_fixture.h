// The front end's screens run headless on the generated data set: a scratch game directory
// (links to the built game directory's files, real copies of the files the screens write),
// an input script, and the system started as the program entry leaves it before the menus.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/control_tick.h"
#include "core/system.h"
#include "frontend/menu_screens.h"
#include "platform/dpmi.h"
#include "platform/host.h"
#include "platform/host_headless/headless_host.h"
#include "platform/host_headless/input_script.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/mod_kit.h"
#include "platform/sound_drivers.h"
#include "platform/video.h"
#include "sound/drivers.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/slots.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"
#include "tests/sound_stack.h"

class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qz_frontend_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_dir_ = std::filesystem::current_path();
        const std::filesystem::path game(QZ_GAME_DIR);
        for (const auto& entry : std::filesystem::directory_iterator(game)) {
            const std::string name = entry.path().filename().string();
            if (name == "config.dat" || name == "scores.dat" || name == "captured.pcx") {
                continue;
            }
            const std::filesystem::path target = std::filesystem::path(dir_) / name;
            if (name == "create.mis" || name == "freeflig.mis") {
                std::filesystem::copy_file(entry.path(), target);
            } else {
                std::filesystem::create_symlink(entry.path(), target);
            }
        }
        std::ofstream(std::filesystem::path(dir_) / "DRIVERS.CFG", std::ios::binary)
            .write("\x02\x00\x00\x00\x01\x00\x00\x00", 8);
        std::filesystem::current_path(dir_);
        // A test that runs no screen (a file's rules, a fatal exit) still finds a machine of its
        // own: a fresh one with no host, the system and its sound not started.
        machine_start_virtual_for_tests();
        reset_system_globals();
    }

    void TearDown() override
    {
        set_headless_script_feed(nullptr);
        machine_start_virtual_for_tests();
        reset_system_globals();
        delete host_;
        host_ = nullptr;
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
    }

    // The system's and the sound's globals as before the program entry starts them.
    static void reset_system_globals()
    {
        reset_sound_stack();
        reset_system_state();
        reset_config_defaults();
        clear_key_events();
        reset_menu_mouse_state();
    }

    // The machine on a headless host with the script (times in ms), and the system started
    // as far as the program entry takes it before the pilot screen: digital sound and the
    // game clock, the video mode, the mouse, the interface bitmaps and the combat list.
    void start(const std::string& script)
    {
        std::ofstream("script.txt") << script;
        host_ = make_headless_host("script.txt", nullptr);
        machine_start(host_);
        reset_system_globals();
        init_graphics_kit();
        set_keyboard_handler(1);
        ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
        set_video_mode(22);
        init_mouse();
        initialise_system();
        set_digital_output_mode(OUTPUT_STEREO);
        set_clip_rect(0, 319, 0, 239);
        watch([](uint64_t) {});
    }

    // Calls the watcher at every event pump with the machine time (ms) while the screens run.
    // A screen still running after 60 s of machine time has missed its way out: the test
    // program stops there rather than spin for ever.
    static void watch(std::function<void(uint64_t)> watcher)
    {
        set_headless_script_feed([watcher](uint64_t now_ns, std::vector<ScriptEvent>*) {
            const uint64_t now = now_ns / 1'000'000;
            if (now > 60'000) {
                std::fprintf(stderr, "a screen still runs after 60 s of machine time\n");
                std::abort();
            }
            watcher(now);
        });
    }

    static uint64_t now_ms() { return machine_now_ns() / 1'000'000; }

    static uint8_t pixel(int page, int x, int y) { return video_page_pixel(page, x, y); }

    static std::vector<uint8_t> read_file(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static void write_file(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::filesystem::remove(name);
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string dir_;
    std::filesystem::path old_dir_;
    Host* host_ = nullptr;
};

// Fatal exits are checked in a death-test child: its standard output goes to standard error
// so that the printed text can be matched.
inline void frontend_stdout_to_stderr() { dup2(2, 1); }
