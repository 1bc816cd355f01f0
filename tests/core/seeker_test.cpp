// The seeker on the clock: a guided missile's seeker judges whether its target has left the
// cone once per reference frame of the clock, from where the missile was at the end of the last
// frame that ended one, so that a missile passing close to its target hits it at any frame rate
// as it does at 8-tick frames.
#include <cmath>
#include <string>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/frame_time.h"
#include "core/player_state.h"
#include "core/projectiles.h"
#include "core/radar_lock.h"
#include "core/weapon_records.h"
#include "render/camera_state.h"
#include "sound/timer_hook.h"
#include "tests/core/weapons_fixture.h"

namespace {

constexpr int32_t HIGH = -10000;   // 10,000 ft up, far from the sea

class SeekerTest : public WeaponsTest {
protected:
    void SetUp() override
    {
        WeaponsTest::SetUp();
        view_camera = ViewCamera{};   // nothing reaches the screen
        launch_ready = 1;
        out_of_control = overspeed = 0;
        aircraft_lost_tick = 0;
        player_x = player_z = 900000;   // far from everything unless placed
        player_y = HIGH;
    }

    // A frame of `ticks` clock ticks after the last one.
    static void frame(int32_t ticks)
    {
        game_ticks += static_cast<uint32_t>(ticks);
        measure_frame_time();
        update_and_draw_projectiles();
    }
};

enum class Kind { AI_AT_PLAYER, PLAYER_AT_BANDIT, SAM };

struct Missile {
    Kind kind;
    const char* name;
};
const Missile MISSILES[] = {
    {Kind::AI_AT_PLAYER, "a computer-flown aircraft's missile at the player"},
    {Kind::PLAYER_AT_BANDIT, "the player's AIM-9M at bandit 2"},
    {Kind::SAM, "the SAM"},
};

// The missile of a kind at the origin 10,000 ft up, flying north level at 2,000 ft/s, guided
// for two seconds already.
void launch(Kind kind)
{
    const uint32_t launched = game_ticks - 300;
    switch (kind) {
    case Kind::AI_AT_PLAYER: {
        ai_aircraft[2].active = 1;
        ai_aircraft[2].z = -50000;
        AiMissileRecord& m = ai_aircraft[2].missile;
        m = AiMissileRecord{};
        m.kind = WEAPON_AIM9M;
        m.target = AI_TARGET_PLAYER;
        m.launch_tick = launched;
        m.y = HIGH;
        m.speed = m.max_speed = 2000;
        m.hit_chance = 100;
        m.guided = 1;
        break;
    }
    case Kind::PLAYER_AT_BANDIT: {
        PlayerMissileSlot& m = player_missile_slots;
        m.launch_tick[0] = launched;
        m.kind[0] = WEAPON_AIM9M;
        m.target[0] = 2 + 2;
        m.y[0] = HIGH;
        m.speed[0] = m.max_speed[0] = 2000;
        m.hit_chance[0] = 100;
        break;
    }
    case Kind::SAM:
        sam_missile.launch_tick = launched;
        sam_missile.active = 1;
        sam_missile.y = HIGH;
        sam_missile.speed = 2000;
        break;
    }
}

// The target of a kind at a point.
void place_target(Kind kind, int32_t x, int32_t y, int32_t z)
{
    if (kind == Kind::PLAYER_AT_BANDIT) {
        ai_aircraft[2].active = 1;
        ai_aircraft[2].x = x;
        ai_aircraft[2].y = y;
        ai_aircraft[2].z = z;
    } else {
        player_x = x;
        player_y = y;
        player_z = z;
    }
}

bool guided(Kind kind)
{
    switch (kind) {
    case Kind::AI_AT_PLAYER: return ai_aircraft[2].missile.guided != 0;
    case Kind::PLAYER_AT_BANDIT: return player_missile_slots.target[0] != 0;
    case Kind::SAM: return sam_missile.active != 0;
    }
    return false;
}

int16_t heading(Kind kind)
{
    switch (kind) {
    case Kind::AI_AT_PLAYER: return ai_aircraft[2].missile.heading;
    case Kind::PLAYER_AT_BANDIT: return player_missile_slots.heading[0];
    case Kind::SAM: return sam_missile.heading;
    }
    return 0;
}

int32_t north(Kind kind)
{
    switch (kind) {
    case Kind::AI_AT_PLAYER: return ai_aircraft[2].missile.z;
    case Kind::PLAYER_AT_BANDIT: return player_missile_slots.z[0];
    case Kind::SAM: return sam_missile.z;
    }
    return 0;
}

// In 2-tick frames that start on the clock's grid, a target that leaves the cone is not judged
// until the frame that ends the reference frame, and meanwhile the missile flies on unturned;
// that frame judges it from where the missile was when the reference frame began: a target
// still inside the cone seen from there is kept, one outside it is lost. At 8-tick frames every
// frame judges, from where the missile is.
TEST_F(SeekerTest, TheSeekerJudgesItsTargetOncePerReferenceFrameFromWhereTheMissileWasAtItsStart)
{
    for (const Missile& missile : MISSILES) {
        SCOPED_TRACE(missile.name);
        // Off to the east: outside the cone from the missile and from where it was.
        reset_weapon_records();
        game_ticks = 10000;
        last_frame_tick = game_ticks;
        launch(missile.kind);
        place_target(missile.kind, 1000, HIGH, 10);
        for (int f = 1; f <= 3; ++f) {
            frame(2);
            EXPECT_TRUE(guided(missile.kind)) << "frame " << f;
            EXPECT_EQ(heading(missile.kind), 0) << "frame " << f;
            EXPECT_EQ(explosion_slots.tick[0], 0u) << "frame " << f;
        }
        frame(2);   // ends the reference frame
        EXPECT_FALSE(guided(missile.kind));
        if (missile.kind == Kind::SAM) {
            EXPECT_EQ(sam_missile.launch_tick, game_ticks.load());   // its run-out starts
        } else {
            EXPECT_EQ(explosion_slots.tick[0], game_ticks.load());
        }

        // 50 ft north of the launch point: ahead of where the missile was when the reference
        // frame began, behind where it is at its end.
        reset_weapon_records();
        game_ticks = 10000;
        last_frame_tick = game_ticks;
        launch(missile.kind);
        place_target(missile.kind, 0, HIGH, 100000);
        for (int f = 1; f <= 3; ++f) {
            frame(2);
        }
        ASSERT_GT(north(missile.kind), 50);
        place_target(missile.kind, 0, HIGH, 50);
        frame(2);
        EXPECT_TRUE(guided(missile.kind));
        EXPECT_EQ(heading(missile.kind), 0);
        // The next reference frame judges it from where the missile was at this one's end.
        for (int f = 1; f <= 3; ++f) {
            frame(2);
            EXPECT_TRUE(guided(missile.kind)) << "frame " << f;
        }
        frame(2);
        EXPECT_FALSE(guided(missile.kind));

        // At 8-tick frames the same target is lost in the first frame.
        reset_weapon_records();
        game_ticks = 10000;
        last_frame_tick = game_ticks;
        launch(missile.kind);
        place_target(missile.kind, 1000, HIGH, 10);
        frame(8);
        EXPECT_FALSE(guided(missile.kind));
    }
}

// A computer-flown aircraft's missile, guided for two seconds and pointing at the player, meets
// the player flying straight and level north: a near pass from the side and ahead. The player's
// place is a function of game_ticks alone. Flown at 8-tick frames on the clock's grid it hits
// or is lost; where it hits, it hits in 2-tick, 3-tick and 60 frames/s frames too, whichever
// tick of the reference frame the frames start at. Head-on passes are left out: there the
// missile and its target close by the sum of their speeds, and whether they pass within a frame
// or between two depends on where the frames fall, at 8-tick frames as at any others.
TEST_F(SeekerTest, AMissileThatHitsAtEightTickFramesHitsAtAnyFrameRate)
{
    struct Encounter {
        int32_t player_speed;    // ft/s
        int32_t bearing;         // degrees off the player's nose to the missile
        int32_t missile_speed;   // ft/s
    };
    std::vector<Encounter> encounters;
    for (int32_t v : {600, 800, 1000}) {
        for (int32_t b : {30, 40, 50, 60}) {
            for (int32_t s : {1500, 2500}) {
                encounters.push_back({v, b, s});
            }
        }
    }
    constexpr int32_t START_X = 500000, START_Z = 500000, RANGE = 3000;
    constexpr int32_t RUN_TICKS = 4 * 128;
    // Flies an encounter in frames of the pattern after a first frame of `first` ticks (none
    // when 0): the tick of the hit, or -1 when the missile is lost or misses.
    auto fly = [&](const Encounter& e, const std::vector<int32_t>& pattern, int32_t first) -> int32_t {
        reset_weapon_records();
        out_of_control = overspeed = 0;
        aircraft_lost_tick = 0;
        game_ticks = 80000;
        last_frame_tick = game_ticks;
        const uint32_t start = game_ticks;
        const double b = e.bearing * M_PI / 180.0;
        AiMissileRecord& m = ai_aircraft[2].missile;
        ai_aircraft[2].active = 1;
        ai_aircraft[2].z = -50000;
        m = AiMissileRecord{};
        m.kind = WEAPON_AIM9M;
        m.target = AI_TARGET_PLAYER;
        m.launch_tick = start - 300;
        m.x = START_X + static_cast<int32_t>(RANGE * std::sin(b));
        m.y = HIGH;
        m.z = START_Z + static_cast<int32_t>(RANGE * std::cos(b));
        m.heading = static_cast<int16_t>(static_cast<int32_t>(std::lround((b + M_PI) * 32768.0 / M_PI)) & 0xffff);
        m.speed = e.missile_speed;
        m.max_speed = 4252;
        m.hit_chance = 100;
        m.guided = 1;
        player_x = START_X;
        player_y = HIGH;
        player_z = START_Z;
        int32_t elapsed = 0;
        for (size_t f = 0; elapsed < RUN_TICKS; ++f) {
            const int32_t t =
                first > 0 ? (f == 0 ? first : pattern[(f - 1) % pattern.size()]) : pattern[f % pattern.size()];
            elapsed += t;
            game_ticks = start + static_cast<uint32_t>(elapsed);
            measure_frame_time();
            player_z = START_Z + e.player_speed * elapsed / 128;
            update_and_draw_projectiles();
            if (out_of_control != 0) {
                return elapsed;
            }
            if (m.launch_tick == 0) {
                return -1;
            }
        }
        return -1;
    };
    std::vector<int32_t> sixty;
    for (int32_t f = 0; f < 60; ++f) {
        sixty.push_back((f + 1) * 128 / 60 - f * 128 / 60);
    }
    const struct {
        const char* name;
        std::vector<int32_t> pattern;
    } rates[] = {{"2-tick", {2}}, {"3-tick", {3}}, {"60 frames/s", sixty}};
    int hits = 0;
    for (const Encounter& e : encounters) {
        if (fly(e, {8}, 0) < 0) {
            continue;
        }
        ++hits;
        for (const auto& rate : rates) {
            for (int32_t first = 0; first < REFERENCE_FRAME_TICKS; ++first) {
                EXPECT_GE(fly(e, rate.pattern, first), 0)
                    << "the player at " << e.player_speed << " ft/s, the missile " << e.bearing
                    << " degrees off the nose at " << e.missile_speed << " ft/s, " << rate.name
                    << " frames after a first of " << first << " ticks";
            }
        }
    }
    EXPECT_GT(hits, static_cast<int>(encounters.size()) / 3);   // enough of them hit at 8-tick frames
}

}   // namespace
