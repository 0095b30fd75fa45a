#include "presenters/window.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dos/dos_console.h"
#include "bios/key_names.h"
#include "bios/keyboard_bios.h"
#include "presenters/sdl_library.h"
#include "presenters/window_endings.h"
#include "presenters/window_picture.h"

namespace {

constexpr uint32_t FRAME_MS = 16;      // at most one new picture a frame (about 60 a second)
constexpr int AUDIO_RATE = 44100;      // samples a second of the speaker's sound
constexpr int16_t AUDIO_LEVEL = 4000;  // loudness of the square wave

// Keys without a character, and keys whose character the BIOS gives with
// its own scan code.
struct sdl_key {
    SDL_Keycode sym;
    uint16_t key; // BIOS key word
};
const sdl_key plain_keys[] = {
    {SDLK_ESCAPE, KEY_ESC},     {SDLK_RETURN, KEY_ENTER},  {SDLK_KP_ENTER, 0xE00D},
    {SDLK_TAB, KEY_TAB},        {SDLK_BACKSPACE, KEY_BACKSPACE},
    {SDLK_UP, KEY_UP},          {SDLK_DOWN, KEY_DOWN},     {SDLK_LEFT, KEY_LEFT},
    {SDLK_RIGHT, KEY_RIGHT},    {SDLK_PAGEUP, KEY_PGUP},   {SDLK_PAGEDOWN, KEY_PGDN},
    {SDLK_HOME, KEY_HOME},      {SDLK_END, KEY_END},       {SDLK_INSERT, KEY_INSERT},
    {SDLK_DELETE, KEY_DELETE},
};
// The keypad's keys with Num Lock off.
const sdl_key keypad_keys[] = {
    {SDLK_KP_8, KEY_UP},   {SDLK_KP_2, KEY_DOWN}, {SDLK_KP_4, KEY_LEFT}, {SDLK_KP_6, KEY_RIGHT},
    {SDLK_KP_9, KEY_PGUP}, {SDLK_KP_3, KEY_PGDN}, {SDLK_KP_7, KEY_HOME}, {SDLK_KP_1, KEY_END},
    {SDLK_KP_0, KEY_INSERT}, {SDLK_KP_PERIOD, KEY_DELETE},
};

// The speaker's square wave, filled in by SDL's audio thread.
struct speaker_sound {
    std::atomic<bool> on{false};      // the speaker sounds
    std::atomic<uint16_t> hertz{0};   // its tone
    std::atomic<int> owed{0};         // samples still sounded after it stops (a tone is heard however short)
    double phase = 0;                 // position in the wave, 0 to 1 (audio thread only)
};

void fill_sound(void* user, Uint8* stream, int length)
{
    auto* sound = static_cast<speaker_sound*>(user);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    const int count = length / static_cast<int>(sizeof(int16_t));
    const int owed = sound->owed.load();
    const bool on = sound->on.load() || owed > 0;
    sound->owed -= std::min(owed, count);
    const double step = static_cast<double>(sound->hertz.load()) / AUDIO_RATE;
    for (int i = 0; i < count; ++i) {
        if (!on || step <= 0) {
            samples[i] = 0;
            continue;
        }
        samples[i] = sound->phase < 0.5 ? AUDIO_LEVEL : static_cast<int16_t>(-AUDIO_LEVEL);
        sound->phase += step;
        sound->phase -= std::floor(sound->phase);
    }
}

class window_presenter final : public presenter {
public:
    ~window_presenter() override
    {
        if (!finished_)
            close();
    }

