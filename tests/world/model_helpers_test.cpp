// The corner helper: any whole-feet offset comes out exactly as the view table's own entry
// for that offset, on any camera, so corners shared between models agree to the unit.
#include "render/projection.h"
#include "render/view_tables.h"
#include "tests/render/render3d_fixture.h"
#include "tests/world/scenery_recorder.h"
#include "world/model_helpers.h"

namespace {

class ModelHelpersTest : public SceneryTest {};

TEST_F(ModelHelpersTest, OffsetsMatchTheTableEntriesOnATurnedCamera)
{
    for (const auto& [h, p, r] : {std::tuple{5000, 1200, -700}, std::tuple{-23000, -9000, 16000}}) {
        place_camera(0, -500, 0, h, p, r);
        for (int entry = 75; entry < VIEW_VECTOR_USED; ++entry) {
            const int32_t* half = VIEW_VECTOR_FIXED_OFFSETS[entry - 75];
            const CameraVertex v = view_offset_half_feet(half[0], half[1], half[2]);
            const CameraVertex e = view_entry(entry);
            EXPECT_EQ(v.x, e.x) << entry;
            EXPECT_EQ(v.y, e.y) << entry;
            EXPECT_EQ(v.z, e.z) << entry;
            if (half[0] % 2 == 0 && half[1] % 2 == 0 && half[2] % 2 == 0) {
                const CameraVertex w = view_offset(half[0] / 2, half[1] / 2, half[2] / 2);
                EXPECT_TRUE(w.x == e.x && w.y == e.y && w.z == e.z) << entry;
            }
        }
        for (int n = 1; n <= 16; ++n) {
            const CameraVertex w = view_offset(0, n, 0);
            EXPECT_EQ(w.y, view_vector_table.y[view_entry_feet(n, AXIS_Y)]) << n;
        }
        // A negative offset is the exact negation; past 8,191 ft the 8,192 ft entry repeats.
        const CameraVertex a = view_offset(1409, -37, 2053), b = view_offset(-1409, 37, -2053);
        EXPECT_TRUE(a.x == -b.x && a.y == -b.y && a.z == -b.z);
        const CameraVertex far = view_offset(20000, 0, 0);
        const CameraVertex sum = vertex_add(vertex_add(view_entry(72), view_entry(72)), view_offset(3616, 0, 0));
        EXPECT_TRUE(far.x == sum.x && far.y == sum.y && far.z == sum.z);
    }
}

}   // namespace
