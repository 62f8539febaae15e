// The browser platform: the part of SDL 1.2 and SDL_mixer 1.2 the program calls, written for a page.
//
// The program is compiled for the browser against the same SDL 1.2 headers as the native build, so
// every structure, flag and key symbol has the numbering the program and its stored files know; the
// functions behind those headers are these files instead of a system library:
//
//   video.cpp  8-bit surfaces, palettes, blits and fills in memory, bitmaps written; the video
//                     surface converted through its palette and handed to the page's canvas once a
//                     present
//   input.cpp  the event queue fed by the page's key, mouse and touch listeners, key symbols,
//                     the mouse and its grab, the gamepad as the joystick, the clock and the sleeps
//                     that yield to the page
//   audio.cpp  the audio device the page pulls buffers from, memory and file streams, and the
//                     mixer: channels, groups, panning, the music hook and the channel-finished
//                     callback
//   library.js     the page side of the calls above (canvas, cursor, pointer lock, title, gamepad,
//                     audio)
//   page.js     the page itself: start on a click, listeners, touch controls, storage,
//                     downloads, fullscreen
//
// Everything runs on the page's one thread: the audio device is pulled from a page timer while the
// program sleeps, so the audio lock has nothing to exclude.
#pragma once

#include <cstdint>

// What the page keeps of a running program: a player leaves a page without quitting the game, so
// the page calls the keeper every few seconds and when it is hidden, always with the program
// asleep. The frame installs it (it writes the settings file); none until then.
using PF_WebHook = void (*)();
void PF_WebSetKeeper(PF_WebHook hook);

extern "C" {
// Page → program. Key symbols are the SDL 1.2 numbers from PF_WebKeyTable; mods is a set of
// PFW_MOD_* bits.
void pf_web_key(int down, int sym, int mods);
void pf_web_mouse_button(int button, int down);
// Absolute position in video-surface pixels when the pointer is free, a relative move when locked.
void pf_web_mouse_motion(int x, int y, int dx, int dy, int locked);
// Fills `frames` frames of interleaved signed 16-bit samples and returns them.
const int16_t *pf_web_audio_fill(int frames);
void pf_web_keep();
// The DOM key codes the page knows and their symbols: `count` entries of (name, symbol).
struct pfw_keyname {
    const char *name;
    int sym;
};
const pfw_keyname *pf_web_key_table(int *count);

// Program → page (library.js).
void pfw_canvas_size(int width, int height);
// Shows the w x h part at (x, y) of a width x height frame of RGBA pixels (nothing when it is
// empty); the rest stays as shown. Counts a frame either way.
void pfw_present(const uint8_t *rgba, int width, int height, int x, int y, int w, int h);
void pfw_set_title(const char *title);
void pfw_show_cursor(int shown);
void pfw_grab(int on);
// The first connected gamepad, or a centred one without buttons when there is none: axes in
// -32768 .. 32767 (left stick x, y, right stick x, y), buttons as bits in the order SDL 1.2 gives
// a common pad on Linux (A, B, X, Y, the shoulders, back, start, the triggers, the stick presses,
// the middle button), the direction pad as an SDL_HAT_* value.
enum : int { PFW_PAD_AXES = 4, PFW_PAD_BUTTONS = 16 };
struct pfw_padstate {
    int32_t axes[PFW_PAD_AXES];
    uint32_t buttons;
    int32_t hat;
};
void pfw_gamepad(pfw_padstate *state);
int pfw_audio_open(int rate, int channels, int frames);
void pfw_audio_close();
// Sleeps `ms` milliseconds, or only lets the page run for 0, and resumes the program.
void pfw_sleep(int ms);
}

enum : int {
    PFW_MOD_LSHIFT = 1,
    PFW_MOD_RSHIFT = 2,
    PFW_MOD_LCTRL = 4,
    PFW_MOD_RCTRL = 8,
    PFW_MOD_LALT = 16,
    PFW_MOD_RALT = 32,
    PFW_MOD_CAPS = 64,
    PFW_MOD_NUM = 128,
};

// Between the platform's own files: a sleep that lets the page run (events, timers, painting).
void PFW_Yield(uint32_t ms);
