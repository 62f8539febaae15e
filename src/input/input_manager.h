// The input manager: turns SDL events into the held-key flags, the last key and character and
// the pause request; owns the mouse grab and the open joystick, reads mouse and joystick on
// demand, and offers the acknowledgement waits and the control panel's control readers.
//
// Key codes are SDL key symbols (0 .. SDLK_LAST - 1); the configuration file stores them as they
// are, so the numbering must never change.
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int32_t NUMKEYS = SDLK_LAST;
constexpr int32_t NUMACKBUTTONS = 18;

extern uint8_t keydown[NUMKEYS];
extern int32_t lastkey;
extern uint8_t lastchar;
extern bool pausepressed;

extern bool mouseavailable;
extern bool mousegrabbed;
extern SDL_Joystick *joystick;
extern int32_t joybuttoncount;
extern int32_t joyhatcount;

// The settings that let the control panel's readers look at the mouse and the joystick.
extern bool usemouse;
extern bool usejoystick;

// Mouse button mask bits as every reader here builds them.
constexpr uint32_t MOUSE_LEFT = 1;
constexpr uint32_t MOUSE_RIGHT = 2;
constexpr uint32_t MOUSE_MIDDLE = 4;

enum : int32_t {
    CTL_NORTH,
    CTL_NORTHEAST,
    CTL_EAST,
    CTL_SOUTHEAST,
    CTL_SOUTH,
    CTL_SOUTHWEST,
    CTL_WEST,
    CTL_NORTHWEST,
    CTL_NONE,
};

// The menu keys of IN_ReadKeyboardControl, in this order.
enum : int32_t {
    MENUKEY_BUTTON0,
    MENUKEY_BUTTON1,
    MENUKEY_UPLEFT,
    MENUKEY_UP,
    MENUKEY_UPRIGHT,
    MENUKEY_LEFT,
    MENUKEY_RIGHT,
    MENUKEY_DOWNLEFT,
    MENUKEY_DOWN,
    MENUKEY_DOWNRIGHT,
    NUMMENUKEYS,
};
extern int32_t menukeys[NUMMENUKEYS];

struct ctlrec {
    uint8_t button[4];  // any non-zero value is pressed; 0 selects, 1 backs out
    int16_t xspeed;
    int16_t yspeed;
    int32_t xstep;      // -1, 0 or 1
    int32_t ystep;
    int32_t dir;        // CTL_NORTH .. CTL_NONE
};

void IN_Init();
void IN_Close();

void IN_HandleEvent(const SDL_Event *event);
void IN_PumpEvents();
void IN_WaitEvents();
// Sleeps `ms` in short slices and ends the program at a window close or SIGTERM (which SDL turns
// into a quit event) met on the way, so that no long wait holds the program against them. Other
// events stay queued.
void IN_Delay(uint32_t ms);
void IN_ResetKeys();

void IN_ReadKeyboardControl(ctlrec *control);
// x and y in -128 .. 127; both 0 without a joystick.
void IN_ReadJoystickAxes(int32_t *x, int32_t *y);
uint32_t IN_ReadJoystickButtons();
uint32_t IN_ReadMouseButtons();
// The pointer position and the button mask in one reading.
uint32_t IN_ReadMouse(int32_t *x, int32_t *y);
void IN_RecenterMouse();

void IN_BeginAck();
bool IN_PollAck();
void IN_WaitAck();
// Gives up after `tics` seventieths of a second; checks once even for 0.
bool IN_WaitAckTimed(uint32_t tics);

void MN_ReadControls(ctlrec *control);
void MN_WaitControlsUp();

// The device calls the manager makes. They answer from SDL unless IN_UseDevices installs others
// (a test stands in for a joystick or a mouse this way); null restores SDL's.
struct in_devicecalls {
    int (*numJoysticks)();
    SDL_Joystick *(*joystickOpen)(int index);
    int (*joystickNumButtons)(SDL_Joystick *stick);
    int (*joystickNumHats)(SDL_Joystick *stick);
    void (*joystickUpdate)();
    Sint16 (*joystickGetAxis)(SDL_Joystick *stick, int axis);
    Uint8 (*joystickGetButton)(SDL_Joystick *stick, int button);
    Uint8 (*joystickGetHat)(SDL_Joystick *stick, int hat);
    void (*joystickClose)(SDL_Joystick *stick);
    Uint8 (*getMouseState)(int *x, int *y);
    void (*warpMouse)(Uint16 x, Uint16 y);
    int (*waitEvent)(SDL_Event *event);
};
void IN_UseDevices(const in_devicecalls *calls);
