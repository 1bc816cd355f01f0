// The graphics kit: set-up, video mode, pages and page copies, cursor, colour, clip region,
// transparency, palette registers, pan and clock waits.
//
// Pixels are written straight into the planes (never through the sequencer map mask, which
// the rasteriser leaves as it likes). Every operation stays inside pages 0..2 of plane memory.
#include "platform/kit.h"

#include <cstring>

#include "platform/host.h"
#include "platform/interrupts.h"
#include "platform/kit_internal.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/video.h"

KitState kit_state;

void kit_fill_span(int page, int64_t x0, int64_t x1, int64_t y, uint8_t colour, const KitRect& bound)
{
    KitRect b = kit_intersect(bound, kit_page_rect());
    if (!kit_valid_page(page) || y < b.miny || y > b.maxy) {
        return;
    }
    if (x0 > x1) {
        int64_t t = x0;
        x0 = x1;
        x1 = t;
    }
    if (x0 < b.minx) {
        x0 = b.minx;
    }
    if (x1 > b.maxx) {
        x1 = b.maxx;
    }
    if (x1 - x0 < 32) {
        for (int64_t x = x0; x <= x1; ++x) {
            kit_pixel(page, x, y) = colour;
        }
        return;
    }
    // A long span: each plane's bytes at once.
    for (int64_t p = 0; p < 4; ++p) {
        const int64_t first = x0 + ((p - x0) & 3);
        const int64_t last = x1 - ((x1 - p) & 3);
        if (first <= last) {
            std::memset(&kit_pixel(page, first, y), colour, static_cast<size_t>((last >> 2) - (first >> 2) + 1));
        }
    }
}

