/*
 * Turns two full-screen pictures into overlays and writes them onto the back page in the planar
 * 4-plane video layout. Each plane holds every fourth pixel, one byte per pixel, 80 bytes a row.
 * build_overlay stores each plane's runs of non-zero pixels, so index 0 is transparent.
 * apply_overlay selects each plane in turn through the sequencer map mask and calls that plane's
 * routine, which copies its runs.
 */
#include "cockpit/overlays.h"

#include "core/file_faults.h"
#include "core/flight_loop.h"
#include "platform/kit.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/video.h"

OverlayImage cockpit_frame_overlay;
OverlayImage rear_view_overlay;

namespace {

// 320 pixels across 4 planes gives 80 bytes a plane row.
constexpr int PLANE_ROW_BYTES = SCREEN_WIDTH / 4;

// Writes one plane's runs of an image to the page at page_address, a run at a time.
void write_plane_runs(const OverlayImage& image, int plane, uint32_t page_address)
{
    for (const OverlayRun& run : image.runs[plane]) {
        poke_bytes(page_address + run.offset, image.pixels.data() + run.first, run.length);
    }
}

// Shows a 320 x 240 overlay picture on page 1 (cleared first, so a smaller picture leaves
// nothing behind) and reads its palette indices back.
void load_overlay(OverlayImage& image, const char* name)
{
    // These buffers are static, so the 76,800-byte index buffer is kept off the stack.
    static uint8_t indices[SCREEN_WIDTH * SCREEN_HEIGHT];
    static uint8_t row[SCREEN_WIDTH];
    set_active_page(1);
    set_clip_rect(0, SCREEN_WIDTH - 1, 0, SCREEN_HEIGHT - 1);
    set_color(0);
    draw_filled_rect(0, SCREEN_WIDTH - 1, 0, SCREEN_HEIGHT - 1);
    show_picture_file(name, 1);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        move_to(0, y);
        read_image(row, SCREEN_WIDTH, 1);
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            indices[y * SCREEN_WIDTH + x] = row[x];
        }
    }
    build_overlay(image, indices);
}

}   // namespace

void build_overlay(OverlayImage& image, const uint8_t* indices)
{
    // The image is reset first, so building it again replaces the old runs instead of appending to
    // them.
    image = OverlayImage{};
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int plane = 0; plane < 4; ++plane) {
            // A plane's pixels are x = plane, plane + 4, plane + 8 and so on.
            int x = plane;
            while (x < SCREEN_WIDTH) {
                if (indices[y * SCREEN_WIDTH + x] == 0) {
                    x += 4;
                    continue;
                }
                // The offset is the byte within the page; run.first is where the run's pixels
                // start in image.pixels. For example, plane 1, row 2, x 9 gives offset 2 * 80 + 2
                // = 162. The largest offset, 239 * 80 + 79 = 19199, fits in 16 bits.
                OverlayRun run{static_cast<uint16_t>(y * PLANE_ROW_BYTES + x / 4), 0,
                               static_cast<uint32_t>(image.pixels.size())};
                // A run ends at the first zero index or at the row's end, so no run crosses into
                // the next row.
                for (; x < SCREEN_WIDTH && indices[y * SCREEN_WIDTH + x] != 0; x += 4) {
                    image.pixels.push_back(indices[y * SCREEN_WIDTH + x]);
                    ++run.length;
                }
                image.runs[plane].push_back(run);
            }
        }
    }
}

void load_cockpit_overlays()
{
    load_overlay(cockpit_frame_overlay, "cockfram.pcx");
    load_overlay(rear_view_overlay, "reartail.pcx");
}

void apply_overlay(const OverlayPlaneRoutine (&planes)[4])
{
    // The page address is the video window's base plus one page's bytes per page number.
    const uint32_t page_address = VGA_WINDOW_BASE + static_cast<uint32_t>(back_page) * MODEX_PAGE_BYTES;
    // The sequencer index is set once; each write to the data port below then changes only the map
    // mask.
    outp(SEQUENCER_INDEX_PORT, SEQUENCER_MAP_MASK);
    for (int plane = 0; plane < 4; ++plane) {
        // The mask enables a single plane before its routine runs, so its byte writes reach only
        // that plane.
        outp(SEQUENCER_DATA_PORT, static_cast<uint8_t>(1u << plane));
        planes[plane](page_address);
    }
}

void draw_cockpit_frame_plane0(uint32_t page_address) { write_plane_runs(cockpit_frame_overlay, 0, page_address); }
void draw_cockpit_frame_plane1(uint32_t page_address) { write_plane_runs(cockpit_frame_overlay, 1, page_address); }
void draw_cockpit_frame_plane2(uint32_t page_address) { write_plane_runs(cockpit_frame_overlay, 2, page_address); }
void draw_cockpit_frame_plane3(uint32_t page_address) { write_plane_runs(cockpit_frame_overlay, 3, page_address); }
void draw_rear_view_tail_plane0(uint32_t page_address) { write_plane_runs(rear_view_overlay, 0, page_address); }
void draw_rear_view_tail_plane1(uint32_t page_address) { write_plane_runs(rear_view_overlay, 1, page_address); }
void draw_rear_view_tail_plane2(uint32_t page_address) { write_plane_runs(rear_view_overlay, 2, page_address); }
void draw_rear_view_tail_plane3(uint32_t page_address) { write_plane_runs(rear_view_overlay, 3, page_address); }

// Entry i writes plane i, matching the mask apply_overlay sets before calling it.
const OverlayPlaneRoutine COCKPIT_FRAME_PLANES[4] = {draw_cockpit_frame_plane0, draw_cockpit_frame_plane1,
                                                     draw_cockpit_frame_plane2, draw_cockpit_frame_plane3};
const OverlayPlaneRoutine REAR_VIEW_TAIL_PLANES[4] = {draw_rear_view_tail_plane0, draw_rear_view_tail_plane1,
                                                      draw_rear_view_tail_plane2, draw_rear_view_tail_plane3};
