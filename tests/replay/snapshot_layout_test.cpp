// The snapshot layout: every field at its byte offset in the file bytes, and back.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/sound_logic.h"
#include "replay/flight_recorder.h"
#include "replay/replay_state.h"

namespace {

// A field of the layout: its byte offset, element width and element count, and where it lies
// in the structure.
struct Field {
    // Field name used in failure messages; FIELD fills it with the stringised member.
    const char* name;
    // Byte offset of the first element in the encoded bytes, written out as a literal rather than
    // taken from the structure, so the test checks the encoding against fixed positions.
    size_t offset;
    // Bytes per element, taken from sizeof of the element type.
    int width;
    // Number of elements: 1 for a scalar, or the array length for an array member.
    int count;
    // Returns the address of the field's first element in the given snapshot; the test writes
    // sentinels through it.
    std::function<void*(FlightSnapshot&)> at;
};

// T is deduced from the member pointer, so an array member yields its array type. For example, a
// member declared int16_t[16] gives width 2 and count 32 / 2 = 16.
template <class T>
Field field(const char* name, size_t offset, T FlightSnapshot::*member)
{
    using Element = std::remove_all_extents_t<T>;
    // The member pointer is captured by value, so the returned Field stays usable after this call
    // ends.
    return Field{name, offset, static_cast<int>(sizeof(Element)), static_cast<int>(sizeof(T) / sizeof(Element)),
                 [member](FlightSnapshot& s) -> void* { return &(s.*member); }};
}
// The stringised member becomes the name, so failure messages spell the member as the structure
// does.
#define FIELD(name, offset, member) field(#member, offset, &FlightSnapshot::member)

// Builds the descriptors in a fixed order. Both loops in the test walk this list in that same
// order, so each element gets the same running number when written and when checked.
std::vector<Field> snapshot_fields()
{
    std::vector<Field> f = {
        FIELD(tick, 0, tick), FIELD(view, 4, view), FIELD(look_pitch, 8, look_pitch),
        FIELD(look_yaw, 10, look_yaw), FIELD(camera_x, 12, camera_x), FIELD(camera_y, 16, camera_y),
        FIELD(camera_z, 20, camera_z), FIELD(sound_log, 24, sound_log),
        FIELD(explosion_b_x, 152, explosion_b_x), FIELD(explosion_a_x, 156, explosion_a_x),
        FIELD(explosion_b_y, 160, explosion_b_y), FIELD(explosion_a_y, 164, explosion_a_y),
        FIELD(explosion_b_z, 168, explosion_b_z), FIELD(explosion_a_z, 172, explosion_a_z),
        FIELD(radio_id, 176, radio_id), FIELD(engine_pitch, 180, engine_pitch),
        FIELD(locked_aircraft, 184, locked_aircraft), FIELD(sam_tick, 188, sam_tick), FIELD(sam_x, 192, sam_x),
        FIELD(sam_y, 196, sam_y), FIELD(sam_z, 200, sam_z), FIELD(sam_pitch, 204, sam_pitch),
        FIELD(sam_heading, 206, sam_heading), FIELD(explosion_tick, 208, explosion_tick),
        FIELD(smoke_tick, 272, smoke_tick), FIELD(explosion_x, 336, explosion_x),
        FIELD(explosion_y, 400, explosion_y), FIELD(explosion_z, 464, explosion_z), FIELD(smoke_x, 528, smoke_x),
        FIELD(smoke_y, 592, smoke_y), FIELD(smoke_z, 656, smoke_z), FIELD(puff_tick, 720, puff_tick),
        FIELD(puff_colour, 2768, puff_colour), FIELD(puff_x, 3280, puff_x), FIELD(puff_y, 5328, puff_y),
        FIELD(puff_z, 7376, puff_z), FIELD(gear, 9424, gear), FIELD(afterburner, 9428, afterburner),
        FIELD(bomb_tick, 9432, bomb_tick), FIELD(gun_tick, 9496, gun_tick), FIELD(rocket_tick, 9560, rocket_tick),
        FIELD(missile_tick, 9624, missile_tick), FIELD(chaff_tick, 9688, chaff_tick),
        FIELD(flare_tick, 9752, flare_tick), FIELD(player_x, 9816, player_x), FIELD(player_y, 9820, player_y),
        FIELD(player_z, 9824, player_z), FIELD(bomb_x, 9828, bomb_x), FIELD(bomb_y, 9892, bomb_y),
        FIELD(bomb_z, 9956, bomb_z), FIELD(gun_x, 10020, gun_x), FIELD(gun_y, 10084, gun_y),
        FIELD(gun_z, 10148, gun_z), FIELD(rocket_x, 10212, rocket_x), FIELD(rocket_y, 10276, rocket_y),
        FIELD(rocket_z, 10340, rocket_z), FIELD(missile_x, 10404, missile_x), FIELD(missile_y, 10468, missile_y),
        FIELD(missile_z, 10532, missile_z), FIELD(chaff_x, 10596, chaff_x), FIELD(chaff_y, 10660, chaff_y),
        FIELD(chaff_z, 10724, chaff_z), FIELD(flare_x, 10788, flare_x), FIELD(flare_y, 10852, flare_y),
        FIELD(flare_z, 10916, flare_z), FIELD(player_pitch, 10980, player_pitch),
        FIELD(player_roll, 10982, player_roll), FIELD(player_heading, 10984, player_heading),
        FIELD(rocket_pitch, 10986, rocket_pitch), FIELD(rocket_heading, 11018, rocket_heading),
        FIELD(missile_pitch, 11050, missile_pitch), FIELD(missile_heading, 11082, missile_heading),
        FIELD(player_roll_wrapped, 11120, player_roll_wrapped),
    };
    // The five aircraft, 60 bytes each from 11,136.
    struct AircraftField {
        // Offsets in this struct are relative to the start of one 60-byte aircraft record. Every
        // aircraft field is a scalar, so there is no count.
        const char* name;
        size_t offset;
        int width;
        std::function<void*(SnapshotAircraft&)> at;
    };
    // Bytes 26 and 27 of each record appear in no entry; they are the 2 reserved bytes per
    // aircraft that the final total allows for.
    const AircraftField aircraft_fields[] = {
        {"active", 0, 4, [](SnapshotAircraft& a) -> void* { return &a.active; }},
        {"low", 4, 4, [](SnapshotAircraft& a) -> void* { return &a.low; }},
        {"afterburner", 8, 4, [](SnapshotAircraft& a) -> void* { return &a.afterburner; }},
        {"roll_wrapped", 12, 4, [](SnapshotAircraft& a) -> void* { return &a.roll_wrapped; }},
        {"pitch", 16, 2, [](SnapshotAircraft& a) -> void* { return &a.pitch; }},
        {"roll", 18, 2, [](SnapshotAircraft& a) -> void* { return &a.roll; }},
        {"heading", 20, 2, [](SnapshotAircraft& a) -> void* { return &a.heading; }},
        {"missile_pitch", 22, 2, [](SnapshotAircraft& a) -> void* { return &a.missile_pitch; }},
        {"missile_heading", 24, 2, [](SnapshotAircraft& a) -> void* { return &a.missile_heading; }},
        {"x", 28, 4, [](SnapshotAircraft& a) -> void* { return &a.x; }},
        {"y", 32, 4, [](SnapshotAircraft& a) -> void* { return &a.y; }},
        {"z", 36, 4, [](SnapshotAircraft& a) -> void* { return &a.z; }},
        {"missile_x", 40, 4, [](SnapshotAircraft& a) -> void* { return &a.missile_x; }},
        {"missile_y", 44, 4, [](SnapshotAircraft& a) -> void* { return &a.missile_y; }},
        {"missile_z", 48, 4, [](SnapshotAircraft& a) -> void* { return &a.missile_z; }},
        {"missile_tick", 52, 4, [](SnapshotAircraft& a) -> void* { return &a.missile_tick; }},
        {"hit_tick", 56, 4, [](SnapshotAircraft& a) -> void* { return &a.hit_tick; }},
    };
    // Expands each aircraft field once per record. For example, aircraft 2's x lies at 11136 + 60
    // * 2 + 28 = 11284.
    for (int k = 0; k < SNAPSHOT_AIRCRAFT; ++k) {
        for (const AircraftField& a : aircraft_fields) {
            // Copies the accessor out of the local array, so the new lambda does not refer to the
            // array after this function returns.
            auto at = a.at;
            f.push_back(Field{a.name, 11136 + 60 * static_cast<size_t>(k) + a.offset, a.width, 1,
                              [at, k](FlightSnapshot& s) { return at(s.aircraft[k]); }});
        }
    }
    return f;
}

// A value whose bytes differ from those of every other element: the element's running number
// in the high bits, a marker in the low byte.
uint32_t sentinel(uint32_t element) { return 0x80000000u | (element << 8) | 0xA5u; }

}  // namespace