namespace {

// The default DAC after set_video_mode(22): the 16 text colours, a 16-step grey ramp, a
// 6 x 6 x 6 colour cube and 8 blacks.
void load_default_dac()
{
    static const uint8_t text_colours[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    uint8_t* dac = video.dac;
    std::memset(dac, 0, sizeof video.dac);
    for (int i = 0; i < 16; ++i) {
        for (int c = 0; c < 3; ++c) {
            dac[i * 3 + c] = text_colours[i][c];
        }
    }
    for (int i = 0; i < 16; ++i) {
        uint8_t v = static_cast<uint8_t>(i * 63 / 15);
        dac[(16 + i) * 3 + 0] = v;
        dac[(16 + i) * 3 + 1] = v;
        dac[(16 + i) * 3 + 2] = v;
    }
    for (int i = 0; i < 216; ++i) {
        int r = i / 36, g = (i / 6) % 6, b = i % 6;
        dac[(32 + i) * 3 + 0] = static_cast<uint8_t>(r * 63 / 5);
        dac[(32 + i) * 3 + 1] = static_cast<uint8_t>(g * 63 / 5);
        dac[(32 + i) * 3 + 2] = static_cast<uint8_t>(b * 63 / 5);
    }
}

// Copies a rectangle (source lower-left (minx, maxy) to the destination lower-left (newx,
// newy)), exact also where source and destination overlap on one page. Pixels whose source or
// destination lies outside the page are left out.
void copy_rect(int minx, int maxx, int miny, int maxy, int newx, int newy, int source_page, int dest_page,
               bool skip_transparent)
{
    if (!kit_valid_page(source_page) || !kit_valid_page(dest_page) || minx > maxx || miny > maxy) {
        return;
    }
    int64_t dx = static_cast<int64_t>(newx) - minx;
    int64_t dy = static_cast<int64_t>(newy) - maxy;
    KitRect page = kit_page_rect();
    KitRect src = kit_intersect(KitRect{minx, maxx, miny, maxy}, page);
    src = kit_intersect(src, KitRect{page.minx - dx, page.maxx - dx, page.miny - dy, page.maxy - dy});
    if (kit_rect_empty(src)) {
        return;
    }
    if (!skip_transparent && (dx & 3) == 0) {
        // Every pixel keeps its plane: each plane's bytes of a row move at once, the rows in
        // the order that reads a source row before the copy can overwrite it.
        const bool upward = source_page == dest_page && dy > 0;
        for (int64_t i = 0; i <= src.maxy - src.miny; ++i) {
            const int64_t y = upward ? src.maxy - i : src.miny + i;
            for (int64_t p = 0; p < 4; ++p) {
                const int64_t x0 = src.minx + ((p - src.minx) & 3);
                const int64_t x1 = src.maxx - ((src.maxx - p) & 3);
                if (x0 <= x1) {
                    std::memmove(&kit_pixel(dest_page, x0 + dx, y + dy), &kit_pixel(source_page, x0, y),
                                 static_cast<size_t>((x1 >> 2) - (x0 >> 2) + 1));
                }
            }
        }
        return;
    }
    static uint8_t buffer[SCREEN_WIDTH * SCREEN_HEIGHT];
    int64_t w = src.maxx - src.minx + 1;
    for (int64_t y = src.miny; y <= src.maxy; ++y) {
        for (int64_t x = src.minx; x <= src.maxx; ++x) {
            buffer[(y - src.miny) * w + (x - src.minx)] = kit_pixel(source_page, x, y);
        }
    }
    for (int64_t y = src.miny; y <= src.maxy; ++y) {
        for (int64_t x = src.minx; x <= src.maxx; ++x) {
            uint8_t c = buffer[(y - src.miny) * w + (x - src.minx)];
            if (skip_transparent && kit_is_transparent(c)) {
                continue;
            }
            kit_pixel(dest_page, x + dx, y + dy) = c;
        }
    }
}

}   // namespace

// --- set-up -------------------------------------------------------------------------------

void kit_reset() { kit_state = KitState{}; }

void init_graphics_kit() { kit_reset(); }

void set_video_mode(int mode)
{
    Host* host = machine_host();
    if (mode == 22) {
        std::memset(vga_planes, 0, sizeof vga_planes);
        load_default_dac();
        video.mode = 22;
        video.visual_page = 0;
        video.pan_x = 0;
        video.pan_y = 0;
        kit_state.active_page = 0;
        kit_state.hidden_page = 0;
        kit_state.cursor_x = 0;
        kit_state.cursor_y = 0;
        kit_state.colour = 0;
        set_clip_rect(0, SCREEN_WIDTH - 1, 0, SCREEN_HEIGHT - 1);
        if (host != nullptr) {
            host->set_graphics_mode(true);
        }
    } else if (mode == 3) {
        video.mode = 3;
        if (host != nullptr) {
            host->set_graphics_mode(false);
        }
    }
}

int get_video_mode() { return video.mode; }

// The text screen is the terminal the program was started from: nothing to restore.
void reset_text_screen() {}

// --- pages --------------------------------------------------------------------------------

void set_active_page(int page)
{
    if (kit_valid_page(page)) {
        kit_state.active_page = page;
    }
}

void set_visual_page(int page)
{
    if (!kit_valid_page(page)) {
        return;
    }
    const uint64_t now = machine_now_ns();
    if (now < video.flip_shown_ns) {
        machine_wait_ns(video.flip_shown_ns - now);
    }
    video.visual_page = page;
    video.flip_shown_ns = machine_next_frame_ns();
    machine_present();
}

bool pages_alike(int a, int b)
{
    if (!kit_valid_page(a) || !kit_valid_page(b)) {
        return false;
    }
    for (const auto& plane : vga_planes) {
        if (std::memcmp(plane + a * MODEX_PAGE_BYTES, plane + b * MODEX_PAGE_BYTES, MODEX_PAGE_BYTES) != 0) {
            return false;
        }
    }
    return true;
}

int get_active_page() { return kit_state.active_page; }
int get_visual_page() { return video.visual_page; }

void set_hidden_page(int page)
{
    if (kit_valid_page(page)) {
        kit_state.hidden_page = page;
    }
}

void copy_page(int from, int to)
{
    if (!kit_valid_page(from) || !kit_valid_page(to) || from == to) {
        return;
    }
    for (auto& plane : vga_planes) {
        std::memcpy(plane + to * MODEX_PAGE_BYTES, plane + from * MODEX_PAGE_BYTES, MODEX_PAGE_BYTES);
    }
}

void save_rect_to_hidden(int minx, int maxx, int miny, int maxy)
{
    copy_rect(minx, maxx, miny, maxy, minx, maxy, kit_state.active_page, kit_state.hidden_page, false);
}

void restore_rect_from_hidden(int minx, int maxx, int miny, int maxy)
{
    copy_rect(minx, maxx, miny, maxy, minx, maxy, kit_state.hidden_page, kit_state.active_page, false);
}

void copy_rect_between_pages(int minx, int maxx, int miny, int maxy, int newx, int newy, int source_page, int dest_page)
{
    copy_rect(minx, maxx, miny, maxy, newx, newy, source_page, dest_page, false);
}

void copy_rect_transparent(int minx, int maxx, int miny, int maxy, int newx, int newy, int source_page, int dest_page)
{
    copy_rect(minx, maxx, miny, maxy, newx, newy, source_page, dest_page, true);
}

// --- state --------------------------------------------------------------------------------

void set_color(int colour) { kit_state.colour = colour; }
int get_color() { return kit_state.colour; }

void move_to(int x, int y)
{
    kit_state.cursor_x = x;
    kit_state.cursor_y = y;
}

void move_relative(int dx, int dy)
{
    kit_state.cursor_x = kit_saturate(static_cast<int64_t>(kit_state.cursor_x) + dx);
    kit_state.cursor_y = kit_saturate(static_cast<int64_t>(kit_state.cursor_y) + dy);
}

int get_cursor_x() { return kit_state.cursor_x; }
int get_cursor_y() { return kit_state.cursor_y; }

// The clip region is kept inside the page; min > max leaves it empty.
void set_clip_rect(int minx, int maxx, int miny, int maxy)
{
    KitRect r = kit_intersect(KitRect{minx, maxx, miny, maxy}, kit_page_rect());
    kit_state.clip_minx = static_cast<int>(r.minx);
    kit_state.clip_maxx = static_cast<int>(r.maxx);
    kit_state.clip_miny = static_cast<int>(r.miny);
    kit_state.clip_maxy = static_cast<int>(r.maxy);
}

void set_transparent_color(int colour, int transparent)
{
    if (colour < 0 || colour > 15) {
        return;
    }
    uint16_t bit = static_cast<uint16_t>(1u << colour);
    if (transparent != 0) {
        kit_state.transparent_colours |= bit;
    } else {
        kit_state.transparent_colours &= static_cast<uint16_t>(~bit);
    }
}

// Bit c of the mask marks colour c (0..15) transparent.
void set_transparency_mask(int mask) { kit_state.transparent_colours = static_cast<uint16_t>(mask & 0xFFFF); }

// --- palette and display ------------------------------------------------------------------

void set_dac_range(int first, int count, const uint8_t* triples)
{
    if (triples == nullptr || first < 0 || first > 255 || count <= 0) {
        return;
    }
    if (count > 256 - first) {
        count = 256 - first;
    }
    if (video.retrace_wait) {
        machine_wait_retrace();
    }
    for (int i = 0; i < count * 3; ++i) {
        video.dac[first * 3 + i] = triples[i] & 63;
    }
}

void get_dac_range(int first, int count, uint8_t* triples)
{
    if (triples == nullptr || first < 0 || first > 255 || count <= 0) {
        return;
    }
    if (count > 256 - first) {
        count = 256 - first;
    }
    std::memcpy(triples, video.dac + first * 3, static_cast<size_t>(count) * 3);
}

void set_retrace_wait(int on) { video.retrace_wait = on != 0; }

// With the retrace wait on, a move of the display start waits for the retrace; the start it
// already has is written again at once, as it changes nothing on the screen.
void pan_display(int x, int y)
{
    if (video.retrace_wait && (x != video.pan_x || y != video.pan_y)) {
        machine_wait_retrace();
    }
    video.pan_x = x;
    video.pan_y = y;
}

// --- time ---------------------------------------------------------------------------------

// Waits until the BIOS clock has counted n more ticks. The BIOS handler only counts while
// IRQ0 reaches it; should a program's handler stop chaining, the wait still ends after four
// times the nominal time so that it can never hang.
void wait_clock_ticks(int ticks)
{
    if (ticks <= 0) {
        return;
    }
    constexpr uint64_t BIOS_TICK_NS = 54'925'493;   // 65,536 / 1,193,180 s
    uint32_t start = bios_tick_count();
    uint64_t deadline = machine_now_ns() + static_cast<uint64_t>(ticks) * BIOS_TICK_NS * 4;
    while (bios_tick_count() - start < static_cast<uint32_t>(ticks) && machine_now_ns() < deadline) {
        machine_idle(1'000'000);
    }
}
