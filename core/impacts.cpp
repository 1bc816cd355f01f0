// What a weapon did: the air hit test, the ground impact with its destroyed objects, score,
// radio and threat-list upkeep, and the smoke and explosion tables.
#include "core/impacts.h"

#include <cmath>

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/game_rand.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "core/threat_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "render/world_cells.h"
#include "sound/timer_hook.h"

// A hit needs two things: the move from old to new crosses the target on at least one axis, and
// the point one old-to-target distance ahead of the old position, along pitch and heading, lies
// strictly within 30 ft of the target on every axis.
int32_t projectile_hits_point(int32_t old_x, int32_t old_y, int32_t old_z, int32_t new_x, int32_t new_y, int32_t new_z,
                              int16_t pitch, int16_t heading, int32_t target_x_ft, int32_t target_y_ft,
                              int32_t target_z_ft)
{
    const int64_t o[3] = {static_cast<int64_t>(old_x) - target_x_ft, static_cast<int64_t>(old_y) - target_y_ft,
                          static_cast<int64_t>(old_z) - target_z_ft};
    const int64_t n[3] = {static_cast<int64_t>(new_x) - target_x_ft, static_cast<int64_t>(new_y) - target_y_ft,
                          static_cast<int64_t>(new_z) - target_z_ft};
    // Comparing the signs of the offsets from the target finds a crossing; a move that stays on
    // one side in all three axes is a miss without the square root.
    bool crossed = false;
    for (int i = 0; i < 3; ++i) {
        crossed = crossed || ((o[i] >= 0) != (n[i] >= 0));
    }
    if (!crossed) {
        return 0;
    }
    const double sum =
        static_cast<double>(o[0]) * o[0] + static_cast<double>(o[1]) * o[1] + static_cast<double>(o[2]) * o[2];
    const int64_t d = static_cast<int64_t>(std::sqrt(sum));
    // d is split by pitch into a horizontal part a and a vertical part b, and a is split by
    // heading into x and z; each product is shifted down by 14.
    const int64_t a = (d * cosine_of(pitch)) >> 14;
    const int64_t b = (d * sine_of(pitch)) >> 14;
    const int64_t px = old_x + ((a * sine_of(heading)) >> 14);
    const int64_t py = old_y - b;
    const int64_t pz = old_z + ((a * cosine_of(heading)) >> 14);
    return px > target_x_ft - 30 && px < target_x_ft + 30 && py > target_y_ft - 30 && py < target_y_ft + 30 &&
                   pz > target_z_ft - 30 && pz < target_z_ft + 30
               ? 1
               : 0;
}

namespace {

// The first slot whose tick is 0, else the one with the smallest tick (lowest index first).
void put_in_table(PointSlot& table, int32_t x, int32_t y, int32_t z)
{
    int slot = first_free_slot(table.tick);
    if (slot < 0) {
        slot = 0;
        for (int i = 1; i < PROJECTILE_SLOTS; ++i) {
            if (table.tick[i] < table.tick[slot]) {
                slot = i;
            }
        }
    }
    table.tick[slot] = game_ticks;
    table.x[slot] = x;
    table.y[slot] = y;
    table.z[slot] = z;
}

// The impact's own explosion: only into a free slot.
void explosion_in_free_slot(int32_t x, int32_t y, int32_t z)
{
    // Unlike add_explosion, a full table drops this explosion rather than replacing the oldest.
    const int slot = first_free_slot(explosion_slots.tick);
    if (slot < 0) {
        return;
    }
    explosion_slots.tick[slot] = game_ticks;
    explosion_slots.x[slot] = x;
    explosion_slots.y[slot] = y;
    explosion_slots.z[slot] = z;
}

bool single_object_code(int32_t code)
{
    return code == '?' || code == '@' || code == 'Y' || code == ']' || code == 'Z';
}

// Objects an impact can destroy in a cell of this code (0 for codes that hold none).
int32_t objects_tested(int32_t code)
{
    if (single_object_code(code)) {
        return 1;
    }
    switch (code) {
    case 'M': return 5;
    case 'T':
    case '[':
    case 'S': return 6;
    case 'O':
    case 'Q':
    case 'W':
    case 'X':
    case 'R':
    case 'V': return 2;
    case 'P': return 4;
    case 'U': return 8;
    default: return 0;
    }
}

}   // namespace

void add_smoke_puff(int32_t x, int32_t y, int32_t z) { put_in_table(smoke_slots, x, y, z); }

void add_explosion(int32_t x, int32_t y, int32_t z) { put_in_table(explosion_slots, x, y, z); }

void rebuild_ground_threats()
{
    ground_threat_count = 0;
    for (int32_t cx = 0; cx < MAP_CELLS; ++cx) {
        for (int32_t r = 0; r < MAP_CELLS; ++r) {
            // Cells are read column by column; example: cx 3, r 2 give 256 + 6 + 1,020 = 1,282.
            const int32_t offset = 256 + 2 * cx + 510 * r;
            const int32_t code = world_map[offset];
            // Only Y, ] and O cells count, and only while bit 0 of their destroyed byte is clear.
            if ((code != 'Y' && code != ']' && code != 'O') || (world_map[destroyed_bits_offset(offset)] & 1) != 0) {
                continue;
            }
            // A full list ends the scan, so the cells after it are left out until the next
            // rebuild.
            if (ground_threat_count >= MAX_GROUND_THREATS) {
                return;
            }
            GroundThreat& threat = ground_threats[ground_threat_count++];
            map_offset_to_xz(offset, &threat.x, &threat.z);
            threat.kind = code == 'Y' ? THREAT_SAM_SITE : THREAT_RADAR_SITE;
        }
    }
}

