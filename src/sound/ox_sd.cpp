// The sound manager (stand-in: only the device state the sign-on screen and level set-up read).
#include "sound/ox_sd.h"

bool adlibavailable;
bool digiavailable;
int32_t digimode;
int32_t effectmode;
