// Input, time and start-up for the browser. The page's listeners hand key and mouse events over as
// they come; they wait here in a queue until the program polls, as SDL's own queue would. Keys
// arrive as SDL 1.2 key symbols, looked up by the page in the table below by the DOM's key code (the
// key's place on the keyboard), so bindings and the configuration file read the same as natively.
// The pointer is read by position: free, it is where the mouse is over the canvas; locked by the
// grab, it moves by the mouse's motion and a warp puts it back where the program wants it. The
// joystick is the browser's gamepad, its buttons and hat in the order the page gives them.
#include "platform/web/web_sdl.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstring>

#include <sys/stat.h>

namespace {

constexpr int QUEUESIZE = 256;
SDL_Event queue[QUEUESIZE];
int queueHead, queueCount;
Uint8 eventEnabled[SDL_NUMEVENTS];

int pointerX, pointerY;
Uint8 buttonMask;
bool grabbed;
double startMs;

PF_WebHook keeper;

pfw_padstate pad;
bool padOpen;
double padReadAt = -1;

void Enqueue(const SDL_Event &event)
{
    if (!eventEnabled[event.type] || queueCount == QUEUESIZE)
        return;
    queue[(queueHead + queueCount++) % QUEUESIZE] = event;
}

// Takes the gamepad's state from the page and queues an event for every change, as SDL's joystick
// events are what wake a wait for a button. Read at most once a millisecond: every poll of the
// queue asks.
void ReadPad()
{
    const double now = emscripten_get_now();
    if (!padOpen || now - padReadAt < 1)
        return;
    padReadAt = now;
    pfw_padstate was = pad;
    pfw_gamepad(&pad);
    for (int axis = 0; axis < PFW_PAD_AXES; axis++) {
        if (pad.axes[axis] == was.axes[axis])
            continue;
        SDL_Event event = {};
        event.jaxis.type = SDL_JOYAXISMOTION;
        event.jaxis.axis = (Uint8)axis;
        event.jaxis.value = (Sint16)pad.axes[axis];
        Enqueue(event);
    }
    for (int button = 0; button < PFW_PAD_BUTTONS; button++) {
        const bool down = (pad.buttons >> button) & 1;
        if (down == (bool)((was.buttons >> button) & 1))
            continue;
        SDL_Event event = {};
        event.jbutton.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event.jbutton.button = (Uint8)button;
        event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        Enqueue(event);
    }
    if (pad.hat != was.hat) {
        SDL_Event event = {};
        event.jhat.type = SDL_JOYHATMOTION;
        event.jhat.value = (Uint8)pad.hat;
        Enqueue(event);
    }
}

SDLMod ModsOf(int mods)
{
    static const struct {
        int bit;
        int kmod;
    } MODS[] = {
        {PFW_MOD_LSHIFT, KMOD_LSHIFT}, {PFW_MOD_RSHIFT, KMOD_RSHIFT}, {PFW_MOD_LCTRL, KMOD_LCTRL},
        {PFW_MOD_RCTRL, KMOD_RCTRL},   {PFW_MOD_LALT, KMOD_LALT},     {PFW_MOD_RALT, KMOD_RALT},
        {PFW_MOD_CAPS, KMOD_CAPS},     {PFW_MOD_NUM, KMOD_NUM},
    };
    int kmod = 0;
    for (const auto &m : MODS)
        if (mods & m.bit)
            kmod |= m.kmod;
    return static_cast<SDLMod>(kmod);
}

const pfw_keyname KEYS[] = {
    {"Backspace", SDLK_BACKSPACE}, {"Tab", SDLK_TAB}, {"Enter", SDLK_RETURN}, {"Pause", SDLK_PAUSE},
    {"Escape", SDLK_ESCAPE}, {"Space", SDLK_SPACE}, {"Quote", SDLK_QUOTE}, {"Comma", SDLK_COMMA},
    {"Minus", SDLK_MINUS}, {"Period", SDLK_PERIOD}, {"Slash", SDLK_SLASH}, {"Digit0", SDLK_0},
    {"Digit1", SDLK_1}, {"Digit2", SDLK_2}, {"Digit3", SDLK_3}, {"Digit4", SDLK_4}, {"Digit5", SDLK_5},
    {"Digit6", SDLK_6}, {"Digit7", SDLK_7}, {"Digit8", SDLK_8}, {"Digit9", SDLK_9},
    {"Semicolon", SDLK_SEMICOLON}, {"Equal", SDLK_EQUALS}, {"BracketLeft", SDLK_LEFTBRACKET},
    {"Backslash", SDLK_BACKSLASH}, {"BracketRight", SDLK_RIGHTBRACKET}, {"Backquote", SDLK_BACKQUOTE},
    {"KeyA", SDLK_a}, {"KeyB", SDLK_b}, {"KeyC", SDLK_c}, {"KeyD", SDLK_d}, {"KeyE", SDLK_e},
    {"KeyF", SDLK_f}, {"KeyG", SDLK_g}, {"KeyH", SDLK_h}, {"KeyI", SDLK_i}, {"KeyJ", SDLK_j},
    {"KeyK", SDLK_k}, {"KeyL", SDLK_l}, {"KeyM", SDLK_m}, {"KeyN", SDLK_n}, {"KeyO", SDLK_o},
    {"KeyP", SDLK_p}, {"KeyQ", SDLK_q}, {"KeyR", SDLK_r}, {"KeyS", SDLK_s}, {"KeyT", SDLK_t},
    {"KeyU", SDLK_u}, {"KeyV", SDLK_v}, {"KeyW", SDLK_w}, {"KeyX", SDLK_x}, {"KeyY", SDLK_y},
    {"KeyZ", SDLK_z}, {"Delete", SDLK_DELETE}, {"Numpad0", SDLK_KP0}, {"Numpad1", SDLK_KP1},
    {"Numpad2", SDLK_KP2}, {"Numpad3", SDLK_KP3}, {"Numpad4", SDLK_KP4}, {"Numpad5", SDLK_KP5},
    {"Numpad6", SDLK_KP6}, {"Numpad7", SDLK_KP7}, {"Numpad8", SDLK_KP8}, {"Numpad9", SDLK_KP9},
    {"NumpadDecimal", SDLK_KP_PERIOD}, {"NumpadDivide", SDLK_KP_DIVIDE},
    {"NumpadMultiply", SDLK_KP_MULTIPLY}, {"NumpadSubtract", SDLK_KP_MINUS}, {"NumpadAdd", SDLK_KP_PLUS},
    {"NumpadEnter", SDLK_KP_ENTER}, {"NumpadEqual", SDLK_KP_EQUALS}, {"ArrowUp", SDLK_UP},
    {"ArrowDown", SDLK_DOWN}, {"ArrowRight", SDLK_RIGHT}, {"ArrowLeft", SDLK_LEFT}, {"Insert", SDLK_INSERT},
    {"Home", SDLK_HOME}, {"End", SDLK_END}, {"PageUp", SDLK_PAGEUP}, {"PageDown", SDLK_PAGEDOWN},
    {"F1", SDLK_F1}, {"F2", SDLK_F2}, {"F3", SDLK_F3}, {"F4", SDLK_F4}, {"F5", SDLK_F5}, {"F6", SDLK_F6},
    {"F7", SDLK_F7}, {"F8", SDLK_F8}, {"F9", SDLK_F9}, {"F10", SDLK_F10}, {"F11", SDLK_F11},
    {"F12", SDLK_F12}, {"F13", SDLK_F13}, {"F14", SDLK_F14}, {"F15", SDLK_F15}, {"NumLock", SDLK_NUMLOCK},
    {"CapsLock", SDLK_CAPSLOCK}, {"ScrollLock", SDLK_SCROLLOCK}, {"ShiftRight", SDLK_RSHIFT},
    {"ShiftLeft", SDLK_LSHIFT}, {"ControlRight", SDLK_RCTRL}, {"ControlLeft", SDLK_LCTRL},
    {"AltRight", SDLK_RALT}, {"AltLeft", SDLK_LALT}, {"MetaLeft", SDLK_LSUPER}, {"MetaRight", SDLK_RSUPER},
    {"ContextMenu", SDLK_MENU}, {"PrintScreen", SDLK_PRINT}, {"Help", SDLK_HELP},
    {"IntlBackslash", SDLK_LESS},
};

} // namespace

