// Pictures and presentation: the built-in sign-on picture's planar reordering, presenting the draw
// buffer, and the text colours shared with text printing.
#pragma once

#include <cstdint>

extern uint8_t inkcolour;
extern uint8_t papercolour;

// Copies the whole draw buffer onto the video surface and flips it.
void VH_Present();

// Reorders the built-in sign-on picture (signon, see ox_signon.h) in place from pixel order into
// the planar picture layout.
void VH_MakePlanar();
