// The input manager: key state from SDL events, mouse and joystick readings, the acknowledgement
// waits and the control panel's control readers.
#include "input/input_manager.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/options.h"

// Turns SDL events into key state that callers poll, and reads mouse and joystick on demand.
// Events go through IN_HandleEvent, which updates keydown, lastkey, lastchar and pausepressed, so
// this state is as fresh as the last pump or wait. Device readings go through the devices table,
// which can be swapped. The acknowledgement waits need IN_BeginAck before IN_PollAck, since the
// first notes which buttons are already down. MN_ReadControls lays mouse or joystick input over
// the keyboard's reading.
uint8_t keydown[NUMKEYS];
int32_t lastkey;
uint8_t lastchar;
bool pausepressed;

bool mouseavailable;
bool mousegrabbed;
SDL_Joystick *joystick;
int32_t joybuttoncount;
int32_t joyhatcount;

bool usemouse;
bool usejoystick;

int32_t menukeys[NUMMENUKEYS] = {
    SDLK_LCTRL, SDLK_LALT, SDLK_HOME, SDLK_UP, SDLK_PAGEUP,
    SDLK_LEFT,  SDLK_RIGHT, SDLK_END, SDLK_DOWN, SDLK_PAGEDOWN,
};

static bool started;
// 1 for a button that was down at IN_BeginAck and has not been seen released since; such a button
// does not acknowledge.
static uint8_t ackbuttons[NUMACKBUTTONS];

static Uint8 SdlGetMouseState(int *x, int *y)
{
    return SDL_GetMouseState(x, y);
}

static const in_devicecalls sdlcalls = {
    SDL_NumJoysticks,      SDL_JoystickOpen,   SDL_JoystickNumButtons, SDL_JoystickNumHats,
    SDL_JoystickUpdate,    SDL_JoystickGetAxis, SDL_JoystickGetButton, SDL_JoystickGetHat,
    SDL_JoystickClose,     SdlGetMouseState,   SDL_WarpMouse,          SDL_WaitEvent,
};
static const in_devicecalls *devices = &sdlcalls;

// The pointer is kept, not a copy, so the caller's table must outlive its use here.
void IN_UseDevices(const in_devicecalls *calls)
{
    devices = calls ? calls : &sdlcalls;
}

// Characters by key code below 128 (letters already lowered to 65..90), without and with shift.
struct chartables {
    uint8_t plain[128];
    uint8_t shifted[128];
};

// Entries not filled in stay 0, which KeyPressed takes as no character and leaves lastchar alone.
// Letters are indexed by their capitals: entry 65 holds 'a' plain and 'A' shifted.
static constexpr chartables BuildCharTables()
{
    chartables t{};
    const uint8_t same[] = {8, 9, 13, 27, 32, 42, 43};
    for (uint8_t c : same) {
        t.plain[c] = c;
        t.shifted[c] = c;
    }
    const char *symbols = ")!@#$%^&*(";
    for (int i = 0; i < 10; i++) {
        t.plain['0' + i] = static_cast<uint8_t>('0' + i);
        t.shifted['0' + i] = static_cast<uint8_t>(symbols[i]);
    }
    for (int c = 'A'; c <= 'Z'; c++) {
        t.plain[c] = static_cast<uint8_t>(c + 32);
        t.shifted[c] = static_cast<uint8_t>(c);
    }
    const struct {
        uint8_t index, plain, shifted;
    } pairs[] = {
        {39, '\'', '"'}, {44, ',', '<'}, {45, '-', '_'}, {46, '.', '>'}, {47, '/', '?'}, {59, ';', ':'},
        {61, '=', '+'},  {64, '`', '~'}, {91, '[', '{'}, {92, '\\', '|'}, {93, ']', '}'},
    };
    for (const auto &p : pairs) {
        t.plain[p.index] = p.plain;
        t.shifted[p.index] = p.shifted;
    }
    return t;
}
static constexpr chartables chars = BuildCharTables();

// Folds right-hand modifiers onto the left ones, and keypad 2, 4, 6 and 8 onto the arrows while
// NumLock is off. Presses and releases both pass through here, so they reach the same keydown
// entry.
static int32_t TranslateKey(int32_t k, SDLMod mod)
{
    switch (k) {
    case SDLK_KP_ENTER: return SDLK_RETURN;
    case SDLK_RSHIFT: return SDLK_LSHIFT;
    case SDLK_RALT: return SDLK_LALT;
    case SDLK_RCTRL: return SDLK_LCTRL;
    default: break;
    }
    if (!(mod & KMOD_NUM)) {
        switch (k) {
        case SDLK_KP2: return SDLK_DOWN;
        case SDLK_KP4: return SDLK_LEFT;
        case SDLK_KP6: return SDLK_RIGHT;
        case SDLK_KP8: return SDLK_UP;
        default: break;
        }
    }
    return k;
}

