// The built-in sign-on picture: the title card shown while the program starts, with the device
// panel whose bars and lights the start-up sequence fills in.
#pragma once

#include <cstdint>

inline constexpr int SIGNON_WIDTH = 320;
inline constexpr int SIGNON_HEIGHT = 200;

// In pixel order once BuildSignonPicture has run; VH_MakePlanar turns it into the planar layout.
extern uint8_t signon[SIGNON_WIDTH * SIGNON_HEIGHT];

// Draws the title card into signon, in pixel order. Deterministic.
void BuildSignonPicture();
