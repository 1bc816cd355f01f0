// The two overlay images laid over the 3-D view, each kept as runs of opaque bytes per VGA
// plane, so that applying one is straight stores of its pixels with no test per pixel.
#pragma once

#include <cstdint>
#include <vector>

// Reads the two overlay images, the cockpit frame (cockfram.pcx) and the rear view's tail
// (reartail.pcx), through page 1; either one missing or unreadable is fatal "%s: %s".
void load_cockpit_overlays();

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

// A run of consecutive bytes of one plane: offset 80 y + x / 4 within the page, its length,
// and where its palette indices start in the image's pixel store.
struct OverlayRun {
    uint16_t offset;
    uint16_t length;
    uint32_t first;
};
struct OverlayImage {
    std::vector<OverlayRun> runs[4];
    std::vector<uint8_t> pixels;
};
extern OverlayImage cockpit_frame_overlay;
extern OverlayImage rear_view_overlay;

// The runs of a 320 x 240 picture of palette indices (top row first), colour 0 transparent.
void build_overlay(OverlayImage& image, const uint8_t* indices);

void draw_cockpit_frame_plane0(uint32_t page_address);
void draw_cockpit_frame_plane1(uint32_t page_address);
void draw_cockpit_frame_plane2(uint32_t page_address);
void draw_cockpit_frame_plane3(uint32_t page_address);
extern const OverlayPlaneRoutine COCKPIT_FRAME_PLANES[4];
