// qz-title.pcx: the title picture, shown with a fade while the system starts.
#include <cmath>

#include "tools/datagen/datagen.h"
#include "tools/datagen/fonts.h"
#include "tools/datagen/palette_plan.h"

namespace {

using namespace datagen;

void write_title(const std::string& dir)
{
    Picture p(320, 240);
    plan::fill_all(p.palette);
    constexpr int HORIZON = 160;
    // Sky from the zenith down to the horizon.
    for (int y = 0; y < HORIZON; ++y) {
        p.fill_rect(0, y, 319, y, static_cast<uint8_t>(plan::SKY_ZENITH + y * 13 / HORIZON));
    }
    // Hills against the sky, then the plain in bands of the terrain ramp.
    for (int x = 0; x < 320; ++x) {
        double h = 18 + 10 * std::sin(x * 0.031) + 6 * std::sin(x * 0.083 + 1.3) + 3 * std::sin(x * 0.21);
        int top = HORIZON - static_cast<int>(h);
        for (int y = top; y < HORIZON; ++y) {
            int shade = 30 + (HORIZON - y) * 9 / 40;
            p.set(x, y, static_cast<uint8_t>(std::min(shade, 39)));
        }
    }
    for (int y = HORIZON; y < 240; ++y) {
        p.fill_rect(0, y, 319, y, static_cast<uint8_t>(plan::TERRAIN_RAMP_FIRST + 2 + (y - HORIZON) * 8 / 80));
    }
    // A runway running toward the viewer.
    const int runway[4][2] = {{150, HORIZON}, {170, HORIZON}, {250, 239}, {70, 239}};
    fill_polygon(p, runway, 4, plan::RUNWAY);
    for (int y = HORIZON + 4; y < 240; y += 12) {
        p.fill_rect(159, y, 160, y + 5, plan::MARKING_WHITE);
    }
    // The fighter climbing away: fuselage, wings, tail fins, afterburner.
    const int fuselage[6][2] = {{206, 62}, {218, 56}, {286, 34}, {292, 36}, {226, 66}, {210, 68}};
    fill_polygon(p, fuselage, 6, 92);
    const int wing[4][2] = {{226, 52}, {262, 40}, {248, 78}, {236, 72}};
    fill_polygon(p, wing, 4, 88);
    const int fin[3][2] = {{214, 58}, {222, 56}, {206, 42}};
    fill_polygon(p, fin, 3, 86);
    const int flame[3][2] = {{206, 62}, {210, 68}, {188, 70}};
    fill_polygon(p, flame, 3, plan::AFTERBURNER);
    // The name and the line under it.
    fonts::draw_text(p, 43, 83, "QZ", plan::DISPLAY_BACKGROUND, 12);
    fonts::draw_text(p, 40, 80, "QZ", plan::TEXT_WHITE, 12);
    fonts::draw_text(p, 40, 108, "COMBAT FLIGHT SIMULATOR", plan::TEXT_YELLOW, 1);
    write_file(dir, "qz-title.pcx", encode_pcx(p));
}

}  // namespace

DATAGEN_MODULE("title", write_title);
