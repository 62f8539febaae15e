// The input manager (stand-in: only the device state the sign-on screen shows).
#pragma once

#include <SDL.h>

extern bool mouseavailable;
extern SDL_Joystick *joystick;
