// The graphics kit: video modes, pages, drawing, images, PCX and pixel-run files, palette,
// keyboard, mouse, joysticks and clock waits.
//
// Conventions: x right, y down, colours are palette indices. Rectangles are (minx, maxx,
// miny, maxy) with inclusive bounds. Images are one byte per pixel, drawn with their
// lower-left corner at the graphics cursor, stored bottom row first. The kit keeps a
// graphics cursor, a current colour, a clip region, and an active, visual and hidden page.
#pragma once

#include <cstdint>

// --- set-up -------------------------------------------------------------------------------
void init_graphics_kit();
// 22: 320 x 240 x 256 planar, pages 0..2 (clears video memory, default DAC, full clip
// region, pages 0); 3: text mode.
void set_video_mode(int mode);
int get_video_mode();
void reset_text_screen();

// --- pages --------------------------------------------------------------------------------
void set_active_page(int page);
// Shows the page. The display takes one page a refresh: when the page of the previous flip
// has not reached the screen yet (no retrace has begun since), the flip first waits for the
// retrace that shows it. So a loop of flips runs at the display's rate, and a loop that has
// waited for a retrace since its last flip (a palette write) flips at once. A headless machine
// set to a frame rate of its own shows a flipped page at the next frame of that rate instead.
void set_visual_page(int page);
int get_active_page();
int get_visual_page();
void set_hidden_page(int page);
void copy_page(int from, int to);
// Whether two pages hold the same pixels.
bool pages_alike(int a, int b);
void save_rect_to_hidden(int minx, int maxx, int miny, int maxy);
void restore_rect_from_hidden(int minx, int maxx, int miny, int maxy);
// (newx, newy) is the destination's lower-left corner.
void copy_rect_between_pages(int minx, int maxx, int miny, int maxy, int newx, int newy, int source_page,
                             int dest_page);
void copy_rect_transparent(int minx, int maxx, int miny, int maxy, int newx, int newy, int source_page, int dest_page);

// --- state --------------------------------------------------------------------------------
void set_color(int colour);
int get_color();
void move_to(int x, int y);
void move_relative(int dx, int dy);
int get_cursor_x();
int get_cursor_y();
void set_clip_rect(int minx, int maxx, int miny, int maxy);
// colour 0..15: 1 transparent, 0 opaque.
void set_transparent_color(int colour, int transparent);
void set_transparency_mask(int mask);

// --- lines and points ---------------------------------------------------------------------
void line_to(int x, int y);
void line_relative(int dx, int dy);
void draw_dashed_line_to(int x, int y, int pattern);
void draw_dashed_line_relative(int dx, int dy, int pattern);
void draw_point(int x, int y);
int read_pixel(int x, int y);   // -1 outside the clip region

// --- fills and outlines -------------------------------------------------------------------
void draw_filled_rect(int minx, int maxx, int miny, int maxy);   // "unclipped"
void draw_filled_rect_clipped(int minx, int maxx, int miny, int maxy);
void draw_box(int minx, int maxx, int miny, int maxy);   // outline, clipped
// pairs: n (x, y) pairs; work_area: scratch the caller provides (may be nullptr here).
void draw_filled_polygon(const int* pairs, int* work_area, int n);
void draw_polygon_outline(const int* pairs, int n);
void draw_filled_circle(int radius);   // around the cursor, clipped
void draw_circle(int radius);          // outline around the cursor, clipped

// --- images -------------------------------------------------------------------------------
void draw_image(const uint8_t* image, int width, int height);
void draw_image_transparent(const uint8_t* image, int width, int height);
void draw_clipped_image(const uint8_t* image, int width, int height);
void read_image(uint8_t* buffer, int width, int height);
void scale_image(const uint8_t* source, uint8_t* dest, int width, int height, int new_width, int new_height);

// --- files --------------------------------------------------------------------------------
// 0 shown, 1 cannot open (errno set), 2 not a 256-colour run-length PCX picture, 3 its
// picture data ends early (what it held is drawn), 4 (flags 0 only) no palette at its end.
// flags 1: DAC untouched; 0: DAC from the file.
int show_pcx_file(const char* name, int flags);
// 0 read, 1 cannot open (errno set), 2 not a 256-colour PCX picture, 4 no palette at its
// end. 768 bytes of 6-bit values.
int read_pcx_palette(const char* name, uint8_t* palette768);
// The two savers of a region of the active page: 0 saved; 1 not (errno set), a previous file
// of the name left whole; never through a link.
int save_pcx_file(int minx, int maxx, int miny, int maxy, const char* name);
int save_pixel_run_file(int minx, int maxx, int miny, int maxy, const char* name);
int show_pixel_run_file(const char* name, int width);

// --- palette and display ------------------------------------------------------------------
void set_dac_range(int first, int count, const uint8_t* triples);
void get_dac_range(int first, int count, uint8_t* triples);
void set_retrace_wait(int on);
void pan_display(int x, int y);

// --- keyboard (key_down_table: platform/input.h) ------------------------------------------
void set_keyboard_handler(int install);
void wait_for_key(unsigned char* key, unsigned char* aux);
void poll_key(unsigned char* key, unsigned char* aux);

// --- mouse --------------------------------------------------------------------------------
int init_mouse();   // -1: no mouse
void show_mouse_cursor(int visible);
void move_mouse_cursor(int x, int y);
void remove_mouse_handler();
void get_mouse_state(int* x, int* y, int* buttons);
void get_mouse_button_event(int n, int* count, int* x, int* y);
void set_mouse_limits(int minx, int maxx, int miny, int maxy);

// --- joysticks ----------------------------------------------------------------------------
int init_joystick(int stick);     // 0 present, -1 absent
int read_joystick_x(int stick);   // raw count, -1 no answer
int read_joystick_y(int stick);
int read_joystick_buttons(int stick);   // bits 0 and 1

// --- time ---------------------------------------------------------------------------------
void wait_clock_ticks(int ticks);   // BIOS ticks of 1/18.2 s

// Kit state back to its start (tests).
void kit_reset();
