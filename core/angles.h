// Binary angles and the fixed-point trigonometric tables.
//
// Every angle is a signed 16-bit binary angle: 65,536 units make a full turn, 16,384 = 90°,
// and arithmetic wraps modulo 65,536. Sines and cosines are Q14 (16,384 = 1.0); a product of
// two Q14 values is shifted right by 14 to return to Q14. All sines and cosines of the program
// come from sine_of / cosine_of, and all inverse angles from angle_of, so that results agree
// to the last bit wherever the same angle is used.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t TRIG_TABLE_SIZE = 1025;
constexpr int32_t ARCTANGENT_TABLE_SIZE = 8193;

// Entry i = 16,384 × sin((i − 512) × 360° / 1,024), truncated toward zero (with the few
// entries that are stored one unit further from zero).
extern const std::array<int16_t, TRIG_TABLE_SIZE> SINE_TABLE;
// The same with cos.
extern const std::array<int16_t, TRIG_TABLE_SIZE> COSINE_TABLE;
// Entry i = (32,768 / π) × atan(i / 8,192), truncated toward zero; entry 8,192 = 8,192.
extern const std::array<int16_t, ARCTANGENT_TABLE_SIZE> ARCTANGENT_TABLE;

// Interpolates a 1,025-entry table at a binary angle. The angle is taken modulo 65,536 as a
// signed 16-bit value a; q = a / 64 and f = a − 64q (both truncating toward zero), so for a
// negative angle the step is taken backward from entry 512 + q along the slope above it.
inline int32_t interpolate_trig_table(const std::array<int16_t, TRIG_TABLE_SIZE>& table, int32_t angle)
{
    const int32_t a = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(angle)));
    const int32_t q = a / 64;
    const int32_t f = a - 64 * q;
    const int32_t i = 512 + q;
    return table[i] + ((table[i + 1] - table[i]) * f) / 64;
}

// Q14 sine of a binary angle.
inline int32_t sine_of(int32_t angle) { return interpolate_trig_table(SINE_TABLE, angle); }
// Q14 cosine of a binary angle.
inline int32_t cosine_of(int32_t angle) { return interpolate_trig_table(COSINE_TABLE, angle); }

// The binary angle whose sine goes with a and whose cosine goes with b (atan2(a, b)); the low
// 16 bits of the result are the angle (angle_of(0, −5) gives 32,768).
int32_t angle_of(int32_t a, int32_t b);

// An angle, or any sum of angles, wrapped to its signed 16-bit binary angle.
inline int16_t wrap16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v))); }
