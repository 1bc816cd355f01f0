#include "tools/datagen/palette_plan.h"

namespace datagen::plan {

namespace {

struct Rgb {
    int r, g, b;
};

Rgb lerp(Rgb a, Rgb b, int i, int n)
{
    return Rgb{a.r + (b.r - a.r) * i / n, a.g + (b.g - a.g) * i / n, a.b + (b.b - a.b) * i / n};
}

Rgb plan_colour(int i)
{
    if (i == 0) {
        return {0, 0, 0};
    }
    if (i <= 13) {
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
        return lerp({12, 13, 15}, {52, 54, 58}, i - 83, 21);
    }
    if (i == 105) {
        return {40, 40, 40};
    }
    if (i <= 109) {
        return lerp({10, 14, 20}, {28, 36, 44}, i - 106, 3);
    }
    if (i <= 119) {
        static const Rgb lights[10] = {{63, 40, 10}, {63, 50, 20}, {63, 60, 40}, {63, 8, 8},   {63, 63, 58},
                                       {63, 63, 40}, {63, 44, 8},  {63, 28, 4},  {52, 16, 2}, {63, 58, 30}};
        return lights[i - 110];
    }
    if (i <= 135) {
        return lerp({8, 9, 10}, {44, 46, 48}, i - 120, 15);
    }
    if (i <= 139) {
        return lerp({6, 8, 14}, {14, 18, 28}, i - 136, 3);
    }
    if (i <= 145) {
        static const Rgb lamps[6] = {{4, 14, 4}, {10, 63, 10}, {16, 10, 2}, {63, 44, 0}, {16, 4, 4}, {63, 8, 8}};
        return lamps[i - 140];
    }
    if (i <= 239) {
        // The rest of the cockpit range: a blue-grey ramp for the frame and the tail image.
        return lerp({10, 12, 16}, {46, 50, 56}, i - 146, 93);
    }
    static const Rgb display[16] = {
        {4, 4, 6},   {10, 10, 22}, {20, 20, 34}, {0, 40, 0},  {10, 63, 10}, {63, 40, 0},   {63, 8, 8},   {63, 63, 0},
        {12, 20, 42}, {9, 10, 14}, {13, 15, 22}, {54, 56, 60}, {63, 52, 0}, {2, 4, 12}, {48, 48, 48}, {63, 63, 63},
    };
    return display[i - 240];
}

}  // namespace

void fill(uint8_t* palette768, int first, int last)
{
    for (int i = first; i <= last; ++i) {
        Rgb c = plan_colour(i);
        palette768[i * 3 + 0] = static_cast<uint8_t>(c.r);
        palette768[i * 3 + 1] = static_cast<uint8_t>(c.g);
        palette768[i * 3 + 2] = static_cast<uint8_t>(c.b);
    }
}

}  // namespace datagen::plan
