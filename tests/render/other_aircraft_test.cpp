// The other aircraft: wingmen as the polygon model, bandits as the fighter, the trail of a hit
// aircraft, and the locked aircraft placed ahead of the camera in the view from the target.
#include "core/ai_aircraft.h"
#include "core/config.h"
#include "core/radar_lock.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/other_aircraft.h"
#include "render/polygon_model.h"
#include "render/trail_puffs.h"
#include "replay/replay_player.h"
#include "tests/render/polygon_model_fixture.h"
#include "tests/render/render3d_fixture.h"
#include "world/enemy_fighter.h"

namespace {

// The camera's position in every test; aircraft are placed at offsets from it, so each expected
// frame depends only on those offsets and on the angles the test gives.
constexpr int32_t CX = 200000, CY = -4000, CZ = 200000;

// Each test starts from the generated aircraft model, all AI records and the puff ring cleared,
// both detail settings at 3, no replay, the cockpit view, nothing locked and the camera level at
// (CX, CY, CZ).
class OtherAircraftTest : public Render3dTest {
protected:
    void SetUp() override
    {
        Render3dTest::SetUp();
        load_generated_aircraft_model();
        // Clearing every record leaves a frame holding only the aircraft a test places.
        for (AiAircraftRecord& a : ai_aircraft) a = AiAircraftRecord{};
        reset_trail_puff_ring();
        scenery_detail = 3;
        aircraft_detail = 3;
        replay_active = 0;
        view_mode = VIEW_COCKPIT;
        locked_aircraft = 0;
        place_camera(CX, CY, CZ, 0, 0, 0);
        // Clip to the full 320-pixel width, from row 1 down to the view's current bottom row.
        set_clip_rect(0, 319, 1, view_bottom_row);
    }
    // Clears page 0, runs the drawing and returns page 0's pixels, so that frames made by
    // different drawers can be compared byte for byte.
    template <typename Draw>
    static std::vector<uint8_t> frame_of(Draw draw)
    {
        clear_page0();
        draw();
        return page0_pixels();
    }
    // A drawer called with a record's arguments, as draw_other_aircraft passes them.
    using Drawer = void (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                            int32_t, int32_t);
    // The third argument is the chase flag; the tests pass 1 only for the aircraft expected to be
    // placed ahead of the camera in the view from the target.
    static void draw_record(Drawer drawer, const AiAircraftRecord& a, int32_t chase)
    {
        drawer(a.low, a.afterburner, chase, a.x, a.y, a.z, a.cos_heading, a.sin_heading, a.cos_pitch, a.sin_pitch,
               a.cos_roll, a.sin_roll);
    }
};

// Each slot in turn holds the only aircraft: slots 0 and 1 must come out exactly as the polygon
// model draws them, every later slot exactly as the fighter draws it, and the two drawers must
// differ so the match tells them apart.
TEST_F(OtherAircraftTest, WingmenAsThePolygonModelBanditsAsTheFighter)
{
    for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
        for (AiAircraftRecord& a : ai_aircraft) a = AiAircraftRecord{};
        ai_aircraft[k] = aircraft_at(CX + 20, CY + 15, CZ + 150, 5000, 1000, 3000);
        ai_aircraft[k].low = 1;
        ai_aircraft[k].afterburner = 100;
        const auto drawn = frame_of([] { draw_other_aircraft(); });
        const auto model = frame_of([&] { draw_record(draw_3dm_model, ai_aircraft[k], 0); });
        const auto fighter = frame_of([&] { draw_record(draw_enemy_fighter, ai_aircraft[k], 0); });
        // More than 500 pixels on colours 80..115 shows the aircraft really reached the screen
        // rather than both frames being empty.
        EXPECT_GT(count_colours(drawn, 80, 115), 500) << k;
        EXPECT_EQ(drawn, k < 2 ? model : fighter) << k;
        EXPECT_NE(model, fighter) << k;
    }
}

// A record with damage_state 2 lays one puff at its own x and z in the aircraft colour, moving the
// ring's next index from 0 to 1.
TEST_F(OtherAircraftTest, HitAircraftLayPuffsUnlessInactiveOrInAReplay)
{
    ai_aircraft[3] = aircraft_at(CX + 100, CY, CZ + 2000, 0);
    ai_aircraft[3].damage_state = 2;
    draw_other_aircraft();
    EXPECT_EQ(trail_puff_ring.next_index, 1);
    EXPECT_EQ(trail_puff_ring.x[0], CX + 100);
    EXPECT_EQ(trail_puff_ring.z[0], CZ + 2000);
    EXPECT_EQ(trail_puff_ring.colour[0], TRAIL_PUFF_AIRCRAFT_COLOUR);
    // During a replay the hit aircraft is drawn but lays nothing new.
    replay_active = 1;
    EXPECT_GT(count_colours(frame_of([] { draw_other_aircraft(); }), 80, 110), 0);
    EXPECT_EQ(trail_puff_ring.next_index, 1);
    replay_active = 0;
    // An inactive aircraft is neither drawn nor lays a puff, whatever its damage.
    ai_aircraft[3].active = 0;
    EXPECT_EQ(count_colours(frame_of([] { draw_other_aircraft(); }), 1, 255), 0);
    EXPECT_EQ(trail_puff_ring.next_index, 1);
}

// Three fighters, with slot 3 locked: in the view from the target the frame must equal drawing
// slots 2, 3 and 4 with only slot 3 chased; in the cockpit view, with none chased.
TEST_F(OtherAircraftTest, OnlyTheLockedAircraftIsPlacedAheadInTheViewFromTheTarget)
{
    ai_aircraft[2] = aircraft_at(CX - 300, CY, CZ + 900, 0);
    ai_aircraft[3] = aircraft_at(CX, CY - 100, CZ + 1200, 16384);
    ai_aircraft[4] = aircraft_at(CX + 300, CY, CZ + 900, -16384);
    locked_aircraft = 3;
    // Passing -1 matches no slot, so that frame has no aircraft chased.
    auto in_order = [](int32_t chased) {
        return frame_of([&] {
            for (int k = 2; k < 5; ++k) draw_record(draw_enemy_fighter, ai_aircraft[k], k == chased ? 1 : 0);
        });
    };
    view_mode = VIEW_FROM_TARGET;
    const auto from_target = frame_of([] { draw_other_aircraft(); });
    EXPECT_EQ(from_target, in_order(3));
    EXPECT_NE(from_target, in_order(-1));
    view_mode = VIEW_COCKPIT;
    EXPECT_EQ(frame_of([] { draw_other_aircraft(); }), in_order(-1));
}

}   // namespace
