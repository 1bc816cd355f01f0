// The game time of the test pilots: the frames they see and the game ticks flown between them.
#pragma once

#include <cstdint>

// The game time the pilots see. At each frame of the machine's rate the picture of the frame
// just flown goes on the screen, and at the event pumps of that moment the state a pilot reads
// is that frame's: shown_frame() is true there, and flown_ticks() counts the game ticks flown up
// to it (a frame with T held counts four times its clock ticks). At the other pumps the game may
// be part of the way through the next frame, so whatever steers by rates of change reads the
// state at shown frames only and takes the rates over the game ticks flown between them: never
// per pump or per millisecond of machine time, which both depend on the frame rate.
bool shown_frame();
int64_t flown_ticks();
constexpr double TICKS_PER_SECOND = 128;   // game ticks a second of game time
// The game ticks between two steering decisions, about 50 ms: every frame at 20 frames a second,
// every third at 60.
constexpr int32_t STEER_TICKS = 6;

// A rate of change over game time. A value is taken at shown frames only, once per frame, with
// flown_ticks; the rate runs from the newest value back to the newest one at least span_ticks
// older (the one before with a span of 0), in units a second of game time. Over a frame or two
// the whole feet of a position or the whole units of a slowly turning angle make a rate jump:
// a longer span smooths that out. Angles are in degrees and their differences are wrapped.
class TickRate {
public:
    explicit TickRate(int64_t span_ticks, bool angle = false) : span_(span_ticks), angle_(angle) {}
    // Takes the value where a shown frame allows and returns the rate (0 until there are two).
    double take(double value);

private:
    static constexpr int SAMPLES = 32;
    int64_t span_;
    bool angle_;
    int64_t ticks_[SAMPLES] = {};
    double values_[SAMPLES] = {};
    int count_ = 0;
    double rate_ = 0;
};
