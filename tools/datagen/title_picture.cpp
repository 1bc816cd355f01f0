// qz-title.pcx: the title picture, shown with a fade while the system starts. It is painted like
// the menu pictures, in their palette: a dusk sky over distant hills, the flight of three
// F/A-18s rendered from the game's own model, the leader low across the picture with its
// afterburners lit, and the product's name in gold over the sky.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/menu_art.h"

namespace {

using namespace datagen;
using namespace datagen::menu_art;

// The name's letters, slanted forward: whether a point (in pixels, relative to the top-left
// of the name's box) lies inside the Q or the Z. The box is 118 x 62.
constexpr double NAME_HEIGHT = 62;
constexpr double SLANT = 0.2;   // pixels to the right per pixel up

double segment_distance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

bool in_name(double x, double y)
{
    if (y < 0 || y > NAME_HEIGHT + 6) {
        return false;
    }
    x -= (NAME_HEIGHT - y) * SLANT;   // undo the slant
    // Q: an oval ring 11 pixels thick with a tail across its lower right.
    const double qx = (x - 29) / 29, qy = (y - 31) / 31;
    const double qi = (x - 29) / 18, qj = (y - 31) / 20;
    const bool ring = qx * qx + qy * qy <= 1 && qi * qi + qj * qj > 1;
    const bool tail = segment_distance(x, y, 35, 42, 58, 66) <= 5.5;
    // Z: a top and a bottom bar joined by a diagonal band.
    const double zl = 66, zr = 118;
    const bool bars = x >= zl && x <= zr && (y <= 11 || (y >= NAME_HEIGHT - 11 && y <= NAME_HEIGHT));
    const double band_x = zr - 9 - (y - 5) * (zr - zl - 18) / (NAME_HEIGHT - 10);
    const bool band = y >= 0 && y <= NAME_HEIGHT && x >= zl && x <= zr && std::fabs(x - band_x) <= 9;
    return ring || tail || bars || band;
}

// The share of a pixel the name covers, from 4 x 4 samples.
double name_cover(double x, double y)
{
    int inside = 0;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            inside += in_name(x + (i + 0.5) / 4, y + (j + 0.5) / 4);
        }
    }
    return inside / 16.0;
}

// The name with its top-left at (x0, y0): a soft shadow, a dark rim and a polished gold face
// that is lightest along a band across its upper third.
void draw_name(Canvas& canvas, int x0, int y0)
{
    const int w = 118 + static_cast<int>(NAME_HEIGHT * SLANT) + 4, h = static_cast<int>(NAME_HEIGHT) + 8;
    for (int y = -3; y <= h + 5; ++y) {
        for (int x = -3; x <= w + 5; ++x) {
            const double shadow = name_cover(x - 4, y - 4);
            if (shadow > 0) {
                canvas.blend(x0 + x, y0 + y, Rgb{0, 0, 1}, 0.55 * shadow);
            }
        }
    }
    for (int y = -3; y <= h; ++y) {
        for (int x = -3; x <= w; ++x) {
            double rim = 0;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    if (dx * dx + dy * dy <= 5) {
                        rim = std::max(rim, name_cover(x + dx, y + dy));
                    }
                }
            }
            if (rim > 0) {
                canvas.blend(x0 + x, y0 + y, Rgb{3, 2, 1}, rim);
            }
            const double face = name_cover(x, y);
            if (face > 0) {
                const double t = std::clamp(y / NAME_HEIGHT, 0.0, 1.0);
                Rgb gold = t < 0.3 ? mix(Rgb{63, 60, 40}, Rgb{62, 50, 14}, t / 0.3)
                                   : mix(Rgb{58, 40, 8}, Rgb{34, 16, 3}, (t - 0.3) / 0.7);
                // A lit upper-left edge on every stroke.
                if (name_cover(x - 1, y - 1) < face) {
                    gold = mix(gold, Rgb{63, 63, 52}, 0.6);
                }
                canvas.blend(x0 + x, y0 + y, gold, face);
            }
        }
    }
}

void write_title(const std::string& dir)
{
    Canvas canvas;
    SceneStyle sky = dusk_sky();
    sky.horizon_y = 204;
    sky.sun_x = 250;
    sky.sun_y = 196;
    sky.seed = 23;
    sky.cloud_count = 4;
    paint_scene(canvas, 0, 0, 319, 239, sky);

    // The flight of three: two wingmen far off to the left, the leader close, banking across.
    render_aircraft(canvas, dir,
                    {.yaw = 118, .pitch = 6, .roll = 28, .cx = 46, .cy = 134, .scale = 0.8, .afterburner = true});
    render_aircraft(canvas, dir,
                    {.yaw = 116, .pitch = 6, .roll = 26, .cx = 90, .cy = 148, .scale = 1.15, .afterburner = true});
    render_aircraft(canvas, dir,
                    {.yaw = 112, .pitch = 8, .roll = 32, .cx = 212, .cy = 164, .scale = 3.3, .afterburner = true});

    // The name and the line under it.
    const int name_x = 160 - (118 + static_cast<int>(NAME_HEIGHT * SLANT)) / 2;
    draw_name(canvas, name_x, 16);
    const std::string subtitle = "COMBAT FLIGHT SIMULATOR";
    const int sub_x = 160 - caption_width(subtitle) / 2;
    for (int x = sub_x - 12; x <= sub_x + caption_width(subtitle) + 12; ++x) {
        const double fade = 1 - std::fabs(x - 160.0) / (caption_width(subtitle) / 2.0 + 13);
        canvas.blend(x, 92, Rgb{62, 48, 12}, 0.9 * fade);
        canvas.blend(x, 93, Rgb{10, 6, 1}, 0.6 * fade);
    }
    draw_caption_shadowed(canvas, sub_x, 98, subtitle, SILVER, SHADOW);

    write_file(dir, "qz-title.pcx", encode_pcx(quantise(canvas, 0.8)));
}

}   // namespace

DATAGEN_MODULE("title", write_title);
