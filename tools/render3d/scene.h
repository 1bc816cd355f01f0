// One frame of the 3-D view drawn the way the flight loop draws it (camera, sky, stars,
// cells, sky palette), from a generated world map in the game directory, and the cockpit
// over it: the whole cockpit in the cockpit view with the panel, the tail in the rear view.
#pragma once

#include <cstdint>
#include <string>

struct Scene {
    const char* name;
    int32_t time_of_day;   // 1 .. 6
    int32_t weather;       // 1 clear, 2 overcast
    uint8_t haze;          // 1 .. 3 as in a mission file
    int32_t view;          // a VIEW_ value
    int32_t panel;         // cockpit panel shown
    int32_t x, y, z;       // the aircraft, world feet
    int32_t heading, pitch, roll;
    int32_t detail;     // scenery_detail
    int32_t range;      // view_range_miles
    int32_t shading;    // ground_shading
    int32_t blackout;   // blackout_level
};

// Starts the headless machine in mode 22 with the rasteriser ready, the aircraft model and
// the interface sheets loaded and the cockpit page put up as a flight starts it. game_dir becomes the current directory. False when the directory cannot be entered.
bool start_scene_machine(const std::string& game_dir);
// Loads the map and palette of the scene's time of day and weather (once per setting).
void load_scene_world(const Scene& scene);
// Draws one frame of the scene into page 0 (the aircraft moved to the scene's place): the
// 3-D view, then the cockpit.
void draw_scene_frame(const Scene& scene);
void draw_scene_view(const Scene& scene);
void draw_scene_cockpit(const Scene& scene);
// The page through the DAC as 320 × 240 RGB.
void scene_picture(uint8_t* rgb);