static void ToggleGrab()
{
    mousegrabbed = !mousegrabbed;
    SDL_WM_GrabInput(mousegrabbed ? SDL_GRAB_ON : SDL_GRAB_OFF);
}

static void KeyPressed(int32_t k, SDLMod mod)
{
    if (k == SDLK_SCROLLOCK || k == SDLK_F12) {
        ToggleGrab();
        return;
    }
    lastkey = k;
    // Right Alt works as well, because TranslateKey records it under SDLK_LALT.
    if (keydown[SDLK_LALT] && k == SDLK_F4)
        PF_Quit();
    lastkey = TranslateKey(k, mod);

    int32_t c = lastkey;
    // The tables index letters by capitals: SDLK_a is 97 and becomes 65, which gives 'a', or 'A'
    // with Shift or Caps Lock.
    if (c >= 'a' && c <= 'z')
        c -= 32;
    if (c >= 0 && c < 128) {
        bool shifted = (mod & (KMOD_SHIFT | KMOD_CAPS)) != 0;
        uint8_t ch = shifted ? chars.shifted[c] : chars.plain[c];
        if (ch)
            lastchar = ch;
    }
    if (lastkey >= 0 && lastkey < NUMKEYS)
        keydown[lastkey] = 1;
    if (lastkey == SDLK_PAUSE)
        pausepressed = true;
}

void IN_HandleEvent(const SDL_Event *event)
{
    switch (event->type) {
    case SDL_QUIT:
        // No break follows, so this relies on PF_Quit not returning; otherwise control would run
        // on into the key-down case.
        PF_Quit();
    case SDL_KEYDOWN:
        KeyPressed(event->key.keysym.sym, event->key.keysym.mod);
        break;
    case SDL_KEYUP: {
        int32_t k = TranslateKey(event->key.keysym.sym, event->key.keysym.mod);
        if (k >= 0 && k < NUMKEYS)
            keydown[k] = 0;
        break;
    }
    default:
        break;
    }
}

void IN_PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        IN_HandleEvent(&event);
}

void IN_WaitEvents()
{
    SDL_Event event;
    // Sleeps until one event arrives, then drains the rest of the queue so that callers see the
    // newest state.
    if (devices->waitEvent(&event))
        IN_HandleEvent(&event);
    IN_PumpEvents();
}

void IN_Delay(uint32_t ms)
{
    // A wait of 25 ms runs as 10, 10 and 5. After each slice SDL_PumpEvents gathers new events,
    // and the quit mask takes out just a quit event.
    constexpr uint32_t SLICE = 10;
    while (ms) {
        const uint32_t step = ms < SLICE ? ms : SLICE;
        PF_Delay(step);
        ms -= step;
        SDL_PumpEvents();
        SDL_Event quit;
        if (SDL_PeepEvents(&quit, 1, SDL_GETEVENT, SDL_QUITMASK) > 0)
            IN_HandleEvent(&quit);
    }
}

void IN_ResetKeys()
{
    // A key still held down reads as up afterwards until SDL reports another press. pausepressed
    // is left as it is.
    lastkey = 0;
    lastchar = 0;
    std::memset(keydown, 0, sizeof keydown);
}

void IN_Init()
{
    if (started)
        return;
    started = true;
    IN_ResetKeys();
    if (joystickIndex >= 0 && joystickIndex < devices->numJoysticks()) {
        joystick = devices->joystickOpen(joystickIndex);
        if (joystick) {
            joybuttoncount = devices->joystickNumButtons(joystick);
            // The buttons are reported as a 32-bit mask, one bit per button.
            if (joybuttoncount > 32)
                joybuttoncount = 32;
            joyhatcount = devices->joystickNumHats(joystick);
            // A joystickHat of -1 means no hat is used; other values must name a hat the stick
            // has.
            if (joystickHat < -1 || joystickHat >= joyhatcount)
                PF_Fatal("The joystickhat param must be between 0 and %i!", joyhatcount - 1);
            // A button released while an acknowledgement waits must wake the wait.
            SDL_JoystickEventState(SDL_ENABLE);
        }
    }
    // The pointer is polled through getMouseState, so motion events are not needed, and ignoring
    // them keeps mouse movement from waking IN_WaitEvents.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    if (runFullScreen || forceGrabMouse) {
        mousegrabbed = true;
        SDL_WM_GrabInput(SDL_GRAB_ON);
    }
    mouseavailable = true;
}

