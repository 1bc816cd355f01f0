// Drawing tools of the front-end pictures (the menus, the pilot screens, the records and the
// debriefings), which all share one palette:
//
//   0          black
//   1..79      black (left out of the merge, so the flight's scenery colours stay)
//   80..239    the art ramps below, for everything the screens' code never draws on
//   240..255   the UI block of the palette plan, the same as in cockpit.pcx
//
// Art is painted in full colour on a Canvas and quantised to the art ramps; the parts the
// program draws over or reads (button edges, value and name boxes, the list box, the trough,
// the thumb, the text inks) are then set with their exact UI-block indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/datagen.h"

namespace datagen::menu_art {

// A colour in 6-bit DAC units (0..63 each), as the palette holds them.
struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb mix(Rgb a, Rgb b, double t);   // t 0: a, 1: b

constexpr uint8_t ART_FIRST = 80;
constexpr uint8_t ART_LAST = 239;

// The front-end palette (6-bit values).
void fill_menu_palette(uint8_t* palette768);

// A full-colour 320 x 240 painting.
struct Canvas {
    int width = 320, height = 240;
    std::vector<Rgb> px;
    Canvas() : px(320 * 240) {}
    Rgb get(int x, int y) const;
    void set(int x, int y, Rgb c);
    void blend(int x, int y, Rgb c, double alpha);
    void fill_rect(int x0, int y0, int x1, int y1, Rgb c);   // inclusive
    void shade_rect(int x0, int y0, int x1, int y1, Rgb c, double alpha);
    void vertical_gradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom);
};

// The canvas as a picture in the art ramps, with an ordered dither of the given strength
// (0 none, 1 one ramp step) to keep gradients smooth.
Picture quantise(const Canvas& canvas, double dither);

// Colours the pictures share.
constexpr Rgb SILVER{46, 48, 52};
constexpr Rgb DIM_SILVER{30, 32, 38};
constexpr Rgb GOLD{62, 50, 16};
constexpr Rgb SHADOW{1, 1, 2};

// --- scenery --------------------------------------------------------------------------------
// Sky from zenith to horizon at horizon_y, a sun glow, soft clouds, distant hills and the
// ground below the horizon, fading into haze.
struct SceneStyle {
    Rgb zenith, horizon, ground_far, ground_near;
    int horizon_y = 160;
    int sun_x = 250, sun_y = 60;
    double sun_strength = 1;
    uint32_t seed = 1;
    int cloud_count = 6;
};
void paint_scene(Canvas& canvas, int x0, int y0, int x1, int y1, const SceneStyle& style);
// A dusk sky with a low sun at the right, and a clear day sky.
SceneStyle dusk_sky();
SceneStyle day_sky(uint32_t seed);
// A fire on the ground at (x, y) of the given size, its glow and a column of smoke.
void draw_fire(Canvas& canvas, int x, int y, double size, uint32_t seed);
// A parachute canopy of the given width with its lines down to the pilot at (x, y).
void draw_parachute(Canvas& canvas, int x, int y, int width, Rgb canopy);

// The game's own aircraft (f-18.3dm from the game directory), rendered into the canvas with
// smooth shading. yaw, pitch and roll in degrees (0: nose away from the viewer, level);
// (cx, cy) the screen point of the model's origin, scale pixels per foot.
struct AircraftView {
    double yaw = 0, pitch = 0, roll = 0;
    double cx = 160, cy = 120, scale = 3;
    double camera_distance = 120;   // ft: the perspective
    bool gear_down = false;
    bool afterburner = false;
    Rgb body{34, 37, 42};
};
void render_aircraft(Canvas& canvas, const std::string& game_dir, const AircraftView& view);
// A MIG-style bandit seen from above or below as a flat silhouette, for diagrams and art.
void draw_jet_silhouette(Canvas& canvas, double cx, double cy, double heading_deg, double size, Rgb colour);

// --- text -----------------------------------------------------------------------------------
// A 5 x 7 font (6 pixels a character) for captions and headings; lower case is drawn as
// upper case. scale enlarges every pixel.
int caption_width(const std::string& text, int scale = 1);
void draw_caption(Canvas& canvas, int x, int y_top, const std::string& text, Rgb ink, int scale = 1);
// Ink with a one-pixel shadow below and to the right.
void draw_caption_shadowed(Canvas& canvas, int x, int y_top, const std::string& text, Rgb ink, Rgb shadow,
                           int scale = 1);
// A heading in the 5 x 7 font at double size, graded from top_ink to bottom_ink, with a dark
// outline and shadow.
void draw_heading(Canvas& canvas, int x, int y_top, const std::string& text, Rgb top_ink, Rgb bottom_ink);
// The 3 x 5 font of the game's sheets: (x, y) the lower-left corner of the first glyph.
void draw_small_text(Canvas& canvas, int x, int y, const std::string& text, Rgb ink);
// Lines of small text, 7 pixels apart, from the lower-left corner of the first; answers the
// next line's y.
int draw_lines(Canvas& canvas, int x, int y, const std::vector<std::string>& lines, Rgb ink);

// --- panels and buttons ----------------------------------------------------------------------
// A dark glass panel over the background, with a thin metal rim.
void draw_panel(Canvas& canvas, int x0, int y0, int x1, int y1, double alpha = 0.62);

// A button of a picture: its edges, its caption and its key's name ("" for none).
struct MenuPictureButton {
    int x1, y1, x2, y2;
    const char* caption;
    const char* key;
};
void draw_buttons(Canvas& canvas, const std::vector<MenuPictureButton>& buttons);
void set_bevels(Picture& picture, const std::vector<MenuPictureButton>& buttons);
// The buttons' faces painted, the canvas quantised (dither 0.8) and their bevels set.
Picture picture_with_buttons(Canvas& canvas, const std::vector<MenuPictureButton>& buttons);
// The title bar across the top (rows 0..23) with a heading at the left.
void draw_title_bar(Canvas& canvas, const std::string& heading);
// A brushed-metal frame of the given width around a rectangle (outside it).
void draw_metal_frame(Canvas& canvas, int x0, int y0, int x1, int y1, int width);
// A button face inside the rectangle (x1, y1, x2, y2 are its edges): a metal gradient with a
// caption and, at the right, a key cap with the key's name ("" for none).
void draw_button_face(Canvas& canvas, int x1, int y1, int x2, int y2, const std::string& caption,
                      const std::string& key);

// Exact UI-block indices on the quantised picture:
// the raised bevel on a button's edges, as the program draws it (the two free corners keep
// the picture's pixel);
void set_raised_bevel(Picture& picture, int x1, int y1, int x2, int y2);
// a rectangle of one index;
void set_rect(Picture& picture, int x0, int y0, int x1, int y1, uint8_t colour);
// a sunken frame one pixel outside a box (dark top and left, light bottom and right).
void set_sunken_frame(Picture& picture, int x0, int y0, int x1, int y1);

}   // namespace datagen::menu_art
