// The window host: SDL2 shows the picture scaled by a whole factor, reads the keyboard,
// mouse and joysticks, and plays the audio. Real time: the machine's timer thread raises
// the interrupts; this host runs on the main thread.
#include "platform/host_sdl/sdl_host.h"

#include <SDL.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/host.h"
#include "platform/input.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace {

constexpr int SDL_AUDIO_RATE = 44100;
constexpr int MAX_STICKS = 2;

// The mouse pointer the host draws over the picture: X outline, O fill, hot spot top left.
constexpr int CURSOR_W = 10, CURSOR_H = 16;
const char* const CURSOR_SHAPE[CURSOR_H] = {
    "X.........", "XX........", "XOX.......", "XOOX......", "XOOOX.....", "XOOOOX....", "XOOOOOX...", "XOOOOOOX..",
    "XOOOOOOOX.", "XOOOOOXXXX", "XOOXOOX...", "XOX.XOOX..", "XX..XOOX..", "X....XOOX.", ".....XOOX.", "......XX..",
};

// Game-port style raw count of an SDL axis: 0..300, centre near 150.
int raw_count(Sint16 axis) { return (static_cast<int>(axis) + 32768) * 300 / 65535; }

std::atomic<Host::AudioSource> audio_source{nullptr};

void audio_callback(void*, Uint8* stream, int len)
{
    int frames = len / 4;
    Host::AudioSource source = audio_source.load();
    if (source != nullptr) {
        source(reinterpret_cast<int16_t*>(stream), frames, SDL_AUDIO_RATE);
    } else {
        std::memset(stream, 0, static_cast<size_t>(len));
    }
}

