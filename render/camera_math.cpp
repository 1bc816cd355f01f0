#include "render/camera_math.h"

#include <cmath>

#include "core/angles.h"

AttitudeScratch attitude_scratch;

namespace {

constexpr double Q28 = 268435456.0;              // 2^28
constexpr double RADIANS_TO_ANGLE = 10430.379;   // 32,768 / π

int32_t q14(int32_t a, int32_t b) { return (a * b) >> 14; }

// A binary angle from radians, truncated toward zero and wrapped to 16 bits.
int16_t angle_from_radians(double radians)
{
    const int64_t units = static_cast<int64_t>(radians * RADIANS_TO_ANGLE);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(units)));
}

double clamp_unit(double v) { return v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v); }

// The angle whose sine is the ratio s (when it is small enough for asin to be precise) or
// whose cosine is c: asin(s) folded to the far half when far < 0, otherwise acos(c) with the
// sign of s.
int16_t angle_from_pair(double s, double c, int32_t far_component, int32_t sign_component)
{
    if (s > -0.707 && s < 0.707) {
        int16_t a = angle_from_radians(std::asin(s));
        if (far_component < 0) {
            a = wrap16(-32768 - a);
        }
        return a;
    }
    int16_t a = angle_from_radians(std::acos(clamp_unit(c)));
    if (sign_component < 0) {
        a = wrap16(-a);
    }
    return a;
}

}   // namespace

RotationRows rotation_rows(int32_t sh, int32_t ch, int32_t sp, int32_t cp, int32_t sr, int32_t cr)
{
    const int32_t sp_sr = q14(sr, sp);
    const int32_t sp_cr = q14(cr, sp);
    RotationRows m;
    m.right[0] = q14(cr, ch) + q14(sh, sp_sr);
    m.right[1] = q14(sr, cp);
    m.right[2] = q14(-cr, sh) + q14(sp_sr, ch);
    m.down[0] = q14(-sr, ch) + q14(sh, sp_cr);
    m.down[1] = q14(cr, cp);
    m.down[2] = q14(-sr, -sh) + q14(sp_cr, ch);
    m.forward[0] = q14(cp, sh);
    m.forward[1] = -sp;
    m.forward[2] = q14(cp, ch);
    return m;
}

RotationRows rotation_rows_of_angles(int32_t heading, int32_t pitch, int32_t roll)
{
    return rotation_rows(sine_of(heading), cosine_of(heading), sine_of(pitch), cosine_of(pitch), sine_of(roll),
                         cosine_of(roll));
}

RotationRows combine_rotations(const RotationRows& a, const RotationRows& b)
{
    const int32_t* a_rows[3] = {a.right, a.down, a.forward};
    RotationRows c;
    int32_t* c_rows[3] = {c.right, c.down, c.forward};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            const int64_t sum = int64_t(a_rows[r][0]) * b.right[k] + int64_t(a_rows[r][1]) * b.down[k] +
                                int64_t(a_rows[r][2]) * b.forward[k];
            c_rows[r][k] = static_cast<int32_t>(sum);
        }
    }
    return c;
}

void matrix_to_angles()
{
    AttitudeScratch& s = attitude_scratch;
    const RotationRows& m = s.matrix;

    double fy = m.forward[1];
    fy = fy < -Q28 ? -Q28 : (fy > Q28 ? Q28 : fy);
    s.pitch = angle_from_radians(std::asin(-fy / Q28));

    // The table cosine of the pitch; 0.0 (never −0.0) when the table holds 0.
    const double cp = cosine_of(s.pitch) / 16384.0 + 0.0;
    if (cp == 0.0) {
        // Straight up or down: heading and roll turn about the same axis. Roll 0 and the
        // heading of the right row, (cos h, 0, −sin h), describe the same rotation.
        s.roll = 0;
        s.heading = wrap16(angle_of(-m.right[2], m.right[0]));
    } else {
        s.roll = angle_from_pair(m.right[1] / Q28 / cp, m.down[1] / Q28 / cp, m.down[1], m.right[1]);
        s.heading = angle_from_pair(m.forward[0] / Q28 / cp, m.forward[2] / Q28 / cp, m.forward[2], m.forward[0]);
    }
    s.sin_heading = sine_of(s.heading);
    s.cos_heading = cosine_of(s.heading);
    s.sin_pitch = sine_of(s.pitch);
    s.cos_pitch = cosine_of(s.pitch);
    s.sin_roll = sine_of(s.roll);
    s.cos_roll = cosine_of(s.roll);
}

void reset_attitude_scratch() { attitude_scratch = AttitudeScratch{}; }
