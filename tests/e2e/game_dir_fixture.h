// A scratch copy of the game directory in which the built qz runs headless with an input
// script; the end-to-end tests derive from it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/little_endian.h"

#ifdef QZ_EXE

// The palette indices of a 320 × 240 8-bit run-length PCX; empty when it is not one.
inline std::vector<uint8_t> pcx_indices(const std::vector<uint8_t>& pcx)
{
    if (pcx.size() < 128 + 769 || pcx[0] != 10 || pcx[2] != 1 || pcx[3] != 8) {
        return {};
    }
    const int width = load_le_u16(pcx.data(), 8) - load_le_u16(pcx.data(), 4) + 1;
    const int height = load_le_u16(pcx.data(), 10) - load_le_u16(pcx.data(), 6) + 1;
    const int line = load_le_u16(pcx.data(), 66);
    if (width != 320 || height != 240 || line < width || pcx[pcx.size() - 769] != 12) {
        return {};
    }
    std::vector<uint8_t> indices;
    size_t at = 128;
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row;
        while (static_cast<int>(row.size()) < line && at < pcx.size() - 769) {
            uint8_t value = pcx[at++];
            int run = 1;
            if ((value & 0xC0) == 0xC0) {
                run = value & 0x3F;
                value = pcx[at++];
            }
            row.insert(row.end(), run, value);
        }
        row.resize(line);
        indices.insert(indices.end(), row.begin(), row.begin() + width);
    }
    return indices;
}

class GameDirTest : public ::testing::Test {
protected:
    // The copy is the data set alone, as the build made it (nothing that playing in the game
    // directory left there: settings, scores, recordings, patched movies), with digital sound
    // configured.
    void SetUp() override
    {
        char pattern[] = "/tmp/qz_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(std::system(copy_of_the_data_set(dir_).c_str()), 0);
        write_drivers_cfg(2);
    }

    // The command that copies the data set into a directory.
    static std::string copy_of_the_data_set(const std::string& to)
    {
        return std::string("cp -r '") + QZ_DATA_SET_DIR + "/.' '" + to + "/'";
    }

    void TearDown() override
    {
        std::filesystem::remove_all(dir_);
        for (const std::string& other : replays_) std::filesystem::remove_all(other);
    }

    void write_drivers_cfg(int sound_type)
    {
        std::ofstream out(dir_ + "/DRIVERS.CFG", std::ios::binary);
        const char bytes[8] = {static_cast<char>(sound_type), 0, 0, 0, 1, 0, 0, 0};
        out.write(bytes, 8);
    }

    // QZ_TEST_EXE names another program to run instead of the built qz.
    static std::string exe()
    {
        const char* other = std::getenv("QZ_TEST_EXE");
        return other != nullptr ? other : QZ_EXE;
    }