// Without an audio device the source still moves on at the pace a device would pull it,
// making nothing, since nobody hears it.
uint64_t null_sink_frames = 0;
void null_sink_device(uint64_t now_ns)
{
    Host::AudioSource source = audio_source.load();
    uint64_t due = static_cast<uint64_t>(static_cast<unsigned __int128>(now_ns) * SDL_AUDIO_RATE / 1'000'000'000u);
    if (due < null_sink_frames || source == nullptr) {
        null_sink_frames = due;
        return;
    }
    while (null_sink_frames < due) {
        uint64_t left = due - null_sink_frames;
        int n = left > 1024 ? 1024 : static_cast<int>(left);
        source(nullptr, n, SDL_AUDIO_RATE);
        null_sink_frames += static_cast<uint64_t>(n);
    }
}

class SdlHost : public Host {
public:
    SdlHost(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, int scale)
        : window_(window), renderer_(renderer), texture_(texture), scale_(scale)
    {
        std::memset(frame_, 0, sizeof frame_);
    }

    ~SdlHost() override
    {
        if (audio_device_ != 0) {
            SDL_CloseAudioDevice(audio_device_);
        }
        machine_remove_device(null_sink_device);
        audio_source.store(nullptr);
        for (auto& j : sticks_) {
            if (j != nullptr) {
                SDL_JoystickClose(j);
            }
        }
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool is_virtual() const override { return false; }

    void pump_events() override
    {
        if (attached_generation_ != input_generation()) {
            attach();
        }
        poll_sticks();
        int wx, wy;
        if (input_take_mouse_warp(&wx, &wy) && SDL_GetMouseFocus() == window_) {
            int to_x = 0, to_y = 0;
            SDL_RenderLogicalToWindow(renderer_, static_cast<float>(wx) + 0.5f, static_cast<float>(wy) + 0.5f, &to_x,
                                      &to_y);
            SDL_WarpMouseInWindow(window_, to_x, to_y);
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            handle(e);
        }
    }

    void present(const uint8_t* rgb, bool cursor, int cursor_x, int cursor_y) override
    {
        std::memcpy(frame_, rgb, sizeof frame_);
        cursor_drawn_ = cursor;
        cursor_x_ = cursor_x;
        cursor_y_ = cursor_y;
        redraw();
    }

    void set_graphics_mode(bool on) override
    {
        if (on) {
            SDL_ShowWindow(window_);
            SDL_RaiseWindow(window_);
        } else {
            SDL_HideWindow(window_);
        }
    }

    bool wait_for_events(uint64_t ns) override
    {
        // A stick moved since the last look ends the wait at once; the wait itself sees only
        // the display connection (the machine wakes at least for every IRQ0, and looks again).
        if (poll_sticks()) {
            return true;
        }
        // SDL waits on the display connection in whole milliseconds; the rest of a wait is slept.
        const uint64_t ms = ns / 1'000'000u;
        if (ms > 0) {
            return SDL_WaitEventTimeout(nullptr, ms > INT_MAX ? INT_MAX : static_cast<int>(ms)) != 0;
        }
        struct timespec t;
        t.tv_sec = 0;
        t.tv_nsec = static_cast<long>(ns);
        nanosleep(&t, nullptr);
        return false;
    }

    void set_audio_source(AudioSource source) override
    {
        audio_source.store(source);
        if (source != nullptr && !audio_tried_) {
            audio_tried_ = true;
            open_audio();
        }
    }

    int audio_rate() const override { return SDL_AUDIO_RATE; }

private:
    void open_audio()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{};
            want.freq = SDL_AUDIO_RATE;
            want.format = AUDIO_S16SYS;
            want.channels = 2;
            want.samples = 1024;
            want.callback = audio_callback;
            SDL_AudioSpec have{};
            audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (audio_device_ == 0) {
                // Nothing to play on: SDL's audio, which watches for devices, is not kept running.
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
        if (audio_device_ != 0) {
            SDL_PauseAudioDevice(audio_device_, 0);
        } else {
            // No sound: the program goes on in silence.
            null_sink_frames = 0;
            machine_add_device(null_sink_device);
        }
    }

    // A new machine start cleared the input state: announce the mouse and the sticks again.
    void attach()
    {
        attached_generation_ = input_generation();
        input_set_mouse_present(true);
        mouse_buttons_ = 0;
        for (StickReport& r : reported_) {
            r = StickReport{};
        }
        poll_sticks();
    }

    // The sticks are read by polling, not by their events: while joystick events are on, SDL's
    // wait for events cannot sleep on the display connection and looks for them every
    // millisecond instead. Sticks that came or went are opened or closed; a stick's state goes to
    // the machine when it changed. True when something changed.
    bool poll_sticks()
    {
        SDL_JoystickUpdate();
        for (SDL_Joystick*& j : sticks_) {
            if (j != nullptr && SDL_JoystickGetAttached(j) == SDL_FALSE) {
                SDL_JoystickClose(j);
                j = nullptr;
            }
        }
        const int devices = SDL_NumJoysticks();
        if (devices != known_devices_) {
            known_devices_ = devices;
            for (int d = 0; d < devices; ++d) {
                open_stick(d);
            }
        }
        bool changed = false;
        for (int s = 0; s < MAX_STICKS; ++s) {
            changed = report_stick(s) || changed;
        }
        return changed;
    }

    void open_stick(int device_index)
    {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
        for (SDL_Joystick* j : sticks_) {
            if (j != nullptr && SDL_JoystickInstanceID(j) == id) {
                return;   // open already
            }
        }
        for (SDL_Joystick*& j : sticks_) {
            if (j == nullptr) {
                j = SDL_JoystickOpen(device_index);
                return;
            }
        }
    }

    // What the machine was last told of a stick.
    struct StickReport {
        bool told = false, present = false;
        int x = -1, y = -1, buttons = 0;
    };

    bool report_stick(int s)
    {
        SDL_Joystick* j = sticks_[s];
        StickReport now;
        now.told = true;
        if (j != nullptr) {
            now.present = true;
            const int axes = SDL_JoystickNumAxes(j);
            now.x = axes > 0 ? raw_count(SDL_JoystickGetAxis(j, 0)) : -1;
            now.y = axes > 1 ? raw_count(SDL_JoystickGetAxis(j, 1)) : -1;
            for (int b = 0; b < 2 && b < SDL_JoystickNumButtons(j); ++b) {
                if (SDL_JoystickGetButton(j, b) != 0) {
                    now.buttons |= 1 << b;
                }
            }
        }
        StickReport& last = reported_[s];
        if (last.told && last.present == now.present && last.x == now.x && last.y == now.y &&
            last.buttons == now.buttons) {
            return false;
        }
        last = now;
        input_joystick_event(s + 1, now.present, now.x, now.y, now.buttons);
        return true;
    }

    void handle(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_QUIT: machine_exit(0);
        case SDL_KEYDOWN:
        case SDL_KEYUP: key(e.key); break;
        case SDL_MOUSEMOTION:
            mouse_x_ = e.motion.x;
            mouse_y_ = e.motion.y;
            input_mouse_event(mouse_x_, mouse_y_, mouse_buttons_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                      : e.button.button == SDL_BUTTON_RIGHT  ? 2
                      : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                             : 0;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                mouse_buttons_ |= bit;
            } else {
                mouse_buttons_ &= ~bit;
            }
            mouse_x_ = e.button.x;
            mouse_y_ = e.button.y;
            input_mouse_event(mouse_x_, mouse_y_, mouse_buttons_);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has the focus never reach us.
                input_release_all_keys();
                if (mouse_buttons_ != 0) {
                    mouse_buttons_ = 0;
                    input_mouse_event(mouse_x_, mouse_y_, 0);
                }
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redraw();
            }
            break;
        default: break;
        }
    }

    void key(const SDL_KeyboardEvent& k)
    {
        bool down = k.type == SDL_KEYDOWN;
        // Alt+Enter switches between the window and full screen; the program never sees it.
        if (k.keysym.scancode == SDL_SCANCODE_RETURN && down && (k.keysym.mod & KMOD_ALT) != 0) {
            if (k.repeat == 0) {
                toggle_full_screen();
            }
            enter_swallowed_ = true;
            return;
        }
        if (k.keysym.scancode == SDL_SCANCODE_RETURN && !down && enter_swallowed_) {
            enter_swallowed_ = false;
            return;
        }
        uint8_t scancode = scancode_from_hid_usage(static_cast<int>(k.keysym.scancode));
        if (scancode == 0) {
            return;
        }
        if (down && k.repeat != 0) {
            input_key_repeat(scancode);
        } else {
            input_key_event(scancode, down);
        }
    }

    void toggle_full_screen()
    {
        full_screen_ = !full_screen_;
        SDL_SetWindowFullscreen(window_, full_screen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!full_screen_) {
            SDL_SetWindowSize(window_, SCREEN_WIDTH * scale_, SCREEN_HEIGHT * scale_);
        }
        // The picture keeps its aspect: whole-factor scaling, black borders around it.
        SDL_RenderSetLogicalSize(renderer_, SCREEN_WIDTH, SCREEN_HEIGHT);
        redraw();
    }

    void redraw()
    {
        // The cursor is drawn over a copy; without it the picture goes up as it is.
        static uint8_t picture[SCREEN_WIDTH * SCREEN_HEIGHT * 3];
        const uint8_t* shown = frame_;
        if (cursor_drawn_) {
            std::memcpy(picture, frame_, sizeof picture);
            shown = picture;
            int mx = cursor_x_, my = cursor_y_;
            for (int r = 0; r < CURSOR_H; ++r) {
                for (int c = 0; c < CURSOR_W; ++c) {
                    char p = CURSOR_SHAPE[r][c];
                    int x = mx + c, y = my + r;
                    if (p == '.' || x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) {
                        continue;
                    }
                    uint8_t v = p == 'O' ? 255 : 0;
                    uint8_t* px = picture + (static_cast<size_t>(y) * SCREEN_WIDTH + static_cast<size_t>(x)) * 3;
                    px[0] = px[1] = px[2] = v;
                }
            }
        }
        SDL_UpdateTexture(texture_, nullptr, shown, SCREEN_WIDTH * 3);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    int scale_;
    uint8_t frame_[SCREEN_WIDTH * SCREEN_HEIGHT * 3];
    bool cursor_drawn_ = false;
    int cursor_x_ = 0, cursor_y_ = 0;
    bool full_screen_ = false;
    bool enter_swallowed_ = false;
    bool audio_tried_ = false;
    SDL_AudioDeviceID audio_device_ = 0;
    SDL_Joystick* sticks_[MAX_STICKS] = {nullptr, nullptr};
    StickReport reported_[MAX_STICKS];
    int known_devices_ = -1;
    int mouse_buttons_ = 0;
    int mouse_x_ = SCREEN_WIDTH / 2, mouse_y_ = SCREEN_HEIGHT / 2;
    uint32_t attached_generation_ = UINT32_MAX;
};

// The largest whole factor whose window fits the desktop (room left for the title bar), at
// least 2.
int window_scale()
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 3;
    }
    int by_width = usable.w / SCREEN_WIDTH;
    int by_height = (usable.h - 48) / SCREEN_HEIGHT;
    int scale = by_width < by_height ? by_width : by_height;
    return scale < 2 ? 2 : scale;
}

}   // namespace

