// The sound manager (stand-in: only the device state the sign-on screen shows).
#pragma once

extern bool adlibavailable;
extern bool digiavailable;
