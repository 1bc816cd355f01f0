// The radio: short recorded lines from the tower, the warning voice and the wingmen, one at a
// time on the radio clip slot with a caption at the top of the screen. Lines requested while
// another plays wait and follow in order of their ids; some are heard once per flight.
#pragma once

#include <cstdint>

constexpr int RADIO_IDS = 20;

constexpr int32_t RADIO_IDLE = 0;
constexpr int32_t RADIO_PLAYING = 1;
constexpr int32_t RADIO_WAITING = 2;
constexpr int32_t RADIO_SPENT = 3;

// The line ids.
constexpr int32_t RADIO_TAKEOFF_CLEARANCE = 1;
constexpr int32_t RADIO_GO_HOME = 10;
constexpr int32_t RADIO_GOT_EM = 8;
constexpr int32_t RADIO_ON_THE_MONEY = 9;
constexpr int32_t RADIO_STOP_SHOOTING = 11;
constexpr int32_t RADIO_WHOSE_SIDE = 12;
constexpr int32_t RADIO_GET_YOU = 13;
constexpr int32_t RADIO_BOOM = 14;
constexpr int32_t RADIO_HELP = 18;
constexpr int32_t RADIO_LANDING_CLEARANCE = 2;
constexpr int32_t RADIO_PULL_UP = 5;
constexpr int32_t RADIO_WAYPOINT = 6;
constexpr int32_t RADIO_COMPANY = 7;
constexpr int32_t RADIO_EJECT = 15;
constexpr int32_t RADIO_CHECK_SIX = 16;
constexpr int32_t RADIO_ALTITUDE = 19;

// Lines last this many game ticks when digital output is off.
constexpr uint32_t RADIO_SILENT_LINE_TICKS = 256;

struct RadioMessageQueue {
    int32_t state[RADIO_IDS];   // RADIO_IDLE .. RADIO_SPENT
    int32_t once_only[RADIO_IDS];
    int32_t current;   // 0: no line
    uint32_t start_tick;
};
// (The last requested id and its flag belong to the flight recorder: radio_request_id and
// radio_request_flag.)
extern RadioMessageQueue radio_queue;

// Clip file and caption of a line; nullptr for ids without one (and ids out of range).
const char* radio_clip_name(int32_t id);
const char* radio_caption(int32_t id);

// One caption line centred on x 160, glyph bottoms on row 7 (nothing while the instructor is on).
void draw_radio_caption(const char* text);

// Queues a line (or starts it when the radio is free); the flight recorder notes the request.
void request_radio_message(int32_t id);
// Every line idle and no line playing (each flight).
void reset_radio_messages();
// Once a frame: ends and starts lines and draws the caption of the current one.
void update_radio_messages();