Host* make_sdl_host()
{
    // Ctrl+C in the window is a key for the program, not a signal; SDL installs no handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "qz: %s\n", SDL_GetError());
        return nullptr;
    }
    // SDL falls back to an invisible off-screen display when there is no real one: that is
    // no window for a person (unless asked for by name through SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (asked == nullptr || asked[0] == '\0')) {
        std::fprintf(stderr, "qz: no display found\n");
        SDL_Quit();
        return nullptr;
    }
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);   // no joysticks is fine
    SDL_JoystickEventState(SDL_IGNORE);     // the host polls the sticks (poll_sticks)
    // A tool that measures the game with a joystick attached asks for SDL's virtual one.
    const char* virtual_stick = std::getenv("QZ_VIRTUAL_JOYSTICK");
    if (virtual_stick != nullptr && std::strcmp(virtual_stick, "1") == 0 &&
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0) < 0) {
        std::fprintf(stderr, "qz: no virtual joystick: %s\n", SDL_GetError());
    }
    int scale = window_scale();
    SDL_Window* window = SDL_CreateWindow("QZ", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH * scale,
                                          SCREEN_HEIGHT * scale, SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        std::fprintf(stderr, "qz: %s\n", SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_Texture* texture = nullptr;
    if (renderer != nullptr) {
        SDL_RenderSetLogicalSize(renderer, SCREEN_WIDTH, SCREEN_HEIGHT);
        SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH,
                                    SCREEN_HEIGHT);
    }
    if (texture == nullptr) {
        std::fprintf(stderr, "qz: %s\n", SDL_GetError());
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    SDL_ShowCursor(SDL_DISABLE);
    return new SdlHost(window, renderer, texture, scale);
}