void IN_Close()
{
    if (!started)
        return;
    if (joystick)
        devices->joystickClose(joystick);
    // With the pointer null and the counts at 0, the joystick readers report a centred stick and
    // no buttons.
    joystick = nullptr;
    joybuttoncount = 0;
    joyhatcount = 0;
    started = false;
}

void IN_ReadKeyboardControl(ctlrec *control)
{
    static const int32_t dirs[9] = {CTL_NORTHWEST, CTL_NORTH, CTL_NORTHEAST, CTL_WEST, CTL_NONE,
                                    CTL_EAST,      CTL_SOUTHWEST, CTL_SOUTH, CTL_SOUTHEAST};
    IN_PumpEvents();
    auto held = [](int32_t entry) {
        // A menu key outside the keydown table counts as not held.
        int32_t k = menukeys[entry];
        return k >= 0 && k < NUMKEYS && keydown[k];
    };
    int32_t x = 0, y = 0;
    if (held(MENUKEY_UPLEFT)) {
        x = -1;
        y = -1;
    } else if (held(MENUKEY_UPRIGHT)) {
        x = 1;
        y = -1;
    } else if (held(MENUKEY_DOWNLEFT)) {
        x = -1;
        y = 1;
    } else if (held(MENUKEY_DOWNRIGHT)) {
        x = 1;
        y = 1;
    }
    // The straight keys override the diagonal ones axis by axis: up-left together with down gives
    // x = -1, y = 1.
    if (held(MENUKEY_UP))
        y = -1;
    else if (held(MENUKEY_DOWN))
        y = 1;
    if (held(MENUKEY_LEFT))
        x = -1;
    else if (held(MENUKEY_RIGHT))
        x = 1;
    control->button[0] = held(MENUKEY_BUTTON0);
    control->button[1] = held(MENUKEY_BUTTON1);
    control->button[2] = 0;
    control->button[3] = 0;
    control->xstep = x;
    control->ystep = y;
    control->xspeed = static_cast<int16_t>(x * 127);
    control->yspeed = static_cast<int16_t>(y * 127);
    // x = 1, y = -1 gives index 2, CTL_NORTHEAST; no direction gives index 4, CTL_NONE.
    control->dir = dirs[(x + 1) + 3 * (y + 1)];
}

static int32_t ClampAxis(int32_t v)
{
    return v < -128 ? -128 : v > 127 ? 127 : v;
}

void IN_ReadJoystickAxes(int32_t *x, int32_t *y)
{
    *x = *y = 0;
    if (!joystick)
        return;
    devices->joystickUpdate();
    *x = devices->joystickGetAxis(joystick, 0) >> 8;
    *y = devices->joystickGetAxis(joystick, 1) >> 8;
    // The shift by 8 brought the axes to -128 .. 127. The hat adds a full deflection on top, so
    // the sum needs clamping: 100 + 127 = 227 becomes 127.
    if (joystickHat != -1) {
        Uint8 hat = devices->joystickGetHat(joystick, joystickHat);
        if (hat & SDL_HAT_RIGHT)
            *x += 127;
        else if (hat & SDL_HAT_LEFT)
            *x -= 127;
        if (hat & SDL_HAT_DOWN)
            *y += 127;
        else if (hat & SDL_HAT_UP)
            *y -= 127;
        *x = ClampAxis(*x);
        *y = ClampAxis(*y);
    }
}

uint32_t IN_ReadJoystickButtons()
{
    if (!joystick)
        return 0;
    devices->joystickUpdate();
    uint32_t mask = 0;
    for (int32_t i = 0; i < joybuttoncount && i < 32; i++)
        if (devices->joystickGetButton(joystick, i))
            mask |= 1u << i;
    return mask;
}

static uint32_t MaskFromSdl(Uint8 state)
{
    // SDL numbers the middle button before the right one, so the bits are rebuilt: SDL's mask 4,
    // the right button, becomes 2.
    uint32_t mask = 0;
    if (state & SDL_BUTTON(SDL_BUTTON_LEFT))
        mask |= MOUSE_LEFT;
    if (state & SDL_BUTTON(SDL_BUTTON_RIGHT))
        mask |= MOUSE_RIGHT;
    if (state & SDL_BUTTON(SDL_BUTTON_MIDDLE))
        mask |= MOUSE_MIDDLE;
    return mask;
}

uint32_t IN_ReadMouse(int32_t *x, int32_t *y)
{
    int px = 0, py = 0;
    Uint8 state = devices->getMouseState(&px, &py);
    *x = px;
    *y = py;
    return MaskFromSdl(state);
}

uint32_t IN_ReadMouseButtons()
{
    int32_t x, y;
    return IN_ReadMouse(&x, &y);
}

void IN_RecenterMouse()
{
    devices->warpMouse(static_cast<Uint16>(screenWidth / 2), static_cast<Uint16>(screenHeight / 2));
}