void PF_WebSetKeeper(PF_WebHook hook)
{
    keeper = hook;
}

void PFW_Yield(uint32_t ms)
{
    pfw_sleep((int)ms);
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const pfw_keyname *pf_web_key_table(int *count)
{
    *count = (int)(sizeof KEYS / sizeof KEYS[0]);
    return KEYS;
}

EMSCRIPTEN_KEEPALIVE void pf_web_key(int down, int sym, int mods)
{
    if (sym <= 0 || sym >= SDLK_LAST)
        return;
    SDL_Event event = {};
    event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    event.key.keysym.mod = ModsOf(mods);
    Enqueue(event);
}

EMSCRIPTEN_KEEPALIVE void pf_web_mouse_button(int button, int down)
{
    if (button < 1 || button > 3)
        return;
    if (down)
        buttonMask |= SDL_BUTTON(button);
    else
        buttonMask &= (Uint8)~SDL_BUTTON(button);
    SDL_Event event = {};
    event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.button = (Uint8)button;
    event.button.x = (Uint16)pointerX;
    event.button.y = (Uint16)pointerY;
    Enqueue(event);
}

EMSCRIPTEN_KEEPALIVE void pf_web_mouse_motion(int x, int y, int dx, int dy, int locked)
{
    const int oldX = pointerX, oldY = pointerY;
    if (locked) {
        pointerX += dx;
        pointerY += dy;
    } else {
        pointerX = x;
        pointerY = y;
    }
    SDL_Event event = {};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.state = buttonMask;
    event.motion.x = (Uint16)pointerX;
    event.motion.y = (Uint16)pointerY;
    event.motion.xrel = (Sint16)(pointerX - oldX);
    event.motion.yrel = (Sint16)(pointerY - oldY);
    Enqueue(event);
}

EMSCRIPTEN_KEEPALIVE void pf_web_keep()
{
    if (keeper)
        keeper();
}

int SDL_Init(Uint32)
{
    if (startMs == 0) {
        startMs = emscripten_get_now();
        for (Uint8 &enabled : eventEnabled)
            enabled = SDL_ENABLE;
        // The browser's file system starts with every permission masked: a file made with the
        // mask's permissions (a screenshot) could not be read back, not even by the page.
        umask(022);
    }
    return 0;
}

void SDL_Quit(void)
{
    SDL_CloseAudio();
}

Uint32 SDL_GetTicks(void)
{
    return (Uint32)(emscripten_get_now() - startMs);
}

void SDL_Delay(Uint32 ms)
{
    PFW_Yield(ms);
}

Uint8 SDL_EventState(Uint8 type, int state)
{
    if (type >= SDL_NUMEVENTS)
        return SDL_IGNORE;
    const Uint8 was = eventEnabled[type];
    if (state == SDL_IGNORE || state == SDL_ENABLE)
        eventEnabled[type] = (Uint8)state;
    return was;
}

int SDL_PollEvent(SDL_Event *event)
{
    ReadPad();
    if (!queueCount)
        return 0;
    if (event) {
        *event = queue[queueHead];
        queueHead = (queueHead + 1) % QUEUESIZE;
        queueCount--;
    }
    return 1;
}

// The page's listeners fill the queue as the events come; the gamepad is read.
void SDL_PumpEvents(void)
{
    ReadPad();
}

// Takes up to `numevents` events of the kinds in `mask` out of the queue, keeping the others in
// their order.
int SDL_PeepEvents(SDL_Event *events, int numevents, SDL_eventaction action, Uint32 mask)
{
    if (action != SDL_GETEVENT || !events) {
        SDL_SetError("SDL_PeepEvents: only taking events is supported");
        return -1;
    }
    int taken = 0, kept = 0;
    for (int i = 0; i < queueCount; i++) {
        const SDL_Event event = queue[(queueHead + i) % QUEUESIZE];
        if (taken < numevents && (SDL_EVENTMASK(event.type) & mask))
            events[taken++] = event;
        else
            queue[(queueHead + kept++) % QUEUESIZE] = event;
    }
    queueCount = kept;
    return taken;
}

// The gamepad is read on every pass: a wait for a button's release ends on its event.
int SDL_WaitEvent(SDL_Event *event)
{
    for (ReadPad(); !queueCount; ReadPad())
        PFW_Yield(5);
    return SDL_PollEvent(event);
}

Uint8 SDL_GetMouseState(int *x, int *y)
{
    if (x)
        *x = pointerX;
    if (y)
        *y = pointerY;
    return buttonMask;
}

void SDL_WarpMouse(Uint16 x, Uint16 y)
{
    // Only the locked pointer can be moved; a free one stays under the player's hand.
    if (grabbed) {
        pointerX = x;
        pointerY = y;
    }
}

SDL_GrabMode SDL_WM_GrabInput(SDL_GrabMode mode)
{
    if (mode == SDL_GRAB_ON || mode == SDL_GRAB_OFF) {
        grabbed = mode == SDL_GRAB_ON;
        pfw_grab(grabbed);
    }
    return grabbed ? SDL_GRAB_ON : SDL_GRAB_OFF;
}

// One joystick, always there: a browser shows a gamepad to the page only once a button on it has
// been pressed, and a player may plug one in at any time, so the joystick the program opens at
// start-up answers for whichever gamepad is connected when it is read, and rests centred without
// one.
int SDL_NumJoysticks(void)
{
    return 1;
}

SDL_Joystick *SDL_JoystickOpen(int index)
{
    if (index != 0) {
        SDL_SetError("No joystick %d", index);
        return nullptr;
    }
    padOpen = true;
    pad = {};
    return reinterpret_cast<SDL_Joystick *>(&pad);
}

int SDL_JoystickNumButtons(SDL_Joystick *)
{
    return PFW_PAD_BUTTONS;
}

int SDL_JoystickNumHats(SDL_Joystick *)
{
    return 1;
}

void SDL_JoystickUpdate(void)
{
    ReadPad();
}

Sint16 SDL_JoystickGetAxis(SDL_Joystick *, int axis)
{
    return axis >= 0 && axis < PFW_PAD_AXES ? (Sint16)pad.axes[axis] : 0;
}

Uint8 SDL_JoystickGetButton(SDL_Joystick *, int button)
{
    return button >= 0 && button < PFW_PAD_BUTTONS ? (Uint8)((pad.buttons >> button) & 1) : 0;
}

Uint8 SDL_JoystickGetHat(SDL_Joystick *, int hat)
{
    return hat == 0 ? (Uint8)pad.hat : (Uint8)SDL_HAT_CENTERED;
}

void SDL_JoystickClose(SDL_Joystick *)
{
    padOpen = false;
}

int SDL_JoystickEventState(int state)
{
    static const Uint8 JOYEVENTS[] = {SDL_JOYAXISMOTION, SDL_JOYHATMOTION, SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP};
    if (state == SDL_QUERY)
        return eventEnabled[SDL_JOYBUTTONDOWN];
    for (Uint8 type : JOYEVENTS)
        SDL_EventState(type, state);
    return state;
}

} // extern "C"
