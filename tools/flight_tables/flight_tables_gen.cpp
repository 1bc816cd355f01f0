// Generates the drag and lift tables of the flight models (DRAG_TABLE, LIFT_TABLE) from their
// anchor rows and columns, checks them, and writes them as C++ source.
//
//   flight_tables_gen OUTPUT.cpp      generate, check, write the source file
//   flight_tables_gen --compare FILE  generate, check, and fail when FILE differs
//   flight_tables_gen --dump drag|lift [BAND]
//                                     print the rows (all bands or one band) as text
//
// How the tables are filled in:
// 1. Each anchor band's row is interpolated over speed columns 0..250 through its anchor
//    columns with a monotone piecewise cubic (Fritsch–Carlson tangents): it passes through
//    every anchor, never overshoots between two anchors, and keeps flat runs flat.
// 2. Bands between two anchor bands are linear blends of the two anchor rows.
// 3. The drag bucket between bands 10 and 20 is deepened so that the lowest drag of the whole
//    table, 2,932, lies at band 15 (no anchor row reaches it). The deepening is a monotone
//    stretch of the row's values below the slow-end level 5,214 toward a valley floor that
//    runs smoothly from the band-10 minimum through 2,932 at band 15 to the band-20 minimum;
//    a monotone map of the values keeps each row's single minimum where it was.
// 4. Values are rounded to the nearest whole unit, then every anchor and the shape rules are
//    checked; the tool writes nothing and fails when a check does not hold.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/flight_tables/flight_table_anchors.h"