static uint32_t AckMask()
{
    // Mouse buttons take bits 0 to 2 and the joystick starts at bit 4. With NUMACKBUTTONS at 18,
    // joystick buttons 0 to 13 can acknowledge.
    uint32_t mask = IN_ReadJoystickButtons() << 4;
    if (mouseavailable)
        mask |= IN_ReadMouseButtons();
    return mask;
}

void IN_BeginAck()
{
    // Events already queued are handled before the reset, so an old key press cannot acknowledge
    // the new wait.
    IN_PumpEvents();
    IN_ResetKeys();
    uint32_t mask = AckMask();
    for (int32_t i = 0; i < NUMACKBUTTONS; i++)
        ackbuttons[i] = (mask >> i) & 1;
}

bool IN_PollAck()
{
    IN_PumpEvents();
    if (lastkey)
        return true;
    uint32_t mask = AckMask();
    for (int32_t i = 0; i < NUMACKBUTTONS; i++) {
        if (!(mask & (1u << i))) {
            // Seen released, the button is armed again and its next press counts.
            ackbuttons[i] = 0;
            continue;
        }
        if (ackbuttons[i])
            continue;
        // A new press acknowledges on its release, so the button does not act again on the
        // screen that follows.
        while (AckMask() & (1u << i))
            IN_WaitEvents();
        return true;
    }
    return false;
}

void IN_WaitAck()
{
    IN_BeginAck();
    do
        IN_WaitEvents();
    while (!IN_PollAck());
}

static uint32_t TicsNow()
{
    // 1000 ms * 7 / 100 = 70, so a tic is a seventieth of a second.
    return PF_GetTicks() * 7u / 100u;
}

bool IN_WaitAckTimed(uint32_t tics)
{
    uint32_t start = TicsNow();
    IN_BeginAck();
    for (;;) {
        IN_PumpEvents();
        if (IN_PollAck())
            return true;
        PF_Delay(5);
        if (TicsNow() - start >= tics)
            return false;
    }
}

void MN_ReadControls(ctlrec *control)
{
    IN_ReadKeyboardControl(control);
    bool mouseactive = false;
    // The mouse steers by its offset from the screen centre, to which IN_RecenterMouse returns it
    // after each move, so it is read just while grabbed.
    if (usemouse && mousegrabbed) {
        int32_t x, y;
        uint32_t buttons = IN_ReadMouse(&x, &y);
        int32_t dy = y - static_cast<int32_t>(screenHeight) / 2;
        int32_t dx = x - static_cast<int32_t>(screenWidth) / 2;
        bool moved = false;
        if (dy < -60) {
            control->dir = CTL_NORTH;
            moved = true;
        } else if (dy > 60) {
            control->dir = CTL_SOUTH;
            moved = true;
        }
        // Tested after the vertical offset, so sideways wins when both pass 60 pixels.
        if (dx < -60) {
            control->dir = CTL_WEST;
            moved = true;
        } else if (dx > 60) {
            control->dir = CTL_EAST;
            moved = true;
        }
        if (moved)
            IN_RecenterMouse();
        if (buttons) {
            control->button[0] = (buttons & MOUSE_LEFT) != 0;
            control->button[1] = (buttons & MOUSE_RIGHT) != 0;
            control->button[2] = (buttons & MOUSE_MIDDLE) != 0;
            control->button[3] = 0;
        }
        mouseactive = moved || buttons;
    }
    // The joystick is consulted when the mouse did nothing in this reading. Like the mouse it
    // changes dir and the buttons; the step and speed fields stay the keyboard's.
    if (usejoystick && !mouseactive) {
        int32_t x, y;
        IN_ReadJoystickAxes(&x, &y);
        if (y < -60)
            control->dir = CTL_NORTH;
        else if (y > 60)
            control->dir = CTL_SOUTH;
        if (x < -60)
            control->dir = CTL_WEST;
        else if (x > 60)
            control->dir = CTL_EAST;
        uint32_t buttons = IN_ReadJoystickButtons();
        if (buttons)
            for (int i = 0; i < 4; i++)
                control->button[i] = (buttons >> i) & 1;
    }
}

void MN_WaitControlsUp()
{
    ctlrec control;
    MN_ReadControls(&control);
    // Holds the caller until the press that brought it here is released, so that one press does
    // not act twice. IN_WaitEvents sleeps between readings.
    while (control.button[0] || control.button[1] || control.button[2] || control.button[3] ||
           keydown[SDLK_ESCAPE] || keydown[SDLK_RETURN] || keydown[SDLK_SPACE]) {
        IN_WaitEvents();
        MN_ReadControls(&control);
    }
}
