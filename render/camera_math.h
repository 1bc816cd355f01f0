// Rotation rows from attitude terms, and the way back from a combined rotation to three
// angles: shared by both flight models, the camera and the replay camera.
#pragma once

#include <cstdint>

// The right, down and forward rows of a rotation (x east, y down, z north).
struct RotationRows {
    int32_t right[3];
    int32_t down[3];
    int32_t forward[3];
};

// Rows in Q14 from the six Q14 attitude terms; every product of two terms is shifted right
// by 14 before it is used further.
RotationRows rotation_rows(int32_t sin_h, int32_t cos_h, int32_t sin_p, int32_t cos_p, int32_t sin_r, int32_t cos_r);
// The same from three binary angles (terms from sine_of / cosine_of).
RotationRows rotation_rows_of_angles(int32_t heading, int32_t pitch, int32_t roll);
// a × b: each row of the result is a's row applied to b's rows (a.right.x · b.right +
// a.right.y · b.down + a.right.z · b.forward, ...). Q14 × Q14 gives Q28.
RotationRows combine_rotations(const RotationRows& a, const RotationRows& b);

// The scratch matrix that callers fill (Q28, 2^28 = 1.0) before matrix_to_angles, and the
// angles and Q14 terms it leaves.
struct AttitudeScratch {
    RotationRows matrix;
    int16_t heading;
    int16_t pitch;
    int16_t roll;
    int32_t sin_heading, cos_heading;
    int32_t sin_pitch, cos_pitch;
    int32_t sin_roll, cos_roll;
};
extern AttitudeScratch attitude_scratch;

// Turns attitude_scratch.matrix into heading, pitch and roll and their six Q14 terms. At a
// pitch of exactly ±90° (the table cosine is 0) the roll is 0 and the heading comes from
// the right row, which gives back the same rotation.
void matrix_to_angles();

// Clears the scratch record (tests).
void reset_attitude_scratch();
