// The generated f-18.3dm: the layout the loader reads, parts that fit the drawer's 34-ft
// radius with outward faces and colours on the aircraft ramps, and a complete draw-order table.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/little_endian.h"

namespace {

// Reads little-endian signed 32-bit words in sequence. Past the end it clears ok and returns 0
// instead of reading, so a short file fails the later ok checks.
struct Reader {
    std::vector<uint8_t> bytes;
    size_t at = 0;
    bool ok = true;
    int32_t next()
    {
        if (at + 4 > bytes.size()) {
            ok = false;
            return 0;
        }
        const int32_t v = load_le_s32(bytes.data(), at);
        at += 4;
        return v;
    }
};

struct Part {
    // Held as 64-bit values so the edge vectors and cross products below are computed in 64 bits.
    std::vector<std::array<int64_t, 3>> vertices;
    std::vector<std::vector<int32_t>> faces;   // 18 values each
    std::vector<std::vector<int32_t>> lines;   // 5 values each
};

// The file holds the part count, the plane count, 36 bytes per plane, a 256-row draw-order table
// of 128 bytes per row, then each part's vertices, faces and lines, and nothing after them.
TEST(GeneratedAircraftModel, LayoutPartsAndTable)
{
    std::ifstream in(std::string(QZ_GAME_DIR) + "/f-18.3dm", std::ios::binary);
    ASSERT_TRUE(in.good());
    Reader r;
    r.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int32_t part_count = r.next();
    const int32_t plane_count = r.next();
    ASSERT_GE(part_count, 22);
    ASSERT_LE(part_count, 128);
    ASSERT_GE(plane_count, 1);
    ASSERT_LE(plane_count, 8);
    r.at += 36 * plane_count;
    // Every row lists every part once.
    for (int row = 0; row < 256; ++row) {
        std::vector<int> seen(part_count, 0);
        for (int j = 0; j < part_count; ++j) {
            // Only the first part_count bytes of each 128-byte row are used, which is why the part
            // count must not exceed 128; 256 rows of 128 bytes make the 32768 skipped next.
            const uint8_t p = r.bytes.at(r.at + row * 128 + j);
            ASSERT_LT(p, part_count) << row;
            ++seen[p];
        }
        for (int p = 0; p < part_count; ++p) ASSERT_EQ(seen[p], 1) << "row " << row << " part " << p;
    }
    r.at += 32768;
    std::vector<Part> parts(part_count);
    for (Part& p : parts) {
        const int32_t v = r.next(), f = r.next(), l = r.next();
        ASSERT_TRUE(r.ok && v > 0 && f > 0 && l >= 0);
        for (int i = 0; i < v; ++i) p.vertices.push_back({r.next(), r.next(), r.next()});
        for (int i = 0; i < f; ++i) {
            p.faces.emplace_back();
            for (int k = 0; k < 18; ++k) p.faces.back().push_back(r.next());
        }
        for (int i = 0; i < l; ++i) {
            p.lines.emplace_back();
            for (int k = 0; k < 5; ++k) p.lines.back().push_back(r.next());
        }
    }
    ASSERT_TRUE(r.ok);
    // The parts must end exactly at the end of the file.
    EXPECT_EQ(r.at, r.bytes.size());

    auto on_ramp = [](int32_t c) { return c >= 80 && c <= 109; };
    for (int pi = 0; pi < part_count; ++pi) {
        const Part& p = parts[pi];
        double centre[3] = {0, 0, 0};
        for (const auto& v : p.vertices) {
            // 2176 is 34 × 64, at 64 units to the foot.
            EXPECT_LE(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 2176 * 2176) << pi;   // 34 ft
            for (int k = 0; k < 3; ++k) centre[k] += double(v[k]) / p.vertices.size();
        }
        for (const auto& f : p.faces) {
            const auto &a = p.vertices.at(f[0]), &b = p.vertices.at(f[1]), &c = p.vertices.at(f[2]);
            const int64_t e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const int64_t e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const int64_t n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                  e1[0] * e2[1] - e1[1] * e2[0]};
            // The right-hand normal points outward (the parts are convex) and along the stored one.
            double out = 0, along = 0;
            for (int k = 0; k < 3; ++k) {
                // Positive when the normal points from the part's vertex centroid toward the
                // face's centroid.
                out += n[k] * ((a[k] + b[k] + c[k]) / 3.0 - centre[k]);
                // f[3..5] is the stored normal.
                along += double(n[k]) * f[3 + k];
            }
            EXPECT_GT(out, 0) << pi;
            EXPECT_GT(along, 0) << pi;
            // The four stored vectors in f[3..14] must each have length 1024, within 3.
            for (int k = 3; k < 15; k += 3) {
                EXPECT_NEAR(std::sqrt(double(f[k]) * f[k] + double(f[k + 1]) * f[k + 1] + double(f[k + 2]) * f[k + 2]),
                            1024, 3)
                    << pi;
            }
            // f[15] must be 1..3, and f[16] and f[17] must be ramp colours in rising order.
            EXPECT_TRUE(f[15] >= 1 && f[15] <= 3) << pi;
            EXPECT_TRUE(on_ramp(f[16]) && on_ramp(f[17]) && f[16] <= f[17]) << pi;
        }
        // A line holds two vertex indices, two ramp colours and a face index.
        for (const auto& l : p.lines) {
            EXPECT_LT(l[0], int(p.vertices.size()));
            EXPECT_LT(l[1], int(p.vertices.size()));
            EXPECT_LT(l[4], int(p.faces.size()));
            EXPECT_TRUE(on_ramp(l[2]) && on_ramp(l[3])) << pi;
        }
    }
    // The gear hangs below the rest of the aircraft (y down); the nozzles are the rearmost parts.
    for (int g = 19; g <= 21; ++g) {
        for (const auto& v : parts[g].vertices) EXPECT_GT(v[1], 0) << g;
    }
    for (int n = 14; n <= 15; ++n) {
        // −24 × 64 is 24 ft behind the origin.
        for (const auto& v : parts[n].vertices) EXPECT_LT(v[2], -24 * 64) << n;
    }
}

}   // namespace
