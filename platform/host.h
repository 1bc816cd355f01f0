// What the virtual PC needs of the machine it runs on: a screen, events, audio.
#pragma once

#include <cstdint>

class Host {
public:
    virtual ~Host() = default;
    // Virtual-clock host (no threads, time moves only at wait points).
    virtual bool is_virtual() const = 0;
    // Reads pending host events into the input state (main thread only).
    virtual void pump_events() = 0;
    // Virtual-clock hosts: the machine time of the next input event they hold (UINT64_MAX:
    // none). The clock stops there and pumps, so a key press and its release reach the
    // program at their own times, as keyboard interrupts would, even inside one long wait.
    virtual uint64_t next_input_ns() const { return UINT64_MAX; }
    // Virtual-clock hosts: the frames a second the machine gives the program, a flip being
    // shown at the next frame of that rate rather than at the next retrace (0: one frame a
    // retrace, as the display gives them).
    virtual int frames_per_second() const { return 0; }
    // Shows a 320 x 240 RGB picture (the visual page through the DAC), with the mouse cursor
    // drawn over it at (cursor_x, cursor_y) when cursor is set. The machine calls it only when
    // the picture or the cursor changed.
    virtual void present(const uint8_t* rgb, bool cursor, int cursor_x, int cursor_y) = 0;
    // Graphics mode on (22) or off (3): the window is shown or hidden.
    virtual void set_graphics_mode(bool on) = 0;
    // Real-time hosts: sleeps for ns at most, and less when host events arrive; true when it
    // ended for them (pump_events takes them). Virtual hosts never call this.
    virtual bool wait_for_events(uint64_t ns) = 0;
    // Audio output: hosts pull 16-bit stereo frames at the rate they choose through this
    // source; set by the sound drivers (nullptr: silence). A host whose sound nobody hears (no
    // device, no capture) still pulls at the same pace, with stereo_frames nullptr: the source
    // moves on exactly as far without making the frames.
    using AudioSource = void (*)(int16_t* stereo_frames, int frame_count, int rate);
    virtual void set_audio_source(AudioSource source) = 0;
    virtual int audio_rate() const = 0;   // frames per second the host pulls at
};
