// Test pilots: programs that fly qz headless by watching the game's own state and pressing
// keys and moving the stick the way a player would. Every input they give is written as an
// input script, so plain qz with QZ_SCRIPT repeats the same flight frame for frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/host_headless/input_script.h"
#include "tools/test_pilot/flight_director.h"
#include "tools/test_pilot/game_time.h"

class FlightDirector;

class Pilot {
public:
    virtual ~Pilot() = default;
    // Settings over the defaults, saved to config.dat before the game starts.
    virtual void configure() {}
    // Called at every event pump of the headless host.
    virtual void step() = 0;
    // After the run: prints what happened and returns 0 when the flight did what it set out to.
    virtual int finish(std::FILE* out) = 0;

    // The framework's side (pilot_main.cpp).
    void pump(uint64_t now_ns, std::vector<ScriptEvent>* added);
    const std::vector<ScriptEvent>& recorded() const { return recorded_; }

protected:
    // Machine time of this pump, and the first whole millisecond from it.
    uint64_t now_ns() const { return now_ns_; }
    uint64_t now_ms() const { return (now_ns_ + 999'999) / 1'000'000; }

    // Inputs, delay_ms after now.
    void key_down(int scancode, uint64_t delay_ms = 0);
    void key_up(int scancode, uint64_t delay_ms = 0);
    void tap(int scancode, uint64_t delay_ms = 0);   // down, and up 60 ms later
    void screenshot(const std::string& file, uint64_t delay_ms = 0);
    // The picture of the frame the game draws now (or has just drawn), taken once that frame is
    // on the screen: at the first pump after the next frame has begun. A picture taken at once
    // shows the frame before, drawn before what the pilot sees happened.
    void screenshot_of_this_frame(const std::string& file);
    // The mouse at (x, y) of the 320 x 240 screen with the buttons (bit 0 the left one).
    void mouse(int x, int y, int buttons, uint64_t delay_ms = 0);
    void exit_run(uint64_t delay_ms = 0);
    // Joystick 1 at control values -256..256 (roll right and pull positive); sent only when
    // it moves. configure_joystick() makes the game read it with a linear calibration.
    void stick(int32_t roll, int32_t pitch, int buttons = 0);
    // Joystick 1's raw counts and buttons, delay_ms after now.
    void joystick_raw(int32_t x, int32_t y, int buttons, uint64_t delay_ms);
    static void configure_joystick();
    // From the runway: stick neutral until rotate_speed ft/s, then the nose 10 degrees up; from
    // 150 ft the gear comes up and the director holds heading and altitude_ft.
    void climb_out(FlightDirector& director, int16_t heading, int32_t altitude_ft, int32_t rotate_speed);
    // The joystick, and the instructor and beginner mode off (the instructor's boxes would
    // stop the game): the settings of a pilot flying a combat mission.
    static void configure_combat_pilot();

    // From the title through the pilot screen to the main menu's entry at index (training.1 ..
    // training.8 are 0..7, combat.1 .. are 8..); call once at the first step. The pilot flown
    // is pilot 1.
    void start_mission(int index);
    // Keystrokes that type the text, from delay_ms after now, 100 ms a character.
    void type_text(const std::string& text, uint64_t delay_ms);
    // True from the first frame of the flight started by start_mission until it ends.
    bool flying();
    // True once every period_ms of machine time (the first call included).
    bool every(uint64_t period_ms, uint64_t* last_ms);
    // True at a shown frame once period_ticks of game time have been flown since the last time
    // it was (the first shown frame included): the pace of decisions that steer.
    bool every_flown(int32_t period_ticks, int64_t* last_ticks);

    void log(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    void add(ScriptEvent e, uint64_t delay_ms);
    // The whole millisecond at which inputs given now land. A script's event reaches the
    // program at the first pump of its time; the game may have run since a pump of this same
    // time, so inputs given at a later one land at the next millisecond.
    uint64_t input_ms() const { return now_ms() + (again_at_now_ && now_ns_ % 1'000'000 == 0 ? 1 : 0); }

    struct PendingShot {
        std::string file;
        uint32_t frame_tick;   // last_frame_tick when it was asked for
    };
    std::vector<PendingShot> pending_shots_;
    uint64_t now_ns_ = 0;
    bool again_at_now_ = false;   // an earlier pump had the same machine time
    bool pumped_ = false;
    std::vector<ScriptEvent>* added_ = nullptr;
    std::vector<ScriptEvent> recorded_;
    int32_t stick_x_ = -1, stick_y_ = -1, stick_buttons_ = -1;
    uint64_t flight_from_ms_ = UINT64_MAX;
    uint32_t frame_tick_seen_ = 0;
    bool frame_tick_taken_ = false;
    bool flight_seen_ = false;
    bool announced_ = false;
    bool gear_raised_ = false;
};

// Runs the game headless in the current directory (a game directory) with the pilot at the
// controls: its settings into config.dat, every input it gives into the input script at
// script_path (nullptr: none), QZ_AUDIO_OUT as qz takes it; at exit the pilot's finish
// reports and a pilot that did not do what it set out to ends the program with status 3.
// Returns the game's status.
int run_pilot(std::unique_ptr<Pilot> pilot, const char* program, const char* script_path);

using PilotFactory = std::unique_ptr<Pilot> (*)();
bool register_pilot(const char* name, const char* what, PilotFactory make);

#define QZ_PILOT_JOIN2(a, b) a##b
#define QZ_PILOT_JOIN(a, b) QZ_PILOT_JOIN2(a, b)
#define QZ_PILOT(name, what, Class)                                                                                    \
    static const bool QZ_PILOT_JOIN(pilot_registered_, __LINE__) =                                                     \
        register_pilot(name, what, []() -> std::unique_ptr<Pilot> { return std::make_unique<Class>(); })
