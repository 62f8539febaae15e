// The sound manager (stand-in: only the device state the sign-on screen and level set-up read).
#pragma once

#include <cstdint>

extern bool adlibavailable;
extern bool digiavailable;
// Devices in use: digimode 0 off, 1 sound source, 2 Sound Blaster; effectmode 0 off, 1 PC
// speaker, 2 AdLib.
extern int32_t digimode;
extern int32_t effectmode;
