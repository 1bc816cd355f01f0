// The one palette plan shared by every picture and palette file of the data set.
//
//   0          black (never a shade; transparent in cut images)
//   1..13      clear sky, zenith to horizon
//   14..19     horizon line, ground band, trees, field patches
//   20..39     graded terrain ramp (Gouraud shades 0..19)
//   40..79     paved surfaces, buildings, roads, markings, water, vehicles
//   80..109    the fighter (83..104 its shading ramp), canopy tint 106..109
//   110..119   lights that never darken: afterburner, lamps, stars, sun, fireball
//   120..239   cockpit colours (darkened by time of day in flight)
//   240..255   display colours: text, menus (248 the menu background, 249..253 bevels, trough,
//              check box and list box), HUD; the same in cockpit.pcx and every menu picture
//
// colors.pal holds the whole plan; cockpit.pcx defines 120..255 and is black elsewhere, so
// that merging it never overrides a scenery colour; backview.pal defines only the tail's
// colours 160..239, which the merge of cockpit.pcx puts back.
#pragma once

#include <cstdint>

namespace datagen::plan {

// Colours the generated pictures draw with.
constexpr uint8_t BLACK = 0;
constexpr uint8_t SKY_ZENITH = 1;
constexpr uint8_t SKY_HORIZON = 13;
constexpr uint8_t HORIZON_LINE = 14;
constexpr uint8_t GRASS = 15;
constexpr uint8_t TREE_CROWN = 16;
constexpr uint8_t TERRAIN_RAMP_FIRST = 20;
constexpr uint8_t TERRAIN_RAMP_LAST = 39;
constexpr uint8_t RUNWAY = 44;
constexpr uint8_t ROAD = 50;
constexpr uint8_t CLOUD = 55;
constexpr uint8_t MARKING_WHITE = 59;
constexpr uint8_t WATER = 63;
constexpr uint8_t FIGHTER_DARK = 83;
constexpr uint8_t FIGHTER_LIGHT = 104;
constexpr uint8_t AFTERBURNER = 111;

// The aircraft range 80..109 (not faded by haze) and the lights the aircraft use. The bandit
// shades its faces 83..104 from its light terms; the F/A-18 model shades through sub-ramps of
// the same ramp (palette indices are interpolated, so every ramp is contiguous).
constexpr uint8_t NOZZLE_DARK = 80;          // cold nozzles; 80..82 the tyres' ramp
constexpr uint8_t ENGINE_DARK = 81;          // bandit engine sides, wheels
constexpr uint8_t ENGINE_INTAKE = 82;        // bandit engine undersides
constexpr uint8_t AIRCRAFT_BODY_DARK = 85;   // F/A-18 skin 85..104, facing down to facing up
constexpr uint8_t AIRCRAFT_BODY_LIGHT = FIGHTER_LIGHT;
constexpr uint8_t AIRCRAFT_PANEL_LINE = 95;     // hinge and frame lines 83..95
constexpr uint8_t AIRCRAFT_MISSILE_DARK = 96;   // wing-tip missiles 96..104
constexpr uint8_t FIGHTER_LINE = 105;           // gear legs, struts, the bandit's nose probe
constexpr uint8_t CANOPY_TINT_FIRST = 106;      // canopy glass 106..109
constexpr uint8_t CANOPY_TINT_LAST = 109;
constexpr uint8_t AFTERBURNER_RIM = 110;   // Gouraud nozzle glow: rim and core
constexpr uint8_t AFTERBURNER_CORE = 112;
constexpr uint8_t AFTERBURNER_FLAT = 115;   // flat nozzle glow (the sun's colour)
constexpr uint8_t FAR_AIRCRAFT = CLOUD;     // a far aircraft is one point of 55
constexpr uint8_t AIRCRAFT_SMOKE = 45;      // trail puffs of hit and burning aircraft
constexpr uint8_t MISSILE_SMOKE = 56;       // trail puffs of missiles and rockets
constexpr uint8_t STAR_WHITE = 114;
constexpr uint8_t SUN = 115;
constexpr uint8_t LAMP_YELLOW = 119;

// The cockpit: panel greys, display glass, the three lamp pairs (unlit, lit), caption and
// read-out colours, dial colours and the metal ramp of the cockpit frame.
constexpr uint8_t PANEL_BLACK = 120;   // 120..135 panel grey ramp
constexpr uint8_t PANEL_DARK = 122;
constexpr uint8_t PANEL_MID = 126;
constexpr uint8_t PANEL_LIGHT = 131;
constexpr uint8_t PANEL_WHITE = 135;
constexpr uint8_t DISPLAY_GLASS = 136;   // 136..139 display bezel glass
constexpr uint8_t LAMP_GREEN_OFF = 140;
constexpr uint8_t LAMP_GREEN_ON = 141;
constexpr uint8_t LAMP_AMBER_OFF = 142;
constexpr uint8_t LAMP_AMBER_ON = 143;
constexpr uint8_t LAMP_RED_OFF = 144;
constexpr uint8_t LAMP_RED_ON = 145;
constexpr uint8_t CAPTION_WINDOW = 146;
constexpr uint8_t CAPTION_AMBER = 147;
constexpr uint8_t CAPTION_RED = 148;
constexpr uint8_t CAPTION_GREEN = 149;
constexpr uint8_t LEGEND = 150;   // panel lettering
constexpr uint8_t STRIPE_YELLOW = 151;
constexpr uint8_t HANDLE_RED = 152;
constexpr uint8_t READOUT_WINDOW = 153;   // throttle and fuel windows
constexpr uint8_t READOUT_DIGIT = 154;
constexpr uint8_t DIAL_FACE = 155;
constexpr uint8_t DIAL_MARK = 156;
constexpr uint8_t DIAL_SKY = 157;
constexpr uint8_t DIAL_GROUND = 158;
constexpr uint8_t SCREW = 159;
constexpr uint8_t FRAME_FIRST = 160;   // 160..239 cockpit frame metal, dark to light
constexpr uint8_t FRAME_LAST = 239;
// The rear view's tail (backview.pal only; cockpit.pcx keeps the frame ramp there).
constexpr uint8_t TAIL_FIRST = 160;   // 160..199 airframe grey, dark to light
constexpr uint8_t TAIL_LAST = 199;
constexpr uint8_t TAIL_DARK_FIRST = 200;   // 200..219 dark grey: nozzles, edges, panel lines
constexpr uint8_t TAIL_DARK_LAST = 219;
constexpr uint8_t TAIL_LIGHT_RED = 220;   // anti-collision light
constexpr uint8_t TAIL_LIGHT_WHITE = 221;
constexpr uint8_t TAIL_MARKING_FIRST = 222;   // 222..239 fin markings, dark to light blue-grey
constexpr uint8_t TAIL_MARKING_LAST = 239;

// The UI block, identical in every picture: the cockpit displays, the HUD and the warning
// strip, the menus and the font inks.
constexpr uint8_t DISPLAY_BACKGROUND = 240;
constexpr uint8_t DISPLAY_DIM = 241;
constexpr uint8_t DISPLAY_BRIGHT = 242;
constexpr uint8_t HUD = 243;
constexpr uint8_t WARNING_STRIP = 244;
constexpr uint8_t WARNING_STRIP_LIT = 245;
constexpr uint8_t WARNING_RED = 246;
constexpr uint8_t TEXT_YELLOW = 247;
constexpr uint8_t MENU_BACKGROUND = 248;    // value and name boxes, the list's highlight bar
constexpr uint8_t MENU_BEVEL_DARK = 249;    // a button's shadowed edges; check box off
constexpr uint8_t MENU_TROUGH = 250;        // the list's scroll trough
constexpr uint8_t MENU_BEVEL_LIGHT = 251;   // a button's lit edges
constexpr uint8_t CHECK_ON = 252;           // check box on, option light lit
constexpr uint8_t MENU_LIST_BOX = 253;      // the mission list's box
constexpr uint8_t TEXT_SILVER = 254;
constexpr uint8_t TEXT_WHITE = 255;

// Writes entries first..last of the plan into a 768-byte palette of 6-bit values.
void fill(uint8_t* palette768, int first, int last);
// The whole plan.
inline void fill_all(uint8_t* palette768) { fill(palette768, 0, 255); }
// The rear view's tail colours TAIL_FIRST..TAIL_MARKING_LAST, leaving the other entries.
void fill_rear_view(uint8_t* palette768);

}   // namespace datagen::plan