namespace {

constexpr int BANDS = 90;
constexpr int COLUMNS = 251;
constexpr int LAST_COLUMN = COLUMNS - 1;

constexpr int32_t DRAG_SLOW_END = 5214;
constexpr int32_t DRAG_TOP = 65535;
constexpr int32_t DRAG_GLOBAL_MINIMUM = 2932;
constexpr int DRAG_BUCKET_BAND = 15;   // band of the deepest drag, between anchor bands 10 and 20
constexpr int32_t LIFT_HIGH_SPEED = 8;

using Row = std::array<double, COLUMNS>;
using Grid = std::vector<Row>;   // BANDS rows

int sign_of(double v) { return (v > 0) - (v < 0); }

// Monotone piecewise cubic through (xs, ys), evaluated at every column 0..250.
Row monotone_cubic_row(const std::vector<int>& xs, const std::vector<int32_t>& ys)
{
    const size_t n = xs.size();
    std::vector<double> h(n - 1), delta(n - 1), d(n);
    for (size_t k = 0; k + 1 < n; ++k) {
        h[k] = xs[k + 1] - xs[k];
        delta[k] = (ys[k + 1] - ys[k]) / h[k];
    }
    for (size_t k = 1; k + 1 < n; ++k) {
        if (delta[k - 1] * delta[k] <= 0) {
            d[k] = 0;   // a turning point or a flat run: the curve is level there
        } else {
            const double w1 = 2 * h[k] + h[k - 1];
            const double w2 = h[k] + 2 * h[k - 1];
            d[k] = (w1 + w2) / (w1 / delta[k - 1] + w2 / delta[k]);
        }
    }
    // End tangents: three-point estimate, held to the shape of the first/last interval.
    auto end_tangent = [](double h0, double h1, double d0, double d1) {
        double t = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
        if (sign_of(t) != sign_of(d0)) {
            t = 0;
        } else if (sign_of(d0) != sign_of(d1) && std::fabs(t) > 3 * std::fabs(d0)) {
            t = 3 * d0;
        }
        return t;
    };
    d[0] = end_tangent(h[0], h[1], delta[0], delta[1]);
    d[n - 1] = end_tangent(h[n - 2], h[n - 3], delta[n - 2], delta[n - 3]);

    Row row{};
    size_t k = 0;
    for (int x = 0; x < COLUMNS; ++x) {
        while (k + 2 < n && x > xs[k + 1]) {
            ++k;
        }
        if (x == xs[k]) {
            row[x] = ys[k];
            continue;
        }
        if (x == xs[k + 1]) {
            row[x] = ys[k + 1];
            continue;
        }
        const double t = (x - xs[k]) / h[k];
        const double t2 = t * t, t3 = t2 * t;
        row[x] = (2 * t3 - 3 * t2 + 1) * ys[k] + (t3 - 2 * t2 + t) * h[k] * d[k] + (-2 * t3 + 3 * t2) * ys[k + 1] +
                 (t3 - t2) * h[k] * d[k + 1];
    }
    return row;
}

// Anchor rows interpolated in speed, then blended linearly in band.
Grid interpolate(const std::vector<int>& columns, const std::vector<AnchorRow>& anchors)
{
    Grid grid(BANDS);
    std::vector<Row> anchor_rows;
    for (const AnchorRow& a : anchors) {
        anchor_rows.push_back(monotone_cubic_row(columns, a.values));
    }
    for (size_t i = 0; i + 1 < anchors.size(); ++i) {
        const int b0 = anchors[i].band, b1 = anchors[i + 1].band;
        for (int b = b0; b <= b1; ++b) {
            const double f = double(b - b0) / (b1 - b0);
            for (int s = 0; s < COLUMNS; ++s) {
                grid[b][s] = (1 - f) * anchor_rows[i][s] + f * anchor_rows[i + 1][s];
            }
        }
    }
    return grid;
}

double row_minimum(const Row& row) { return *std::min_element(row.begin(), row.end()); }

// The drag bucket between bands 10 and 20 bottoms out at 2,932 at band 15.
void deepen_drag_bucket(Grid& drag)
{
    const double floor_low = row_minimum(drag[10]);    // the band-10 anchor minimum
    const double floor_high = row_minimum(drag[20]);   // the band-20 anchor minimum
    for (int b = 11; b < 20; ++b) {
        // Valley floor: level at band 15, a quadratic on each side up to the anchor minima.
        double target;
        if (b <= DRAG_BUCKET_BAND) {
            const double u = double(DRAG_BUCKET_BAND - b) / (DRAG_BUCKET_BAND - 10);
            target = DRAG_GLOBAL_MINIMUM + (floor_low - DRAG_GLOBAL_MINIMUM) * u * u;
        } else {
            const double u = double(b - DRAG_BUCKET_BAND) / (20 - DRAG_BUCKET_BAND);
            target = DRAG_GLOBAL_MINIMUM + (floor_high - DRAG_GLOBAL_MINIMUM) * u * u;
        }
        const double lowest = row_minimum(drag[b]);
        const double stretch = (DRAG_SLOW_END - target) / (DRAG_SLOW_END - lowest);
        for (double& v : drag[b]) {
            if (v == lowest) {
                v = target;
            } else if (v < DRAG_SLOW_END) {
                // Held half a unit above the floor so that only the bottom itself rounds to it.
                v = std::max(DRAG_SLOW_END - (DRAG_SLOW_END - v) * stretch, target + 0.5);
            }
        }
    }
}

template <typename T>
std::vector<std::array<T, COLUMNS>> round_grid(const Grid& grid)
{
    std::vector<std::array<T, COLUMNS>> out(BANDS);
    for (int b = 0; b < BANDS; ++b) {
        for (int s = 0; s < COLUMNS; ++s) {
            out[b][s] = static_cast<T>(std::lround(grid[b][s]));
        }
    }
    return out;
}

using DragRows = std::vector<std::array<int32_t, COLUMNS>>;
using LiftRows = std::vector<std::array<uint8_t, COLUMNS>>;

int failures = 0;

void fail(const char* what, int band, int column, long value)
{
    std::fprintf(stderr, "flight_tables_gen: check failed: %s (band %d, column %d, value %ld)\n", what, band, column,
                 value);
    ++failures;
}

// Non-increasing up to the first minimum, non-decreasing after it: one valley. Returns the
// column of the first minimum, or -1 after reporting a second dip.
template <typename Array>
int check_single_minimum(const Array& row, int band, const char* what)
{
    int at = 0;
    for (int s = 1; s < COLUMNS; ++s) {
        if (row[s] < row[at]) {
            at = s;
        }
    }
    for (int s = 1; s <= at; ++s) {
        if (row[s] > row[s - 1]) {
            fail(what, band, s, row[s]);
            return -1;
        }
    }
    for (int s = at + 1; s < COLUMNS; ++s) {
        if (row[s] < row[s - 1]) {
            fail(what, band, s, row[s]);
            return -1;
        }
    }
    return at;
}

bool is_anchor(const std::vector<int>& columns, const std::vector<AnchorRow>& anchors, int b, int s)
{
    bool band = false, column = false;
    for (const AnchorRow& a : anchors) {
        band = band || a.band == b;
    }
    for (int c : columns) {
        column = column || c == s;
    }
    return band && column;
}

void check_drag(const DragRows& drag)
{
    for (const AnchorRow& a : DRAG_ANCHORS) {
        for (size_t i = 0; i < DRAG_COLUMNS.size(); ++i) {
            if (drag[a.band][DRAG_COLUMNS[i]] != a.values[i]) {
                fail("drag anchor", a.band, DRAG_COLUMNS[i], drag[a.band][DRAG_COLUMNS[i]]);
            }
        }
    }
    int32_t lowest = DRAG_TOP;
    int lowest_band = -1, lowest_column = -1;
    for (int b = 0; b < BANDS; ++b) {
        const auto& row = drag[b];
        for (int s = 0; s <= 20; ++s) {
            if (row[s] != DRAG_SLOW_END) {
                fail("drag is 5,214 at the slow end", b, s, row[s]);
            }
        }
        if (row[LAST_COLUMN] != DRAG_TOP) {
            fail("drag reaches 65,535 at column 250", b, LAST_COLUMN, row[LAST_COLUMN]);
        }
        for (int s = 0; s < COLUMNS; ++s) {
            if (row[s] < DRAG_GLOBAL_MINIMUM || row[s] > DRAG_TOP) {
                fail("drag within 2,932..65,535", b, s, row[s]);
            }
            if (row[s] < lowest) {
                lowest = row[s];
                lowest_band = b;
                lowest_column = s;
            }
        }
        check_single_minimum(row, b, "drag row has a single minimum");
    }
    if (lowest != DRAG_GLOBAL_MINIMUM) {
        fail("global drag minimum is 2,932", lowest_band, lowest_column, lowest);
    }
    int at_minimum = 0;
    for (int b = 0; b < BANDS; ++b) {
        for (int s = 0; s < COLUMNS; ++s) {
            if (drag[b][s] == DRAG_GLOBAL_MINIMUM) {
                ++at_minimum;
                if (is_anchor(DRAG_COLUMNS, DRAG_ANCHORS, b, s)) {
                    fail("global drag minimum lies at no anchor", b, s, drag[b][s]);
                }
            }
        }
    }
    if (at_minimum != 1) {
        fail("global drag minimum held by exactly one entry", lowest_band, lowest_column, at_minimum);
    }
}

void check_lift(const LiftRows& lift)
{
    for (const AnchorRow& a : LIFT_ANCHORS) {
        for (size_t i = 0; i < LIFT_COLUMNS.size(); ++i) {
            if (lift[a.band][LIFT_COLUMNS[i]] != a.values[i]) {
                fail("lift anchor", a.band, LIFT_COLUMNS[i], lift[a.band][LIFT_COLUMNS[i]]);
            }
        }
    }
    for (const auto& [band, maximum] : LIFT_BAND_MAXIMA) {
        const auto& row = lift[band];
        const int32_t top = *std::max_element(row.begin(), row.end());
        if (top != maximum) {
            fail("lift band maximum", band, -1, top);
        }
    }
    for (int b = 0; b < BANDS; ++b) {
        const auto& row = lift[b];
        for (int s = 0; s < COLUMNS; ++s) {
            if (row[s] > 72 || (b >= 70 && row[s] != 0)) {
                fail("lift within 0..72, and 0 from band 70", b, s, row[s]);
            }
        }
        for (int s = 0; s <= 10; ++s) {
            if (row[s] != 0) {
                fail("no lift at the slowest columns", b, s, row[s]);
            }
        }
        if (b <= 60 && row[LAST_COLUMN] != LIFT_HIGH_SPEED) {
            fail("lift falls back to 8 at column 250", b, LAST_COLUMN, row[LAST_COLUMN]);
        }
        // One peak: non-decreasing up to the first maximum, non-increasing after it.
        std::array<int32_t, COLUMNS> negated{};
        for (int s = 0; s < COLUMNS; ++s) {
            negated[s] = -int32_t(row[s]);
        }
        check_single_minimum(negated, b, "lift row has a single maximum");
    }
}

void write_table(std::string& out, const char* declaration, const auto& rows)
{
    out += declaration;
    out += " = {\n";
    char buf[32];
    for (int b = 0; b < BANDS; ++b) {
        std::snprintf(buf, sizeof buf, "    // band %d\n    {", b);
        out += buf;
        for (int s = 0; s < COLUMNS; ++s) {
            if (s > 0) {
                out += s % 12 == 0 ? ",\n     " : ", ";
            }
            std::snprintf(buf, sizeof buf, "%d", int(rows[b][s]));
            out += buf;
        }
        out += "},\n";
    }
    out += "};\n";
}

std::string render_source(const DragRows& drag, const LiftRows& lift)
{
    std::string out = "// GENERATED FILE: do not edit by hand.\n"
                      "// Made by tools/flight_tables (flight_tables_gen) from the anchor rows and columns of the\n"
                      "// drag and lift tables. To regenerate, from the source directory:\n"
                      "//   cmake --build BUILD --target flight_tables_gen\n"
                      "//   BUILD/tools/flight_tables/flight_tables_gen core/flight_tables_generated.cpp\n"
                      "// The generator lays the tables out twelve numbers to a line; the formatter leaves them so.\n"
                      "// clang-format off\n"
                      "#include \"core/flight_tables.h\"\n\n";
    write_table(out, "const int32_t DRAG_TABLE[FLIGHT_TABLE_BANDS][FLIGHT_TABLE_COLUMNS]", drag);
    out += "\n";
    write_table(out, "const uint8_t LIFT_TABLE[FLIGHT_TABLE_BANDS][FLIGHT_TABLE_COLUMNS]", lift);
    return out;
}

bool read_file(const char* path, std::string& text)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        return false;
    }
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
    }
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