TEST(SnapshotLayout, EveryFieldLiesAtItsOffsetAndComesBackUnchanged)
{
    static FlightSnapshot original, decoded;
    // Zeroing sets every byte that no field covers, so the reserved bytes start at a known value.
    std::memset(&original, 0, sizeof original);
    const std::vector<Field> fields = snapshot_fields();
    uint32_t element = 1;
    for (const Field& f : fields) {
        auto* base = static_cast<uint8_t*>(f.at(original));
        // The element number advances for every array element across all fields, so no two
        // elements share a sentinel.
        for (int i = 0; i < f.count; ++i, ++element) {
            const uint32_t v = sentinel(element);
            std::memcpy(base + static_cast<size_t>(i) * f.width, &v, static_cast<size_t>(f.width));
        }
    }
    // Reserved bytes travel too.
    original.reserved_124[27] = 0x3C;
    // Marks one reserved byte at each reserved range (offset 151 and offset 11124), to show that
    // encoding carries bytes no field names.
    original.reserved_11124[0] = 0x3D;

    static uint8_t bytes[SNAPSHOT_BYTES];
    encode_snapshot(original, bytes);
    // Restarting at 1 rebuilds the same sentinels in the same order as the writing loop.
    element = 1;
    size_t covered = 0;
    for (const Field& f : fields) {
        for (int i = 0; i < f.count; ++i, ++element) {
            const uint32_t v = sentinel(element);
            const size_t at = f.offset + static_cast<size_t>(i) * f.width;
            for (int b = 0; b < f.width; ++b) {
                // Byte b of the element must hold bits 8b to 8b+7 of the sentinel, so the file
                // stores each value low byte first.
                ASSERT_EQ(bytes[at + b], static_cast<uint8_t>(v >> (8 * b))) << f.name << "[" << i << "] byte " << b;
            }
        }
        // Sums the bytes of every listed field. A field given the wrong width or count would
        // change this total, so the check below catches it.
        covered += static_cast<size_t>(f.width) * f.count;
    }
    EXPECT_EQ(bytes[124 + 27], 0x3C);
    EXPECT_EQ(bytes[11124], 0x3D);
    // Everything but the 48 reserved bytes (28 + 6 + 12 + 2 in each of the five aircraft).
    EXPECT_EQ(covered, static_cast<size_t>(SNAPSHOT_BYTES - 28 - 6 - 12 - 2 * 5));

    std::memset(&decoded, 0xEE, sizeof decoded);
    decode_snapshot(bytes, decoded);
    EXPECT_EQ(std::memcmp(&decoded, &original, sizeof original), 0);
}
