/*
 * Answers the input manager's device calls from one global record, `fake`, instead of from SDL.
 * Hooks in the record let a test change it in the middle of a reading or a wait. Keys go another
 * way, as real events on SDL's queue. Installing clears the record, hooks included, so a test sets
 * its fields afterwards.
 */
#include "support/fake_devices.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "input/input_manager.h"
#include "platform/clock.h"

fakedevices fake;

// Any non-null handle serves: the calls below never look behind it.
static char stickToken;

static int NumJoysticks()
{
    return fake.joysticks;
}
static SDL_Joystick *Open(int index)
{
    return index < fake.joysticks ? reinterpret_cast<SDL_Joystick *>(&stickToken) : nullptr;
}
static int NumButtons(SDL_Joystick *)
{
    return fake.buttons;
}
static int NumHats(SDL_Joystick *)
{
    return fake.hats;
}
static void Update()
{
    if (fake.onJoystickRead)
        fake.onJoystickRead(&fake);
}
static Sint16 Axis(SDL_Joystick *, int axis)
{
    return axis < 2 ? fake.axis[axis] : 0;
}
static Uint8 Button(SDL_Joystick *, int button)
{
    return button < 32 ? (fake.buttonMask >> button) & 1 : 0;
}
static Uint8 Hat(SDL_Joystick *, int)
{
    return fake.hat;
}
static void Close(SDL_Joystick *) {}
static Uint8 MouseState(int *x, int *y)
{
    // The hook runs before position, clock and buttons are read, so whatever it changes shows in
    // this same reading.
    if (fake.onMouseRead)
        fake.onMouseRead(&fake);
    if (x)
        *x = fake.mouseX;
    if (y)
        *y = fake.mouseY;
    uint32_t now = PF_GetTicks();
    // With clickFrom 100 and clickUntil 150 the button reads held at 100 and 149 but not at 150;
    // equal bounds, as after a reset, give no click.
    Uint8 clicked = now >= fake.clickFrom && now < fake.clickUntil ? SDL_BUTTON(SDL_BUTTON_LEFT) : 0;
    return fake.mouseButtons | clicked;
}
static void Warp(Uint16 x, Uint16 y)
{
    fake.mouseX = x;
    fake.mouseY = y;
    fake.warps++;
}
static int Wait(SDL_Event *event)
{
    fake.waits++;
    if (fake.onWait)
        fake.onWait(&fake);
    event->type = SDL_USEREVENT;
    return 1;
}

// Filled by position, so the order here must follow the fields of in_devicecalls.
static const in_devicecalls fakecalls = {
    NumJoysticks, Open, NumButtons, NumHats, Update, Axis, Button, Hat, Close, MouseState, Warp, Wait,
};

void FakeDevicesInstall()
{
    fake = fakedevices{};
    IN_UseDevices(&fakecalls);
}

void FakeDevicesRemove()
{
    IN_UseDevices(nullptr);
}

void StartHeadlessVideo(int width, int height)
{
    // The final 0 leaves a driver already named in the environment in place.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_Init(SDL_INIT_VIDEO);
    SDL_Surface *screen = SDL_GetVideoSurface();
    if (!screen || screen->w != width || screen->h != height)
        SDL_SetVideoMode(width, height, 8, SDL_SWSURFACE);
}

void PrepareDeathTest()
{
    // Text still buffered for the old standard output must leave before the descriptor is
    // replaced, or it would come out on standard error.
    fflush(stdout);
    dup2(2, 1);
    PF_UseVirtualTime(0);
}

void PushKey(int sym, bool down, SDLMod mod)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

void PushKeyTap(int sym, SDLMod mod)
{
    PushKey(sym, true, mod);
    PushKey(sym, false, mod);
}