void apply_ground_impact(int32_t old_x, int32_t old_y, int32_t old_z, int32_t new_x, int32_t new_y, int32_t new_z,
                         int32_t chance, int32_t scoring, int32_t fired_by)
{
    // A level move would divide by zero, so 1 is used instead.
    double dy = static_cast<double>(old_y) - new_y;
    if (dy == 0) {
        dy = 1;
    }
    // The point where the segment from new to old reaches y = 0; example: old (0, −100, 0) and new
    // (100, 100, 0) give fx = 100 + (−100)(−100)/(−200) = 50.
    const double fx = new_x + (static_cast<double>(old_x) - new_x) * (-static_cast<double>(new_y)) / dy;
    const double fz = new_z + (static_cast<double>(old_z) - new_z) * (-static_cast<double>(new_y)) / dy;
    // An impact point off the map explodes at the projectile and destroys nothing.
    constexpr double MAP_LIMIT = static_cast<double>(MAP_CELLS) * MAP_CELL_FEET;
    int32_t code = 0;
    int32_t ix = 0, iz = 0, offset = 0;
    if (fx > -MAP_CELL_FEET && fx < MAP_LIMIT && fz > -MAP_CELL_FEET && fz < MAP_LIMIT) {
        ix = static_cast<int32_t>(fx);
        iz = static_cast<int32_t>(fz);
        offset = cell_offset_of(ix, iz);
        // world_map is read only for offsets in 256..64,768; any other offset also leaves code at
        // 0.
        if (offset >= 256 && offset <= 64768) {
            code = world_map[offset];
        }
    }
    // Every code below 32, including 0, explodes at the projectile's new position with nothing
    // destroyed.
    if (code < 32) {
        play_sound_at_position(new_x, new_y, new_z);
        explosion_in_free_slot(new_x, new_y, new_z);
        return;
    }
    play_sound_at_position(ix, 0, iz);
    explosion_in_free_slot(ix, 0, iz);
    // The roll is 1..100, so chance acts as a percentage: 100 always goes on and 0 never does.
    if (game_rand() % 100 + 1 > chance) {
        return;
    }
    // The position within the cell, measured from 4,096 ft along each axis, to compare with the
    // object boxes below.
    const int32_t lx = ix % MAP_CELL_FEET - 4096;
    const int32_t lz = iz % MAP_CELL_FEET - 4096;
    const bool wingman_alive = ai_aircraft[0].active != 0 || ai_aircraft[1].active != 0;
    // Because && stops early, the second roll is drawn only for impacts on the mission target
    // cell, which shifts the later random sequence.
    const bool praise = offset == mission_target_cell && game_rand() % 100 + 1 < 50 && wingman_alive && fired_by != 0;
    const int32_t count = objects_tested(code);
    const int32_t type = target_type_of_code(code);
    if (count == 0 || type < 0) {
        return;
    }
    int32_t cell_x, cell_z;
    map_offset_to_xz(offset, &cell_x, &cell_z);
    const int32_t bits_offset = destroyed_bits_offset(offset);
    // The cell of the last waypoint; the count checks keep the array read in range.
    const bool home_base = waypoint_count > 0 && waypoint_count <= MAX_WAYPOINTS &&
                           cell_offset_of(waypoint_x[waypoint_count - 1], waypoint_z[waypoint_count - 1]) == offset;
    for (int32_t k = 0; k < count; ++k) {
        const TargetObject& o = TARGET_OBJECT_LAYOUT[type][k];
        const bool single = single_object_code(code);
        // A single-object cell marks its one object with the whole byte; other cells use bit k for
        // object k, and marked objects are skipped.
        if (single ? world_map[bits_offset] != 0 : (world_map[bits_offset] & (1u << k)) != 0) {
            continue;
        }
        if (!(o.x_offset + o.x_min < lx && lx < o.x_offset + o.x_max && o.z_offset + o.z_min < lz &&
              lz < o.z_offset + o.z_max)) {
            continue;
        }
        add_smoke_puff(ix, 0, iz);
        world_map[bits_offset] = single ? 1 : static_cast<uint8_t>(world_map[bits_offset] | (1u << k));
        // Destroying the object at the radar target's position drops the lock.
        if (target_x == cell_x + o.x_offset && target_z == cell_z + o.z_offset) {
            target_locked = 0;
        }
        if (code == 'M' && home_base && wingman_alive) {
            request_radio_message(RADIO_WHOSE_SIDE);
        } else if (praise) {
            request_radio_message(RADIO_ON_THE_MONEY);
        }
        // Points are given only when scoring is 1: 500 per object on the mission target cell, else
        // 200 for ? and @ and 100 for the rest.
        if (scoring == 1) {
            ground_kills += 1;
            if (offset == mission_target_cell) {
                target_points += 500;
            } else {
                ground_points += (code == '?' || code == '@') ? 200 : 100;
            }
        }
        // These codes stop at the first object destroyed; multi-object codes go on, so one impact
        // can destroy every object whose box holds the point.
        if (code == '?' || code == '@' || code == ']' || code == 'Z') {
            return;
        }
        if (code == 'Y') {
            if (sam_missile.launch_tick != 0 && sam_launch_cell == offset) {
                sam_missile.active = 0;
                sam_missile.launch_tick = 0;
                sam_site_near = 0;
                sam_site_hit = 1;
                sam_in_flight = 1;
            }
            rebuild_ground_threats();
            return;
        }
        // Object 0 is bit 0, the bit rebuild_ground_threats reads, so only its loss removes an O
        // site from the list.
        if (code == 'O' && k == 0) {
            rebuild_ground_threats();
        }
    }
}
