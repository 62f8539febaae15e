// A stand-in mouse and joystick for the input manager, and key events pushed onto SDL's queue,
// so tests can drive every device reading headless.
#pragma once

#include <SDL.h>

#include <cstdint>

struct fakedevices {
    int joysticks;          // how many SDL would report
    int buttons;            // of the joystick
    int hats;
    Sint16 axis[2];
    uint32_t buttonMask;    // joystick buttons held
    Uint8 hat;
    Uint8 mouseButtons;     // SDL_BUTTON() bits held
    int mouseX, mouseY;
    // The left mouse button also reads as held while the clock is in [clickFrom, clickUntil).
    uint32_t clickFrom, clickUntil;
    int warps;              // calls of the pointer warp
    int waits;              // calls of the blocking event wait
    // Applied by each blocking event wait before it returns a user event: what the player does
    // while the program waits.
    void (*onWait)(fakedevices *devices);
    // Applied by every reading of the mouse: what the player does while the program polls.
    void (*onMouseRead)(fakedevices *devices);
    // Applied by every reading of the joystick, for the player of a program that leaves the mouse
    // alone.
    void (*onJoystickRead)(fakedevices *devices);
};
extern fakedevices fake;

// Resets `fake` to a machine with no joystick and the pointer at (0, 0), and installs it.
void FakeDevicesInstall();
// Puts SDL's devices back.
void FakeDevicesRemove();

// Starts SDL video on the dummy driver with a small window (once per test program).
void StartHeadlessVideo(int width = 320, int height = 200);

// For the statement of a death test: ExitProgram prints its message on standard output, which
// this sends where the death test reads (standard error), and its pause before the exit passes
// in virtual time.
void PrepareDeathTest();

void PushKey(int sym, bool down, SDLMod mod = KMOD_NONE);
void PushKeyTap(int sym, SDLMod mod = KMOD_NONE);
