// The input manager (stand-in: only the device state the sign-on screen shows).
#include "input/ox_in.h"

bool mouseavailable;
SDL_Joystick *joystick;