    // Runs the program in the copy with the script; its exit status, or -1 when it did not
    // exit normally. Standard output and error go to stdout.txt and stderr.txt.
    int run(const std::string& script, const std::string& args = "", const std::string& env = "")
    {
        std::ofstream(dir_ + "/script.txt") << script;
        std::string command = "cd '" + dir_ + "' && QZ_HOST=headless QZ_SCRIPT=script.txt " + env + " '" + exe() +
                              "' " + args + " >stdout.txt 2>stderr.txt </dev/null";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

#ifdef QZ_PILOT_EXE
    // Runs the test pilot NAME in the copy (it writes config.dat for itself); its inputs go to
    // pilot_script.txt and its report to pilot_stdout.txt. The exit status, -1 when abnormal.
    // QZ_FRAMES_PER_SECOND in the tests' environment reaches the pilot and qz playing its script
    // back alike; the pilot's report must name that rate.
    int run_pilot(const std::string& name, const std::string& env = "")
    {
        std::string command = "cd '" + dir_ + "' && " + env + " '" + std::string(QZ_PILOT_EXE) + "' " + name +
                              " pilot_script.txt >pilot_stdout.txt 2>pilot_stderr.txt </dev/null";
        int status = std::system(command.c_str());
        const char* given = std::getenv("QZ_FRAMES_PER_SECOND");
        const std::string rate = given != nullptr && given[0] != '\0' ? given : "60";
        EXPECT_NE(read("pilot_stdout.txt").find("\nframes a second: " + rate + "\n"), std::string::npos)
            << name << " not flown at " << rate << " frames a second";
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The screenshots the pilot's script takes, in its order.
    std::vector<std::string> pilot_screenshots() const
    {
        std::vector<std::string> names;
        std::istringstream script(read("pilot_script.txt"));
        std::string line;
        while (std::getline(script, line)) {
            std::istringstream words(line);
            std::string time, action, name;
            if (words >> time >> action >> name && action == "screenshot") {
                names.push_back(name);
            }
        }
        return names;
    }

    // Plays the pilot's inputs back with qz in a second fresh copy of the data set that has the
    // same config.dat; returns that copy's directory (removed at TearDown).
    std::string replay_pilot(int* status, const std::string& env = "")
    {
        char pattern[] = "/tmp/qz_e2e_replay_XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            *status = -1;
            return "";
        }
        const std::string other = pattern;
        replays_.push_back(other);
        std::string copy = copy_of_the_data_set(other) + " && cp '" + dir_ + "/config.dat' '" + dir_ +
                           "/DRIVERS.CFG' '" + other + "/' && cp '" + dir_ + "/pilot_script.txt' '" + other +
                           "/script.txt'";
        if (std::system(copy.c_str()) != 0) {
            *status = -1;
            return other;
        }
        std::string command = "cd '" + other + "' && QZ_HOST=headless QZ_SCRIPT=script.txt " + env + " '" + exe() +
                              "' >stdout.txt 2>stderr.txt </dev/null";
        int s = std::system(command.c_str());
        *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        return other;
    }
#endif

    // The RGB pixels of a 320 x 240 screenshot (stored deflate blocks, unfiltered rows).
    std::vector<uint32_t> screenshot(const std::string& name)
    {
        const std::string png = read(name);
        auto be32 = [&png](size_t at) {
            return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
                   (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
        };
        std::string zlib;
        for (size_t at = 8; at + 12 <= png.size();) {
            const uint32_t length = be32(at);
            if (at + 12 + length > png.size()) {
                return {};
            }
            if (png.compare(at + 4, 4, "IDAT") == 0) {
                zlib += png.substr(at + 8, length);
            }
            at += 12 + length;
        }
        std::string rows;
        for (size_t at = 2; at + 5 <= zlib.size();) {
            const bool last = (zlib[at] & 1) != 0;
            const size_t length = load_le_u16(reinterpret_cast<const uint8_t*>(zlib.data()), at + 1);
            if ((zlib[at] & 6) != 0 || at + 5 + length > zlib.size()) {
                return {};
            }
            rows += zlib.substr(at + 5, length);
            at += 5 + length;
            if (last) {
                break;
            }
        }
        if (rows.size() != 240u * (1 + 320 * 3)) {
            return {};
        }
        std::vector<uint32_t> rgb;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const size_t p = size_t(y) * (1 + 320 * 3) + 1 + 3 * x;
                rgb.push_back((uint32_t(uint8_t(rows[p])) << 16) | (uint32_t(uint8_t(rows[p + 1])) << 8) |
                              uint8_t(rows[p + 2]));
            }
        }
        return rgb;
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::vector<uint8_t> read_bytes(const std::string& name) const
    {
        const std::string text = read(name);
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    // The screen colour of a palette entry of a picture in the game directory (the file keeps
    // 6-bit values times 4; the screen widens them as the DAC does).
    uint32_t picture_colour(const std::string& pcx, int index) const
    {
        const std::vector<uint8_t> bytes = read_bytes(pcx);
        if (bytes.size() < 768 || index < 0 || index > 255) {
            return 0xFFFFFFFF;
        }
        uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = bytes[bytes.size() - 768 + 3 * index + c] >> 2;
            rgb = rgb << 8 | (v << 2 | v >> 4);
        }
        return rgb;
    }

    // How many pixels of a screenshot differ from a 320 x 240 picture of the game directory
    // shown with its own palette; -1 when either cannot be read.
    int pixels_unlike_picture(const std::string& png, const std::string& pcx)
    {
        const std::vector<uint32_t> shot = screenshot(png);
        const std::vector<uint8_t> picture = pcx_indices(read_bytes(pcx));
        if (shot.size() != 320u * 240u || picture.size() != shot.size()) {
            return -1;
        }
        uint32_t colour[256];
        for (int i = 0; i < 256; ++i) {
            colour[i] = picture_colour(pcx, i);
        }
        int differing = 0;
        for (size_t i = 0; i < shot.size(); ++i) {
            differing += shot[i] != colour[picture[i]] ? 1 : 0;
        }
        return differing;
    }

    // The head-up display's colour in a cockpit screenshot: the heading index under the tape.
    static uint32_t hud_colour(const std::vector<uint32_t>& rgb) { return rgb[29 * 320 + 160]; }

    // HUD-coloured pixels in an inclusive rectangle of a screenshot.
    static int hud_pixels(const std::vector<uint32_t>& rgb, int minx, int maxx, int miny, int maxy)
    {
        int n = 0;
        for (int y = miny; y <= maxy; ++y) {
            for (int x = minx; x <= maxx; ++x) {
                n += rgb[y * 320 + x] == hud_colour(rgb) ? 1 : 0;
            }
        }
        return n;
    }

    // A w x h image of cockpit.pcx's sprite rows (top-left (sx, sy)), drawn with colour 0
    // transparent in the HUD colour, stands at the screen's (x, y) top-left: each of its
    // pixels is in the HUD colour there (other symbols may cross its gaps).
    bool hud_image_at(const std::vector<uint32_t>& rgb, int x, int y, int sx, int sy, int w, int h) const
    {
        const std::vector<uint8_t> sheet = pcx_indices(read_bytes("cockpit.pcx"));
        if (sheet.size() != 320u * 240u) {
            return false;
        }
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                if (sheet[(sy + r) * 320 + sx + c] != 0 && rgb[(y + r) * 320 + x + c] != hud_colour(rgb)) {
                    return false;
                }
            }
        }
        return true;
    }

    bool exists(const std::string& name) const { return access((dir_ + "/" + name).c_str(), F_OK) == 0; }

    std::string dir_;
    std::vector<std::string> replays_;
};

#endif