    bool setup(const host_settings& settings, std::string& error)
    {
        scaling_ = settings.scaling;
        colours_ = settings.colours;
        const char* x_display = std::getenv("DISPLAY");
        const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
        const char* driver_asked = std::getenv("SDL_VIDEODRIVER");
        if ((x_display == nullptr || x_display[0] == '\0') && (wayland_display == nullptr || wayland_display[0] == '\0') &&
            (driver_asked == nullptr || driver_asked[0] == '\0')) {
            // Asking SDL would only have its libraries complain on the way.
            error = "BIGPRINT_DISPLAY=window: there is no desktop to show a window on (neither DISPLAY nor "
                    "WAYLAND_DISPLAY is set); use BIGPRINT_DISPLAY=terminal";
            return false;
        }
        std::string why;
        if (!open_sdl(why)) {
            error = "BIGPRINT_DISPLAY=window: cannot open a window without SDL 2 (" + why + ")";
            return false;
        }
        window_endings_before_sdl();
        if (sdl.SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("BIGPRINT_DISPLAY=window: cannot open a window: ") + sdl.SDL_GetError();
            return false;
        }
        const char* driver = sdl.SDL_GetCurrentVideoDriver();
        if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
            error = std::string("BIGPRINT_DISPLAY=window: there is no desktop to show a window on (SDL video driver ") +
                    (driver ? driver : "none") + "); set DISPLAY, or use BIGPRINT_DISPLAY=terminal";
            close();
            return false;
        }
        if (std::strcmp(driver, "x11") == 0)
            window_endings_on_x11();
        int width = 960;
        int height = 720;
        SDL_Rect usable;
        if (sdl.SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // Nine tenths of the desktop at most, in the monitor's shape.
            const screen_area fit = monitor_area(usable.w * 9 / 10, usable.h * 9 / 10);
            if (fit.width < width) {
                width = fit.width;
                height = fit.height;
            }
        }
        window_ = sdl.SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
        // Shown once the renderer is made: SDL may make the window anew for it.
        if (window_ != nullptr)
            renderer_ = sdl.SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ == nullptr) {
            error = std::string("BIGPRINT_DISPLAY=window: cannot open a window: ") + sdl.SDL_GetError();
            close();
            return false;
        }
        sdl.SDL_ShowWindow(window_);
        sdl.SDL_StartTextInput();
        return true;
    }

    void present() override
    {
        if (sdl.SDL_GetTicks() - last_frame_ms_ >= FRAME_MS)
            draw(true);
        else
            pending_ = true;
    }

    void wait_key() override
    {
        while (keyboard_bios_empty())
            handle_events(pending_ ? FRAME_MS : 250);
    }

    void poll_keys() override { handle_events(0); }

    // A turn while the program works: a new picture, and the events that
    // came (keys, the window closed, signals) handled.
    void busy(bool show) override
    {
        if (show)
            draw(true);
        handle_events(0);
    }

    void delay(uint16_t milliseconds) override
    {
        present();
        const uint32_t end = sdl.SDL_GetTicks() + milliseconds;
        for (uint32_t now = sdl.SDL_GetTicks(); static_cast<int32_t>(end - now) > 0; now = sdl.SDL_GetTicks()) {
            uint32_t wait = end - now;
            if (pending_ && wait > FRAME_MS)
                wait = FRAME_MS;
            handle_events(wait);
        }
    }

    void tone(bool on, uint16_t hertz) override
    {
        if (on && !audio_tried_)
            open_audio();
        sound_.hertz = hertz;
        if (on)
            sound_.owed = AUDIO_RATE / 20;
        sound_.on = on;
    }

    // The program ends right after this: the sound stops, and the window
    // goes with the program's connection to the display. Taking SDL down
    // here raced with SDL's own wake-up messages to a window just
    // destroyed; the display's error then ended the program with status 1.
    void finish(int) override
    {
        if (pending_)
            draw(true);
        close_audio();
        finished_ = true;
    }

