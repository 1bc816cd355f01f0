// The truss and pier bridges read back as parts in drawing order: ramps, trusses, posts, deck
// pieces, piers, spans and vehicles, by the camera's side and height, the traffic offsets and
// the destroyed byte.
#include "core/cockpit_state.h"
#include "core/world_map.h"
#include "render/camera_state.h"
#include "render/world_cells.h"
#include "tests/world/scenery_recorder.h"
#include "tests/world/site_fixture.h"
#include "world/bridges.h"

namespace {

class BridgeTest : public SiteTest {
protected:
    void set_destroyed(uint8_t byte) { world_map[destroyed_bits_offset(cell_draw_context.map_offset)] = byte; }

    // The river piece and the cell's trees that it plants.
    static bool river_or_trees(const DrawCall& c)
    {
        return c.colour == 63 || c.colour == 16 || c.colour == 17 || c.kind == DrawCall::SET_COLOR ||
               c.kind == DrawCall::POINT;
    }

    // One word per part, consecutive primitives of one part folded together; the river and
    // its trees are left out. name() words a primitive from its points in world feet.
    template <typename Name>
    static std::vector<std::string> parts_named(Name name)
    {
        std::vector<std::string> parts;
        for (const DrawCall& c : draw_log) {
            std::string t;
            if (c.kind == DrawCall::VEHICLE) {
                t = vehicle_word(c);
            } else if (river_or_trees(c)) {
                continue;
            } else {
                t = name(c, world_feet_of(c, origin()));
            }
            if (parts.empty() || parts.back() != t) parts.push_back(t);
        }
        return parts;
    }
    // The truss bridge's parts: trusses, posts, ramps 1 and 2, deck pieces, vehicles.
    static std::vector<std::string> truss_parts()
    {
        return parts_named([](const DrawCall& c, const std::vector<Feet>& f) -> std::string {
            int32_t lo = 1 << 30, hi = -(1 << 30), x0 = f[0].x;
            int32_t zlo = 1 << 30, zhi = -(1 << 30);
            for (const Feet& p : f) {
                lo = std::min(lo, p.up);
                hi = std::max(hi, p.up);
                zlo = std::min(zlo, p.z);
                zhi = std::max(zhi, p.z);
            }
            if (c.colour == 54) {
                return "truss" + std::to_string(x0);
            }
            if (hi >= 300) {   // every face of a post reaches its top
                return "post" + std::to_string((f[0].x > 0 ? 32 : -32)) + "," + std::to_string(zlo > 0 ? 192 : -192);
            }
            if (std::min(std::abs(zlo), std::abs(zhi)) >= 560) {
                return zlo > 0 ? "ramp1" : "ramp2";
            }
            return "deck" + std::to_string((zlo + zhi) / 2);
        });
    }
    // The pier bridge's parts: ramps 3 and 4, piers and spans by x, vehicles.
    static std::vector<std::string> pier_parts()
    {
        return parts_named([](const DrawCall&, const std::vector<Feet>& f) -> std::string {
            int32_t xlo = 1 << 30, xhi = -(1 << 30);
            for (const Feet& p : f) {
                xlo = std::min(xlo, p.x);
                xhi = std::max(xhi, p.x);
            }
            if (std::min(std::abs(xlo), std::abs(xhi)) >= 640) {
                return xlo > 0 ? "ramp3" : "ramp4";
            }
            if (xhi - xlo <= 8) {
                const int32_t x = (xlo + xhi) / 2;
                return "pier" + std::to_string((x + (x < 0 ? -160 : 160)) / 320 * 320);
            }
            return "span" + std::to_string((xlo + xhi) / 2);
        });
    }
    // A vehicle as (heading, x, height, z) in the cell: height from its vertical offset.
    static std::string vehicle_word(const DrawCall& c)
    {
        const int32_t h = -view_camera.y - c.c;
        return "v(" + std::to_string(int16_t(c.a)) + "," + std::to_string(c.b - cell_draw_context.offset_x) + "," +
               std::to_string(h) + "," + std::to_string(c.d - cell_draw_context.offset_z) + ")";
    }
    static std::vector<std::string> vehicles()
    {
        std::vector<std::string> v;
        for (const DrawCall& c : of_kind(DrawCall::VEHICLE)) v.push_back(vehicle_word(c));
        return v;
    }
};

using Words = std::vector<std::string>;

TEST_F(BridgeTest, TrussOrderFollowsTheCameraSideAndHeight)
{
    ddi_viewport_active = 1;   // no moving vehicle at first
    struct Case {
        int32_t cdx, cdz, height;
        Words expected;
    };
    const Words east = {"truss-32", "post-32,-192", "post-32,192", "deck-384",  "deck0",
                        "deck384",  "truss32",      "post32,-192", "post32,192"};
    const Words west = {"truss32", "post32,-192", "post32,192",   "deck-384",   "deck0",
                        "deck384", "truss-32",    "post-32,-192", "post-32,192"};
    const Words over = {"truss32",     "post32,-192", "post32,192", "truss-32", "post-32,-192",
                        "post-32,192", "deck-384",    "deck0",      "deck384"};
    auto with_ramps = [](Words first, const Words& middle, Words last) {
        first.insert(first.end(), middle.begin(), middle.end());
        first.insert(first.end(), last.begin(), last.end());
        return first;
    };
    const Case cases[] = {
        {-65, 0, 500, with_ramps({"ramp1", "ramp2"}, east, {})},   // camera east of x = 64
        {65, 0, 500, with_ramps({"ramp1", "ramp2"}, west, {})},
        {-64, 0, 500, with_ramps({"ramp1", "ramp2"}, over, {})},   // over the centre line
        {64, 0, 500, with_ramps({"ramp1", "ramp2"}, over, {})},
        {0, -577, 500, with_ramps({"ramp2"}, over, {"ramp1"})},   // beyond the +z end
        {0, 577, 500, with_ramps({"ramp1"}, over, {"ramp2"})},    // beyond the −z end
        {0, 576, 500, with_ramps({"ramp1", "ramp2"}, over, {})},
    };
    for (const Case& c : cases) {
        place_at_cell(c.cdx, c.cdz, c.height);
        draw_log.clear();
        draw_truss_bridge();
        EXPECT_EQ(truss_parts(), c.expected) << c.cdx << ", " << c.cdz;
    }
    // Deck traffic goes before the deck pieces seen from below 64 ft, after them otherwise.
    ddi_viewport_active = 0;
    set_forward_offset(100);
    for (const int32_t height : {63, 64}) {
        place_at_cell(65, 0, height);
        draw_log.clear();
        draw_truss_bridge();
        const Words traffic = {"v(0,16,64,100)", "v(-32768,-16,64,-100)"};
        Words expected = {"ramp1", "ramp2", "truss32", "post32,-192", "post32,192"};
        if (height == 63) expected.insert(expected.end(), traffic.begin(), traffic.end());
        expected.insert(expected.end(), {"deck-384", "deck0", "deck384"});
        if (height == 64) expected.insert(expected.end(), traffic.begin(), traffic.end());
        expected.insert(expected.end(), {"truss-32", "post-32,-192", "post-32,192"});
        EXPECT_EQ(truss_parts(), expected) << height;
    }
}

TEST_F(BridgeTest, BrokenBridgesByTheirDestroyedByte)
{
    set_forward_offset(100);
    place_at_cell(-65, 0, 500);
    for (const uint8_t byte : {0, 1, 2, 255}) {
        set_destroyed(byte);
        draw_log.clear();
        draw_truss_bridge();
        const Words parts = truss_parts();
        if (byte == 1) {
            // Only the one post and the deck piece, and the two vehicles waiting at the ends.
            EXPECT_EQ(parts,
                      (Words{"ramp1", "ramp2", "post-32,192", "deck384", "v(0,0,64,-586)", "v(-32768,0,64,586)"}));
        } else {
            EXPECT_EQ(std::count(parts.begin(), parts.end(), "truss32"), 1) << int(byte);
            EXPECT_EQ(std::count(parts.begin(), parts.end(), "deck0"), 1) << int(byte);
        }
        draw_log.clear();
        draw_pier_bridge();
        const Words piers = pier_parts();
        const int spans = int(
            std::count_if(piers.begin(), piers.end(), [](const std::string& w) { return w.rfind("span", 0) == 0; }));
        EXPECT_EQ(spans, byte == 0 ? 4 : 1) << int(byte);
        if (byte != 0) {
            EXPECT_NE(std::find(piers.begin(), piers.end(), "span480"), piers.end());
        }
    }
}

TEST_F(BridgeTest, PierOrderFollowsTheViewDirectionAndHeight)
{
    set_forward_offset(100);
    const Words piers_east = {"pier640", "pier320", "pier0", "pier-320", "pier-640"};
    const Words spans_east = {"span480", "span160", "span-160", "span-480"};
    const Words traffic = {"v(16384,100,48,-16)", "v(-16384,-100,48,16)"};
    struct Case {
        int32_t heading, height;
        Words expected;
    };
    auto join = [](std::initializer_list<Words> parts) {
        Words w;
        for (const Words& p : parts) w.insert(w.end(), p.begin(), p.end());
        return w;
    };
    auto reversed = [](Words w) {
        std::reverse(w.begin(), w.end());
        return w;
    };
    const Case cases[] = {
        {0, 41, join({{"ramp3"}, piers_east, spans_east, traffic, {"ramp4"}})},   // looking north: toward +x counts
        {16384, 41, join({{"ramp3"}, piers_east, spans_east, traffic, {"ramp4"}})},
        {16384, 40, join({{"ramp3"}, traffic, spans_east, piers_east, {"ramp4"}})},
        {-16384, 41, join({{"ramp4"}, reversed(piers_east), reversed(spans_east), traffic, {"ramp3"}})},
        {-16384, 40, join({{"ramp4"}, traffic, reversed(spans_east), reversed(piers_east), {"ramp3"}})},
    };
    for (const Case& c : cases) {
        place_at_cell(0, 300, c.height, c.heading);
        draw_log.clear();
        draw_pier_bridge();
        EXPECT_EQ(pier_parts(), c.expected) << c.heading << " at " << c.height;
    }
}

// The vehicles hand over from the deck to the ramps at the deck ends, stand on the slopes at
// their heights and at sea level beyond the ramps' feet.
TEST_F(BridgeTest, TrafficHandOverAndSlopeHeights)
{
    struct Case {
        int32_t f;
        Words truss, pier;
    };
    const Case cases[] = {
        {-576, {"v(0,16,64,-576)", "v(-32768,-16,64,576)"}, {"v(16384,-576,48,-16)", "v(-16384,576,48,16)"}},
        {576, {"v(0,16,64,576)", "v(-32768,-16,64,-576)"}, {"v(16384,576,48,-16)", "v(-16384,-576,48,16)"}},
        // Truss: ramp 1 first (the backward one), then ramp 2 (the forward one).
        {-577, {"v(-32768,-16,63,577)", "v(0,16,63,-577)"}, {"v(16384,-577,48,-16)", "v(-16384,577,48,16)"}},
        {-640, {"v(-32768,-16,56,640)", "v(0,16,56,-640)"}, {"v(16384,-640,48,-16)", "v(-16384,640,48,16)"}},
        // Pier: ramp 3 first when looking toward +x: the backward vehicle on it.
        {-641, {"v(-32768,-16,56,641)", "v(0,16,56,-641)"}, {"v(-16384,641,47,16)", "v(16384,-641,47,-16)"}},
        {1000, {"v(0,16,16,1000)", "v(-32768,-16,16,-1000)"}, {"v(16384,1000,14,-16)", "v(-16384,-1000,14,16)"}},
        {-1152, {"v(-32768,-16,0,1152)", "v(0,16,0,-1152)"}, {"v(-16384,1152,0,16)", "v(16384,-1152,0,-16)"}},
        {3000, {"v(0,16,0,3000)", "v(-32768,-16,0,-3000)"}, {"v(16384,3000,0,-16)", "v(-16384,-3000,0,16)"}},
    };
    for (const Case& c : cases) {
        set_forward_offset(c.f);
        place_at_cell(0, 300, 500);
        draw_log.clear();
        draw_truss_bridge();
        EXPECT_EQ(vehicles(), c.truss) << "truss F = " << c.f;
        draw_log.clear();
        draw_pier_bridge();
        EXPECT_EQ(vehicles(), c.pier) << "pier F = " << c.f;
    }
    // On the seeker page no vehicle moves; a broken bridge keeps its waiting vehicles.
    ddi_viewport_active = 1;
    for (const int32_t f : {-576, 0, 576, 577, -1000, 3000}) {
        set_forward_offset(f);
        for (const uint8_t byte : {0, 1}) {
            set_destroyed(byte);
            draw_log.clear();
            draw_truss_bridge();
            const bool waiting = byte == 1 && f >= -576 && f <= 576;
            EXPECT_EQ(vehicles(), waiting ? (Words{"v(0,0,64,-586)", "v(-32768,0,64,586)"}) : Words{}) << f;
            draw_log.clear();
            draw_pier_bridge();
            const bool pier_waiting = byte == 1 && f >= -640 && f <= 640;
            EXPECT_EQ(vehicles(), pier_waiting ? (Words{"v(16384,-650,48,0)", "v(-16384,650,48,0)"}) : Words{}) << f;
        }
    }
    ddi_viewport_active = 0;
}

TEST_F(BridgeTest, DeckAndSpanFacesByCameraHeight)
{
    struct Case {
        int32_t height;
        bool top, underside;
    };
    const Case truss[] = {{65, true, false}, {64, false, false}, {56, false, false}, {55, false, true}};
    for (const Case& c : truss) {
        place_at_cell(0, 300, c.height);
        draw_log.clear();
        draw_truss_bridge_deck_piece(origin().x, origin().y, origin().z, 0, 300);
        EXPECT_EQ(colours_of(draw_log, DrawCall::POLYGON).count(50) == 1, c.top) << c.height;
        EXPECT_EQ(colours_of(draw_log, DrawCall::LINE).count(52) == 1, c.top) << c.height;
        EXPECT_EQ(colours_of(draw_log, DrawCall::POLYGON).count(45) == 1, c.underside) << c.height;
    }
    // Side faces only beyond their planes; the post's faces likewise.
    place_at_cell(0, 300, 60);
    draw_log.clear();
    draw_truss_bridge_deck_piece(origin().x, origin().y, origin().z, -33, 300);
    ASSERT_EQ(draw_log.size(), 1u);
    EXPECT_EQ(world_feet_of(draw_log[0], origin())[0], (Feet{32, 64, -192}));
    draw_log.clear();
    draw_truss_bridge_deck_piece(origin().x, origin().y, origin().z, 32, 300);
    EXPECT_TRUE(draw_log.empty());
}

TEST_F(BridgeTest, RejectedSlopeTakesItsEdgeLinesWithIt)
{
    place_at_cell(0, 300, 500);
    for (const int32_t answer : {1, 0}) {
        polygon_answer = [answer](const DrawCall& c) {
            const std::vector<Feet> f = feet_of(c, origin());
            const bool slope = c.colour == 50 && f.size() == 4 && f[0].up == 0 && f[2].up == 64;
            return slope ? answer : 1;
        };
        draw_log.clear();
        draw_truss_bridge_ramp(1);
        std::vector<std::vector<Feet>> edges;
        for (const DrawCall& c : of_kind(DrawCall::LINE)) {
            if (c.colour == 52) edges.push_back(feet_of(c, origin()));
        }
        if (answer == 1) {
            EXPECT_EQ(edges, (std::vector<std::vector<Feet>>{{{32, 0, 1152}, {32, 64, 576}},
                                                             {{-32, 0, 1152}, {-32, 64, 576}}}));
        } else {
            EXPECT_TRUE(edges.empty());
        }
    }
}

}   // namespace
