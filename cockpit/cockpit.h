// The cockpit: what start-up, the mission load, the flight loop and the flight keys call.
//
// The cockpit keeps its slowly changing panel contents on COCKPIT_PAGE (video page 2, also the
// graphics kit's hidden page in flight): lamps, labels, counts, throttle digits and display
// frames are drawn there when they change, and every frame the panel rectangles are copied
// from it onto the draw page, under the head-up display, the fuel digits, the moving map and
// the displays' moving contents.
#pragma once

#include <cstdint>

// Reads the two overlay images, the cockpit frame (cockfram.pcx) and the rear view's tail
// (reartail.pcx), through page 1; either one missing or unreadable is fatal "%s: %s".
void load_cockpit_overlays();

// The whole cockpit of VIEW_COCKPIT with the panel shown, on the draw page (back_page), which
// it leaves active; nothing in any other view or with the panel hidden.
void draw_cockpit_view();

// An overlay image is applied by four routines, one a VGA plane: each writes its plane's
// opaque pixels at the linear address of the draw page (0xA0000 + 20,480 x page).
using OverlayPlaneRoutine = void (*)(uint32_t page_address);
void draw_rear_view_tail_plane0(uint32_t page_address);
void draw_rear_view_tail_plane1(uint32_t page_address);
void draw_rear_view_tail_plane2(uint32_t page_address);
void draw_rear_view_tail_plane3(uint32_t page_address);
extern const OverlayPlaneRoutine REAR_VIEW_TAIL_PLANES[4];
// Selects each plane in turn in the sequencer's map mask and runs its routine on back_page.
void apply_overlay(const OverlayPlaneRoutine (&planes)[4]);

// The caution windows and indicator lamps on change, the launch-warning lamps, the weapon
// cue boxes and the master-warning strip, on COCKPIT_PAGE.
void draw_warning_lights();
// Re-selects a station with rounds left when the selected one has run empty, sets
// weapon_category and stores_weight, marks the stores page for redraw and draws the selected
// weapon's label and count on COCKPIT_PAGE.
void update_stores_selection();
// The static part of the page a display shows, on COCKPIT_PAGE (DDI_LEFT or DDI_RIGHT).
void draw_ddi_page_frame(int32_t display);