int usage()
{
    std::fprintf(stderr, "usage: flight_tables_gen OUTPUT.cpp\n"
                         "       flight_tables_gen --compare FILE\n"
                         "       flight_tables_gen --dump drag|lift [BAND]\n");
    return 2;
}

}   // namespace

int main(int argc, char** argv)
{
    Grid drag_grid = interpolate(DRAG_COLUMNS, DRAG_ANCHORS);
    deepen_drag_bucket(drag_grid);
    const DragRows drag = round_grid<int32_t>(drag_grid);
    const LiftRows lift = round_grid<uint8_t>(interpolate(LIFT_COLUMNS, LIFT_ANCHORS));

    if (argc >= 3 && std::strcmp(argv[1], "--dump") == 0) {
        const bool is_drag = std::strcmp(argv[2], "drag") == 0;
        if (!is_drag && std::strcmp(argv[2], "lift") != 0) {
            return usage();
        }
        int first = 0, last = BANDS - 1;
        if (argc >= 4) {
            first = last = std::atoi(argv[3]);
            if (first < 0 || first >= BANDS) {
                return usage();
            }
        }
        for (int b = first; b <= last; ++b) {
            std::printf("%2d:", b);
            for (int s = 0; s < COLUMNS; ++s) {
                std::printf(" %d", is_drag ? int(drag[b][s]) : int(lift[b][s]));
            }
            std::printf("\n");
        }
        return 0;
    }

    check_drag(drag);
    check_lift(lift);
    if (failures > 0) {
        std::fprintf(stderr, "flight_tables_gen: %d check(s) failed; nothing written\n", failures);
        return 1;
    }
    const std::string source = render_source(drag, lift);

    if (argc == 3 && std::strcmp(argv[1], "--compare") == 0) {
        std::string existing;
        if (!read_file(argv[2], existing)) {
            std::fprintf(stderr, "flight_tables_gen: cannot read %s\n", argv[2]);
            return 1;
        }
        if (existing != source) {
            std::fprintf(stderr, "flight_tables_gen: %s is not what the generator makes; regenerate it\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        return usage();
    }
    FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::fprintf(stderr, "flight_tables_gen: cannot write %s\n", argv[1]);
        return 1;
    }
    const bool ok = std::fwrite(source.data(), 1, source.size(), f) == source.size();
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "flight_tables_gen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
