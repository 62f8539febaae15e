// The sound manager (stand-in: only the device state the sign-on screen shows).
#include "sound/ox_sd.h"

bool adlibavailable;
bool digiavailable;
