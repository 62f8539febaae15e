// The control sets.
#include "game/control_presets.h"

#include <cstring>

#include "game/play_loop.h"
#include "input/input_manager.h"

namespace {

struct controlset {
    int32_t keys[NUMBUTTONS];
    int32_t moves[NUMMOVEKEYS];
    int32_t mouse[4];
    int32_t joystick[32];
    int32_t secondUse;
    int32_t map;
};

controlset Current()
{
    controlset c;
    std::memcpy(c.keys, keyBindings, sizeof c.keys);
    std::memcpy(c.moves, moveKeys, sizeof c.moves);
    std::memcpy(c.mouse, mouseBindings, sizeof c.mouse);
    std::memcpy(c.joystick, joyBindings, sizeof c.joystick);
    c.secondUse = secondUseKey;
    c.map = mapKey;
    return c;
}

// The bindings as compiled in, copied before anything can change them: the play loop's tables are
// constant-initialized, which is complete before any initializer that runs code, such as this one.
const controlset classic = Current();

void Use(const controlset &c)
{
    std::memcpy(keyBindings, c.keys, sizeof c.keys);
    std::memcpy(moveKeys, c.moves, sizeof c.moves);
    std::memcpy(mouseBindings, c.mouse, sizeof c.mouse);
    std::memcpy(joyBindings, c.joystick, sizeof c.joystick);
    secondUseKey = c.secondUse;
    mapKey = c.map;
    alwaysRun = mouseMoves = invertMouse = 0;
    usemouse = mouseavailable;
}

}  // namespace

void UseClassicControls()
{
    Use(classic);
}

void UseModernControls()
{
    controlset c = classic;
    c.moves[MOVE_FORWARD] = SDLK_w;
    c.moves[MOVE_BACKWARD] = SDLK_s;
    // With the mouse in use these two would strafe as well, slower.
    c.moves[MOVE_LEFT] = c.moves[MOVE_RIGHT] = 0;
    c.keys[BUTTON_STRAFELEFT] = SDLK_a;
    c.keys[BUTTON_STRAFERIGHT] = SDLK_d;
    c.keys[BUTTON_TURNLEFT] = SDLK_LEFT;
    c.keys[BUTTON_TURNRIGHT] = SDLK_RIGHT;
    c.keys[BUTTON_FORWARD] = SDLK_UP;
    c.keys[BUTTON_BACKWARD] = SDLK_DOWN;
    c.keys[BUTTON_USE] = SDLK_e;
    c.secondUse = SDLK_SPACE;
    Use(c);
}