private:
    void close_audio()
    {
        if (audio_ != 0)
            sdl.SDL_CloseAudioDevice(audio_);
        audio_ = 0;
    }

    void close()
    {
        // An error from the display while SDL is taken down ends the program
        // (Xlib's default), which runs this again from the destructor.
        if (closed_ || sdl.SDL_Quit == nullptr) // nothing to take down before SDL is opened
            return;
        closed_ = true;
        close_audio();
        if (texture_ != nullptr)
            sdl.SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        if (renderer_ != nullptr)
            sdl.SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (window_ != nullptr)
            sdl.SDL_DestroyWindow(window_);
        window_ = nullptr;
        sdl.SDL_Quit();
    }

    void open_audio()
    {
        audio_tried_ = true;
        if (sdl.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return; // no sound on this machine: the beep stays silent
        SDL_AudioSpec want{};
        want.freq = AUDIO_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = fill_sound;
        want.userdata = &sound_;
        SDL_AudioSpec have{};
        audio_ = sdl.SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio_ != 0)
            sdl.SDL_PauseAudioDevice(audio_, 0);
    }

    // Takes a new picture of the display (fresh) or shows the last one again.
    void draw(bool fresh)
    {
        if (fresh || picture_.pixels.empty()) {
            display_picture(picture_, mono_, colours_);
            if (texture_ == nullptr || texture_width_ != picture_.width || texture_height_ != picture_.height) {
                if (texture_ != nullptr)
                    sdl.SDL_DestroyTexture(texture_);
                texture_ = sdl.SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                                 picture_.width, picture_.height);
                if (texture_ == nullptr)
                    return;
                sdl.SDL_SetTextureScaleMode(
                    texture_, scaling_ == scaling_setting::crisp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
                texture_width_ = picture_.width;
                texture_height_ = picture_.height;
            }
            sdl.SDL_UpdateTexture(texture_, nullptr, picture_.pixels.data(), picture_.width * 4);
            last_frame_ms_ = sdl.SDL_GetTicks();
            pending_ = false;
        }
        int width = 0;
        int height = 0;
        sdl.SDL_GetRendererOutputSize(renderer_, &width, &height);
        const screen_area area = monitor_area(width, height);
        const uint32_t border = scheme_background(mono_, colours_);
        sdl.SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(border >> 16), static_cast<Uint8>(border >> 8),
                                   static_cast<Uint8>(border), 255);
        sdl.SDL_RenderClear(renderer_);
        const SDL_Rect target{area.x, area.y, area.width, area.height};
        sdl.SDL_RenderCopy(renderer_, texture_, nullptr, &target);
        sdl.SDL_RenderPresent(renderer_);
    }

    // Waits up to timeout_ms for events and handles all that came.
    void handle_events(uint32_t timeout_ms)
    {
        SDL_Event event;
        bool any = timeout_ms == 0 ? sdl.SDL_PollEvent(&event) != 0
                                   : sdl.SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms)) != 0;
        while (any) {
            handle(event);
            any = sdl.SDL_PollEvent(&event) != 0;
        }
        if (pending_ && sdl.SDL_GetTicks() - last_frame_ms_ >= FRAME_MS)
            draw(true);
        check_signals();
    }

    // A signal ends the program as in the terminal: SIGINT as Ctrl-C does,
    // the others by that signal.
    void check_signals()
    {
        const int sig = window_pending_signal();
        if (sig == 0)
            return;
        if (sig == SIGINT)
            dos_break_exit();
        close_audio();
        window_end_by_signal(sig);
    }

    void handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_QUIT:
            dos_break_exit(); // closing the window ends the program at once
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                dos_break_exit();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED)
                draw(false);
            break;
        case SDL_KEYDOWN:
            key_down(event.key.keysym);
            break;
        case SDL_TEXTINPUT:
            text_input(event.text.text);
            break;
        case SDL_MOUSEWHEEL: {
            // Notches of the wheel, as the program takes them (presenter.h);
            // a notch towards the reader is down.
            int notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            // A wheel spun fast fills the keyboard buffer without a beep.
            for (int i = 0; i < std::abs(notches); ++i) {
                wheel_notch(notches < 0, [](uint16_t key) {
                    if (keyboard_bios_has_room())
                        keyboard_bios_push(key);
                });
            }
            break;
        }
        default:
            break;
        }
    }

    void key_down(const SDL_Keysym& k)
    {
        const bool ctrl = (k.mod & KMOD_CTRL) != 0;
        const bool alt = (k.mod & KMOD_ALT) != 0;
        const bool shift = (k.mod & KMOD_SHIFT) != 0;
        if (k.sym == SDLK_F11) {
            // The window's own key: fullscreen on and off.
            fullscreen_ = !fullscreen_;
            sdl.SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            draw(false);
            return;
        }
        if (k.sym == SDLK_c && ctrl && !alt) {
            // Ctrl+C ends the program at once, as in the terminal.
            dos_break_exit();
        }
        if (k.sym == SDLK_PAUSE && ctrl) {
            // Ctrl-Break: the BIOS empties its buffer and stores 0000h; DOS
            // ends the program at its next check.
            keyboard_bios_break();
            return;
        }
        if (k.sym == SDLK_F12) {
            keyboard_bios_push(KEY_F12); // the host's speech takes it before the buffer
            return;
        }
        if (k.sym >= SDLK_F1 && k.sym <= SDLK_F10) {
            keyboard_bios_push(static_cast<uint16_t>(KEY_F1 + (k.sym - SDLK_F1) * 0x100));
            return;
        }
        if (k.sym == SDLK_TAB && shift) {
            keyboard_bios_push(KEY_SHIFT_TAB);
            return;
        }
        for (const auto& p : plain_keys) {
            if (p.sym == k.sym) {
                keyboard_bios_push(p.key);
                return;
            }
        }
        if ((k.mod & KMOD_NUM) == 0) {
            for (const auto& p : keypad_keys) {
                if (p.sym == k.sym) {
                    keyboard_bios_push(p.key);
                    return;
                }
            }
        }
        if (k.sym >= SDLK_a && k.sym <= SDLK_z) {
            const char letter = static_cast<char>('a' + (k.sym - SDLK_a));
            if (alt) {
                keyboard_bios_push(key_of_alt_letter(letter));
            } else if (ctrl) {
                keyboard_bios_push(key_of_ctrl_letter(letter));
            }
        }
    }

    void text_input(const char* text)
    {
        if ((sdl.SDL_GetModState() & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0)
            return; // taken as Ctrl or Alt keys by key_down
        for (size_t i = 0; text[i] != '\0';) {
            // One UTF-8 character to code page 437.
            const auto b = static_cast<unsigned char>(text[i]);
            char32_t c = b;
            size_t n = 1;
            if (b >= 0xF0 && text[i + 1] && text[i + 2] && text[i + 3]) {
                c = ((b & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) |
                    (text[i + 3] & 0x3Fu);
                n = 4;
            } else if (b >= 0xE0 && text[i + 1] && text[i + 2]) {
                c = ((b & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
                n = 3;
            } else if (b >= 0xC0 && text[i + 1]) {
                c = ((b & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
                n = 2;
            }
            i += n;
            if (const uint16_t key = key_of_typed_character(c))
                keyboard_bios_push(key);
        }
    }

    scaling_setting scaling_ = scaling_setting::crisp; // BIGPRINT_SCALING
    colour_scheme colours_;                            // BIGPRINT_COLOURS
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint16_t texture_width_ = 0;
    uint16_t texture_height_ = 0;
    rgb_picture picture_;
    bool mono_ = false;
    bool fullscreen_ = false;
    bool pending_ = false;           // the display changed since the last picture
    uint32_t last_frame_ms_ = 0;
    speaker_sound sound_;
    bool audio_tried_ = false;
    bool finished_ = false;          // the program is ending: nothing left to take down
    bool closed_ = false;            // SDL has been taken down (or is being)
    SDL_AudioDeviceID audio_ = 0;
};

} // namespace

screen_area monitor_area(int area_width, int area_height)
{
    screen_area a;
    if (area_width <= 0 || area_height <= 0)
        return a;
    if (int64_t{area_width} * 3 <= int64_t{area_height} * 4) {
        a.width = area_width;
        a.height = static_cast<int>(int64_t{area_width} * 3 / 4);
    } else {
        a.height = area_height;
        a.width = static_cast<int>(int64_t{area_height} * 4 / 3);
    }
    a.x = (area_width - a.width) / 2;
    a.y = (area_height - a.height) / 2;
    return a;
}

std::unique_ptr<presenter> make_window_presenter(const host_settings& settings, std::string& error)
{
    auto p = std::make_unique<window_presenter>();
    if (!p->setup(settings, error))
        return nullptr;
    return p;
}
