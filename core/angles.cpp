// The trigonometric tables, generated at compile time from their defining rule, and angle_of.
//
// The tables are computed in double precision with the angle reduced exactly (in whole table
// steps) into the first octant, where short power series are accurate to about 1e-16. The
// nearest table value to an integer boundary lies about 2e-5 away from it, so every truncated
// entry is exact. A few entries are stored one unit further from zero than truncation gives
// (values every part of the program agrees on); those are set afterwards, and the compiler
// checks that each really lies one unit beyond the truncated value.
#include "core/angles.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double PI = 3.14159265358979323846264338327950288;

// sin x for |x| <= π/4.
constexpr double sine_series(double x)
{
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n < 16; ++n) {
        term *= -x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

// cos x for |x| <= π/4.
constexpr double cosine_series(double x)
{
    const double x2 = x * x;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n < 16; ++n) {
        term *= -x2 / static_cast<double>((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

// sin(k × 2π / 1,024), reduced exactly by whole steps.
constexpr double sine_of_steps(int k)
{
    k = ((k % 1024) + 1024) % 1024;
    bool negative = false;
    if (k >= 512) {   // sin(x + π) = −sin x
        k -= 512;
        negative = true;
    }
    if (k > 256) k = 512 - k;   // sin(π − x) = sin x
    const double v = k <= 128 ? sine_series(k * PI / 512.0) : cosine_series((256 - k) * PI / 512.0);
    return negative ? -v : v;
}

// atan y for |y| <= tan(π/8) + a little, summed until a term no longer changes the sum (at
// most 24 terms there: few enough for every compiler's limit on constant evaluation).
constexpr double arctangent_series(double y)
{
    const double y2 = y * y;
    double power = y;
    double sum = y;
    for (int n = 1; n < 48; ++n) {
        power *= -y2;
        const double next = sum + power / static_cast<double>(2 * n + 1);
        if (next == sum) break;
        sum = next;
    }
    return sum;
}

constexpr int16_t truncate_q14(double v) { return static_cast<int16_t>(static_cast<int32_t>(v)); }

struct TableException {
    int index;
    int16_t value;
};

constexpr TableException SINE_EXCEPTIONS[] = {{216, -15893}, {296, -15893}, {728, 15893}, {808, 15893}};
constexpr TableException COSINE_EXCEPTIONS[] = {{40, -15893}, {984, -15893}, {472, 15893}, {552, 15893}};
constexpr TableException ARCTANGENT_EXCEPTIONS[] = {{5914, 6522}, {6218, 6772}, {7290, 7585}};

// Applies the stored exceptions; fails constant evaluation unless each one lies exactly one
// unit further from zero than the generated entry.
template <std::size_t N, std::size_t M>
constexpr void apply_exceptions(std::array<int16_t, N>& table, const TableException (&list)[M])
{
    for (const TableException& e : list) {
        const int expected = table[e.index] + (e.value < 0 ? -1 : 1);
        if (expected != e.value) throw "table exception is not one unit beyond truncation";
        table[e.index] = e.value;
    }
}

constexpr std::array<int16_t, TRIG_TABLE_SIZE> make_sine_table()
{
    std::array<int16_t, TRIG_TABLE_SIZE> t{};
    for (int i = 0; i < TRIG_TABLE_SIZE; ++i) t[i] = truncate_q14(16384.0 * sine_of_steps(i - 512));
    apply_exceptions(t, SINE_EXCEPTIONS);
    return t;
}

constexpr std::array<int16_t, TRIG_TABLE_SIZE> make_cosine_table()
{
    std::array<int16_t, TRIG_TABLE_SIZE> t{};
    for (int i = 0; i < TRIG_TABLE_SIZE; ++i) t[i] = truncate_q14(16384.0 * sine_of_steps(i - 512 + 256));
    apply_exceptions(t, COSINE_EXCEPTIONS);
    return t;
}

constexpr std::array<int16_t, ARCTANGENT_TABLE_SIZE> make_arctangent_table()
{
    std::array<int16_t, ARCTANGENT_TABLE_SIZE> t{};
    constexpr double scale = 32768.0 / PI;
    for (int i = 0; i < ARCTANGENT_TABLE_SIZE; ++i) {
        double v;
        if (i <= 3393) {   // i / 8,192 <= tan(π/8)
            v = scale * arctangent_series(i / 8192.0);
        } else {   // atan x = π/4 + atan((x − 1) / (x + 1))
            v = 8192.0 + scale * arctangent_series(static_cast<double>(i - 8192) / static_cast<double>(i + 8192));
        }
        t[i] = static_cast<int16_t>(static_cast<int32_t>(v));
    }
    apply_exceptions(t, ARCTANGENT_EXCEPTIONS);
    return t;
}

}   // namespace

constexpr std::array<int16_t, TRIG_TABLE_SIZE> SINE_TABLE = make_sine_table();
constexpr std::array<int16_t, TRIG_TABLE_SIZE> COSINE_TABLE = make_cosine_table();
constexpr std::array<int16_t, ARCTANGENT_TABLE_SIZE> ARCTANGENT_TABLE = make_arctangent_table();

int32_t angle_of(int32_t a, int32_t b)
{
    const int64_t abs_a = std::llabs(static_cast<int64_t>(a));
    const int64_t abs_b = std::llabs(static_cast<int64_t>(b));
    // Large arguments: floating point with the single-precision value of 32,768 / π.
    if (abs_a > 262143 || abs_b > 262143) {
        return static_cast<int32_t>(std::atan2(static_cast<double>(a), static_cast<double>(b)) * 10430.37890625);
    }
    const bool steep = abs_b > abs_a;   // |angle from the b axis| below 45°
    int64_t r = 0;
    if (steep) {
        r = std::llabs((static_cast<int64_t>(a) * 8192) / b);
    } else if (a != 0) {
        r = std::llabs((static_cast<int64_t>(b) * 8192) / a);
    }
    const int32_t t = ARCTANGENT_TABLE[static_cast<std::size_t>(r)];
    int32_t angle;
    if (steep) {
        angle = b >= 0 ? t : 32768 - t;
    } else {
        angle = b >= 0 ? 16384 - t : 16384 + t;
    }
    return a < 0 ? -angle : angle;
}
