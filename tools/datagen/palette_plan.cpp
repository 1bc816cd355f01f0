/*
 * Builds the game's 256-colour palette plan from a fixed map of index bands, each colour given as
 * components from 0 to 63. plan_colour turns an index into its colour, either from a linear ramp
 * or from a small table for that band. fill copies a run of those colours into a 768-byte palette,
 * three bytes per index. fill_rear_view writes its own ramps into only the tail ranges named in
 * the header. Where those ranges overlap a run written by fill, whichever call runs last decides
 * the colour.
 */
#include "tools/datagen/palette_plan.h"

namespace datagen::plan {

namespace {

// Components are ints so that lerp can work with negative differences; they are narrowed to
// uint8_t only when stored.
struct Rgb {
    int r, g, b;
};

// Integer interpolation that truncates toward zero, so i = 0 gives a and i = n gives b exactly.
// For example, lerp({8,16,44},{38,46,58},6,12) gives {23,31,51}. n must not be zero.
Rgb lerp(Rgb a, Rgb b, int i, int n)
{
    return Rgb{a.r + (b.r - a.r) * i / n, a.g + (b.g - a.g) * i / n, a.b + (b.b - a.b) * i / n};
}

// i must lie in 0..255, because the last band indexes a 16-entry table with i - 240. The bands are
// tested in rising order, so each test only needs an upper bound.
Rgb plan_colour(int i)
{
    if (i == 0) {
        return {0, 0, 0};
    }
    if (i <= 13) {
        // Indices 1..13 give i - 1 from 0 to 12 over n = 12, so both ends of the ramp are reached.
        return lerp({8, 16, 44}, {38, 46, 58}, i - 1, 12);
    }
    if (i <= 19) {
        static const Rgb scenery[6] = {{36, 40, 44}, {14, 28, 10}, {8, 22, 6}, {20, 13, 6}, {30, 34, 12}, {34, 28, 12}};
        return scenery[i - 14];
    }
    if (i <= 39) {
        // Terrain shades: low green valleys up to bare rock and snow-light tops.
        if (i <= 29) {
            return lerp({10, 22, 8}, {30, 34, 16}, i - 20, 9);
        }
        // Indices 30..39 carry on from the green ramp into rock and light tops.
        return lerp({32, 32, 18}, {50, 48, 42}, i - 30, 9);
    }
    if (i <= 79) {
        static const Rgb objects[40] = {
            {24, 24, 24}, {28, 28, 28}, {8, 8, 8},    {40, 40, 36}, {22, 22, 20}, {26, 26, 24}, {20, 28, 36},
            {30, 40, 50}, {28, 20, 12}, {34, 26, 16}, {18, 18, 20}, {40, 36, 30}, {46, 42, 36}, {50, 50, 50},
            {36, 36, 36}, {58, 58, 60}, {44, 44, 44}, {30, 30, 34}, {32, 32, 32}, {60, 60, 60}, {58, 54, 10},
            {50, 10, 8},  {46, 38, 10}, {8, 16, 40},  {30, 30, 30}, {34, 34, 34}, {38, 38, 38}, {36, 28, 22},
            {30, 24, 18}, {44, 40, 34}, {38, 34, 28}, {22, 26, 14}, {28, 32, 18}, {34, 38, 22}, {26, 26, 22},
            {32, 32, 28}, {38, 38, 34}, {44, 44, 40}, {50, 50, 46}, {40, 30, 12},
        };
        return objects[i - 40];
    }
    if (i <= 82) {
        static const Rgb fighter[3] = {{20, 22, 26}, {16, 16, 18}, {24, 26, 30}};
        return fighter[i - 80];
    }
    if (i <= 104) {
        // 22 shades for indices 83..104: i - 83 runs from 0 to 21.
        return lerp({12, 13, 15}, {52, 54, 58}, i - 83, 21);
    }
    if (i == 105) {
        return {40, 40, 40};
    }
    if (i <= 109) {
        return lerp({10, 14, 20}, {28, 36, 44}, i - 106, 3);
    }
    if (i <= 119) {
        static const Rgb lights[10] = {{63, 40, 10}, {63, 50, 20}, {63, 60, 40}, {63, 8, 8},  {63, 63, 58},
                                       {63, 63, 40}, {63, 44, 8},  {63, 28, 4},  {52, 16, 2}, {63, 58, 30}};
        return lights[i - 110];
    }
    if (i <= 135) {
        return lerp({3, 3, 4}, {42, 43, 45}, i - 120, 15);
    }
    if (i <= 159) {
        static const Rgb cockpit[24] = {
            {3, 6, 6},    {5, 9, 9},    {8, 13, 13},  {12, 18, 18},                              // glass
            {4, 13, 4},   {14, 63, 14}, {15, 10, 2},  {63, 46, 0},  {15, 4, 4},   {63, 10, 8},   // lamps
            {5, 4, 2},    {63, 44, 0},  {63, 12, 6},  {18, 60, 18},                              // captions
            {50, 50, 46}, {54, 46, 4},  {46, 6, 4},   {2, 6, 2},    {36, 63, 18},                // legends, read-outs
            {2, 2, 3},    {48, 48, 44}, {12, 24, 42}, {28, 18, 8},  {30, 30, 28},                // dials, screws
        };
        return cockpit[i - 136];
    }
    if (i <= 239) {
        // The metal of the cockpit frame: near black to a cool light grey.
        return lerp({4, 4, 5}, {46, 47, 50}, i - 160, 79);
    }
    // Indices 240..255 are the block that the menus drawn over the flight use on their own.
    static const Rgb display[16] = {
        {2, 5, 3},   {8, 24, 12}, {24, 63, 28}, {36, 63, 20}, {4, 6, 4},   {63, 12, 6}, {63, 8, 8},   {63, 63, 0},
        {9, 14, 32}, {9, 10, 14}, {13, 15, 22}, {54, 56, 60}, {63, 52, 0}, {2, 4, 12},  {48, 48, 48}, {63, 63, 63},
    };
    return display[i - 240];
}

}   // namespace

// Only the tail ranges are written here, and every other entry keeps its value. Each ramp spans
// its range from first to last inclusive.
void fill_rear_view(uint8_t* palette768)
{
    auto put = [palette768](int i, Rgb c) {
        palette768[i * 3 + 0] = static_cast<uint8_t>(c.r);
        palette768[i * 3 + 1] = static_cast<uint8_t>(c.g);
        palette768[i * 3 + 2] = static_cast<uint8_t>(c.b);
    };
    for (int i = TAIL_FIRST; i <= TAIL_LAST; ++i) {
        put(i, lerp({9, 10, 11}, {52, 53, 55}, i - TAIL_FIRST, TAIL_LAST - TAIL_FIRST));
    }
    for (int i = TAIL_DARK_FIRST; i <= TAIL_DARK_LAST; ++i) {
        put(i, lerp({3, 3, 4}, {24, 25, 27}, i - TAIL_DARK_FIRST, TAIL_DARK_LAST - TAIL_DARK_FIRST));
    }
    put(TAIL_LIGHT_RED, {63, 8, 6});
    put(TAIL_LIGHT_WHITE, {63, 63, 60});
    for (int i = TAIL_MARKING_FIRST; i <= TAIL_MARKING_LAST; ++i) {
        put(i, lerp({6, 8, 14}, {40, 44, 52}, i - TAIL_MARKING_FIRST, TAIL_MARKING_LAST - TAIL_MARKING_FIRST));
    }
}

// Writes first..last inclusive, and writes nothing if first > last. The buffer must hold 3 × (last
// + 1) bytes.
void fill(uint8_t* palette768, int first, int last)
{
    for (int i = first; i <= last; ++i) {
        Rgb c = plan_colour(i);
        palette768[i * 3 + 0] = static_cast<uint8_t>(c.r);
        palette768[i * 3 + 1] = static_cast<uint8_t>(c.g);
        palette768[i * 3 + 2] = static_cast<uint8_t>(c.b);
    }
}

}   // namespace datagen::plan
